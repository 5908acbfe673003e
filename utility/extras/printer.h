// SPDX-License-Identifier: MIT
#pragma once

#include "iprinter.h"

#include "platform/printing/printersettings.h"

#include <memory>

namespace brantel {

// Orientation and paper size in the default printer's settings, which every
// later print job of the user gets.
class Printer final : public com::Dispatch<_Printer> {
public:
    static constexpr com::Guid clsid = com::guid("{f62527bf-58cf-4651-80c7-c7387074500c}");

    // The user's settings through CUPS.
    Printer();
    explicit Printer(std::shared_ptr<printing::PrinterSettings> settings);

    void Orientation(qint32 NewOrientation) override;
    void PaperSize(qint32 NewPaperSizeMode, qint32 NwePaperHeight, qint32 NwePaperWidth) override;

private:
    void store(const QString &name, const QString &value);
    std::shared_ptr<printing::PrinterSettings> m_settings;
};

} // namespace brantel
