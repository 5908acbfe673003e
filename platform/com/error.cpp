// SPDX-License-Identifier: MIT
#include "error.h"

#include <array>
#include <utility>

namespace com {

// Builds Error objects and turns statuses and exceptions into text. The factories differ in where
// the status comes from: basic derives it from the error number, so 5 becomes 0x800A0005, while
// the other two use one status as both status and number. When fromStatus gets no description it
// asks statusText, whose table is searched by status. Going the other way, what gives the full
// text with status and source, and errorText the bare description.
Error Error::basic(qint32 number, QString description, QString source)
{
    return Error(fromBasicError(number), number, std::move(source), std::move(description));
}

Error Error::notImplemented(QString source, QString what)
{
    return Error(E_NOTIMPL, E_NOTIMPL, std::move(source), what + QStringLiteral(" is not implemented"));
}

Error Error::fromStatus(HRESULT status, QString source, QString description)
{
    if (description.isEmpty())
        description = statusText(status);
    return Error(status, status, std::move(source), std::move(description));
}

const char *Error::what() const noexcept
{
    // The quint32 cast prints a negative status as its eight hex digits, 0x80004005 for E_FAIL.
    // The bytes stay in m_what because the returned pointer must outlive this call; it holds until
    // the next what() on the same object.
    m_what = QStringLiteral("0x%1 %2: %3").arg(quint32(status), 8, 16, QChar('0')).arg(source, description).toUtf8();
    return m_what.constData();
}

QString errorText(const std::exception &error)
{
    if (const auto *automation = dynamic_cast<const Error *>(&error))
        return automation->description;
    return QString::fromUtf8(error.what());
}

QString statusText(HRESULT status)
{
    // A status not listed here, such as E_UNEXPECTED, gives a null string, so fromStatus then
    // leaves the description empty.
    static const std::array<std::pair<HRESULT, const char *>, 20> texts{{
        {E_NOTIMPL, "Not implemented"},
        {E_NOINTERFACE, "No such interface supported"},
        {E_POINTER, "Invalid pointer"},
        {E_FAIL, "Unspecified error"},
        {E_OUTOFMEMORY, "Out of memory"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {DISP_E_MEMBERNOTFOUND, "Member not found"},
        {DISP_E_PARAMNOTFOUND, "Parameter not found"},
        {DISP_E_TYPEMISMATCH, "Type mismatch"},
        {DISP_E_UNKNOWNNAME, "Unknown name"},
        {DISP_E_EXCEPTION, "Exception occurred"},
        {DISP_E_OVERFLOW, "Overflow"},
        {DISP_E_BADINDEX, "Invalid index"},
        {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
        {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional"},
        {CLASS_E_CLASSNOTAVAILABLE, "Class not available"},
        {REGDB_E_CLASSNOTREG, "Class not registered"},
        {ERROR_MOD_NOT_FOUND_HR, "The specified module could not be found"},
        {ERROR_PROC_NOT_FOUND_HR, "The specified procedure could not be found"},
        {CLASS_E_NOAGGREGATION, "Class does not support aggregation"},
    }};
    for (const auto &[code, text] : texts)
        if (code == status)
            return QString::fromLatin1(text);
    return {};
}

} // namespace com
