// SPDX-License-Identifier: MIT
#include "main/app/handlerguard.h"

#include "platform/com/error.h"

namespace sketra {

namespace {

// What the user is told of an error whose own words cannot be read.
QString unknownError() noexcept
{
    return QStringLiteral("未知错误");
}

// An error's own words; when not even they can be read (no memory left to
// copy them), the user is still told that the command failed.
QString textOf(const std::exception &error) noexcept
{
    try {
        return com::errorText(error);
    } catch (...) {
        return unknownError();
    }
}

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
        tell(report, textOf(e));
    } catch (...) {
        tell(report, unknownError());
    }
    return false;
}

} // namespace sketra
