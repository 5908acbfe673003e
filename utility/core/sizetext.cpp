// SPDX-License-Identifier: MIT
#include "sizetext.h"

#include <array>
#include <cmath>

namespace brantel {

namespace {

struct Unit {
    double from;      // smallest size in bytes shown in this unit
    double divisor;
    int decimals;     // at most this many, trailing zeros dropped
    const char *name;
};

// clang-format off
constexpr std::array<Unit, 4> kUnits{{
    // from           divisor        decimals unit
    {0,               1,             1,       " B"},
    {512,             1024,          1,       " KB"},
    {1048576,         1048576,       2,       " MB"},
    {1073741824,      1073741824,    2,       " GB"},
}};
// clang-format on

double roundHalfAway(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// At most `decimals` decimals without trailing zeros, and no point after a
// whole number.
QString number(double v, int decimals, const QLocale &locale)
{
    QString text = locale.toString(roundHalfAway(v, decimals), 'f', decimals);
    const QString point = locale.decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace

QLocale numberLocale()
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString fileSizeText(double bytes, bool wholeKilobytes, const QLocale &locale)
{
    if (wholeKilobytes) {
        QLocale grouped = locale;
        grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
        const double kb = roundHalfAway((bytes > 0 ? bytes + 512 : bytes) / 1024, 0);
        return grouped.toString(kb, 'f', 0) + QStringLiteral(" KB");
    }
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const Unit *unit = &kUnits[0];
    for (const Unit &u : kUnits)
        if (bytes >= u.from)
            unit = &u;
    return number(bytes / unit->divisor, unit->decimals, plain) + QLatin1String(unit->name);
}

} // namespace brantel
