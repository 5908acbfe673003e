// SPDX-License-Identifier: MIT
#include "main/app/handlerguard.h"

#include "platform/com/error.h"

namespace sketra {

namespace {

void tell(const ErrorReport &report, const QString &text) noexcept
{
    if (!report)
        return;
    try {
        report(text);
    } catch (...) {
        // Telling the user failed as well; the program still goes on.
    }
}

} // namespace

bool guarded(const std::function<void()> &work, const ErrorReport &report) noexcept
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        QString text;
        try {
            text = com::errorText(e);
        } catch (...) {
        }
        tell(report, text);
    } catch (...) {
        tell(report, QStringLiteral("未知错误"));
    }
    return false;
}

} // namespace sketra
