#include "printersettings.h"

#include <cups/cups.h>

namespace printing {

namespace {

// The destinations as CUPS and the lpoptions files give them.
class Destinations {
public:
    Destinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests); }
    ~Destinations() { cupsFreeDests(m_count, m_dests); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    cups_dest_t *find(const QString &name)
    {
        if (name.isEmpty())
            return cupsGetDest(nullptr, nullptr, m_count, m_dests);
        return cupsGetDest(name.toUtf8().constData(), nullptr, m_count, m_dests);
    }
    bool save() { return cupsSetDests2(CUPS_HTTP_DEFAULT, m_count, m_dests) == 0; }

private:
    int m_count = 0;
    cups_dest_t *m_dests = nullptr;
};

} // namespace

QString CupsSettings::defaultPrinter()
{
    Destinations dests;
    const cups_dest_t *d = dests.find({});
    return d ? QString::fromUtf8(d->name) : QString();
}

bool CupsSettings::setOptions(const QString &printer, const std::vector<Option> &options)
{
    Destinations dests;
    cups_dest_t *d = dests.find(printer);
    if (!d)
        return false;
    for (const Option &o : options)
        d->num_options = cupsAddOption(o.first.toUtf8().constData(), o.second.toUtf8().constData(), d->num_options,
                                       &d->options);
    return dests.save();
}

std::optional<QString> CupsSettings::option(const QString &printer, const QString &name)
{
    Destinations dests;
    const cups_dest_t *d = dests.find(printer);
    if (!d)
        return std::nullopt;
    const char *value = cupsGetOption(name.toUtf8().constData(), d->num_options, d->options);
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

} // namespace printing
