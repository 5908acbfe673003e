// SPDX-License-Identifier: MIT
#pragma once
// The user's own settings of a printer: the options every print job gets
// unless it says otherwise (what `lpoptions` shows and changes).

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace printing {

using Option = std::pair<QString, QString>;

class PrinterSettings {
public:
    virtual ~PrinterSettings() = default;
    // The user's default printer; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Stores the options for the printer, keeping its other options. True
    // when they were stored.
    virtual bool setOptions(const QString &printer, const std::vector<Option> &options) = 0;
    // An option's stored value; nullopt when it has none.
    virtual std::optional<QString> option(const QString &printer, const QString &name) = 0;
};

// Through CUPS: the printers of the CUPS server ($CUPS_SERVER or the
// system's), the options in the user's lpoptions file (root's is the
// system's, in the CUPS server folder).
class CupsSettings final : public PrinterSettings {
public:
    QString defaultPrinter() override;
    bool setOptions(const QString &printer, const std::vector<Option> &options) override;
    std::optional<QString> option(const QString &printer, const QString &name) override;
};

} // namespace printing
