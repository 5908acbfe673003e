// SPDX-License-Identifier: MIT
#include "printersettings.h"

#include "platform/dynamic/functiontable.h"

#include <cups/cups.h>

namespace printing {

namespace {

// CUPS, loaded the first time printer settings are asked for rather than
// with the library: it and the libraries it links (TLS, Kerberos, Avahi)
// would cost every start of the program several milliseconds for a class
// the program never uses. Only these functions are looked up, by CUPS' own
// declarations.
#define SKETRA_CUPS_FUNCTIONS(X)                                                                                     \
    X(cupsGetDests2)                                                                                                   \
    X(cupsFreeDests)                                                                                                   \
    X(cupsGetDest)                                                                                                     \
    X(cupsSetDests2)                                                                                                   \
    X(cupsAddOption)                                                                                                   \
    X(cupsGetOption)

SKETRA_FUNCTION_TABLE(Cups, SKETRA_CUPS_FUNCTIONS)

// CUPS, or nullptr when it is not there: then there are no printers.
const Cups *cups()
{
    static const Cups *const api = dynamic::load<Cups>(SKETRA_CUPS_LIBRARY);
    return api;
}

// The destinations as CUPS and the lpoptions files give them.
class Destinations {
public:
    Destinations() : m_cups(cups())
    {
        if (m_cups)
            m_count = m_cups->cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests);
    }
    ~Destinations()
    {
        if (m_cups)
            m_cups->cupsFreeDests(m_count, m_dests);
    }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    cups_dest_t *find(const QString &name)
    {
        if (!m_cups)
            return nullptr;
        if (name.isEmpty())
            return m_cups->cupsGetDest(nullptr, nullptr, m_count, m_dests);
        return m_cups->cupsGetDest(name.toUtf8().constData(), nullptr, m_count, m_dests);
    }
    void add(cups_dest_t &d, const Option &o)
    {
        d.num_options = m_cups->cupsAddOption(o.first.toUtf8().constData(), o.second.toUtf8().constData(),
                                              d.num_options, &d.options);
    }
    const char *option(const cups_dest_t &d, const QString &name) const
    {
        return m_cups->cupsGetOption(name.toUtf8().constData(), d.num_options, d.options);
    }
    bool save() { return m_cups && m_cups->cupsSetDests2(CUPS_HTTP_DEFAULT, m_count, m_dests) == 0; }

private:
    const Cups *m_cups;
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
        dests.add(*d, o);
    return dests.save();
}

std::optional<QString> CupsSettings::option(const QString &printer, const QString &name)
{
    Destinations dests;
    const cups_dest_t *d = dests.find(printer);
    if (!d)
        return std::nullopt;
    const char *value = dests.option(*d, name);
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

} // namespace printing
