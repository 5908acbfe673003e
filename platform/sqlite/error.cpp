// SPDX-License-Identifier: MIT
#include "error.h"

#include <sqlite3.h>

namespace sqlite {

// The low byte is the primary code (517 gives 5); what() caches UTF-8 so its pointer outlives the
// call.
Error::Error(int extended, QString text, QString statement)
    : code(extended & 0xff), extendedCode(extended), message(std::move(text)), sql(std::move(statement))
{
}

const char *Error::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = message.toUtf8();
    return m_what.constData();
}

} // namespace sqlite
