// SPDX-License-Identifier: MIT
#pragma once
// A failed automation call. Members throw it; only Invoke catches it and hands
// it to the caller as the call's exception information. It never crosses an
// event loop.

#include "hresult.h"

#include <QString>

#include <exception>

namespace com {

// Visible across libraries, so that a caller catches what a library threw.
struct __attribute__((visibility("default"))) Error : std::exception {
    HRESULT status = E_FAIL;
    qint32 number = 0;      // the error number a Basic caller would read (Err.Number)
    QString source;
    QString description;

    Error() = default;
    Error(HRESULT status, qint32 number, QString source, QString description)
        : status(status), number(number), source(std::move(source)), description(std::move(description)) {}

    // A Basic run-time error (status 0x800A0000 | number).
    static Error basic(qint32 number, QString description, QString source = {});
    // A member whose behaviour is not built yet.
    static Error notImplemented(QString source, QString what);
    // A status without a message of its own gets the platform's text for it.
    static Error fromStatus(HRESULT status, QString source = {}, QString description = {});

    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// What an exception says, for a message: an automation error's description,
// any other exception's text (ours are UTF-8, the standard library's ASCII).
QString errorText(const std::exception &error);

// Text for well-known statuses ("Class not registered", …); empty when unknown.
QString statusText(HRESULT status);

} // namespace com
