// SPDX-License-Identifier: MIT
// Printer: the type information and the default printer's settings.

#include "printer.h"

#include "papersizes.h"

#include "platform/com/binding.h"

#include <array>

namespace brantel {

namespace {

// Orientation codes and the values of the print option that holds them.
struct OrientationRow {
    qint32 code;
    const char *requested;
};
// clang-format off
constexpr std::array<OrientationRow, 2> kOrientations{{
    {1, "3"},   // portrait
    {2, "4"},   // landscape
}};
// clang-format on

bool fits16Bits(qint32 v)
{
    // Both ends are included, so 32767 passes and 32768 does not.
    return v >= INT16_MIN && v <= INT16_MAX;
}

} // namespace

// Slots 0 to 6 belong to IUnknown and IDispatch, so the first method here takes slot 7. Omitted
// sizes arrive as 0, which customMedia() turns down for a user size.
const com::InterfaceInfo &_Printer::typeInfo()
{
    using com::method;
    using com::opt;
    // clang-format off
    static const com::InterfaceInfo info{"_Printer", _Printer::iid, {
        //                             slot dispatch id  name           parameters
        method<&_Printer::Orientation> (7,  0x60030000, "Orientation", {"NewOrientation"}),
        method<&_Printer::PaperSize>   (8,  0x60030001, "PaperSize",   {"NewPaperSizeMode",
                                                                        opt("NwePaperHeight", qint32(0)),
                                                                        opt("NwePaperWidth", qint32(0))}),
    }, {}};
    // clang-format on
    return info;
}

Printer::Printer() : Printer(std::make_shared<printing::CupsSettings>()) {}

Printer::Printer(std::shared_ptr<printing::PrinterSettings> settings) : m_settings(std::move(settings)) {}

void Printer::store(const QString &name, const QString &value)
{
    // Asked for on each call, so a change of default printer takes effect with the next setting.
    // With no default printer the value is dropped silently.
    const QString printer = m_settings->defaultPrinter();
    if (!printer.isEmpty())
        m_settings->setOptions(printer, {{name, value}});
}

void Printer::Orientation(qint32 NewOrientation)
{
    if (!fits16Bits(NewOrientation))
        return;
    // A code without a row, such as 0 or 3, stores nothing and leaves the earlier orientation in
    // place.
    for (const OrientationRow &row : kOrientations)
        if (row.code == NewOrientation)
            store(QStringLiteral("orientation-requested"), QString::fromLatin1(row.requested));
}

void Printer::PaperSize(qint32 NewPaperSizeMode, qint32 NwePaperHeight, qint32 NwePaperWidth)
{
    // The sizes are checked for every code: 9 with a height of 40000 is ignored, though A4 needs
    // no height.
    if (!fits16Bits(NewPaperSizeMode) || !fits16Bits(NwePaperHeight) || !fits16Bits(NwePaperWidth))
        return;
    // Height goes in as the length, ahead of the width: 256 with 2970 and 2100 gives
    // "Custom.210x297mm".
    const std::optional<QString> media = NewPaperSizeMode == kUserPaperSize
                                             ? customMedia(NwePaperHeight, NwePaperWidth)
                                             : mediaOfPaper(NewPaperSizeMode);
    if (media)
        store(QStringLiteral("media"), *media);
}

} // namespace brantel
