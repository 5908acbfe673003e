// SPDX-License-Identifier: MIT
#include "main/cad/acadscript.h"

#include "platform/codepage/codepage.h"
#include "platform/wholefile/wholefile.h"

#include <cstring>

namespace sketra::cad {

namespace {

bool isControl(char16_t c)
{
    // Covers the codes below 0x20 (tab included), 0x7f to 0x9f, and the Unicode line and paragraph
    // separators. 0xa0, the no-break space, is already allowed.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

} // namespace

ScriptPathFault scriptPathFault(QStringView path, bool codePage)
{
    // Control characters are looked for first, so a path with both faults is reported as
    // ControlCharacter. The code page test then converts the path to GBK and back and asks for the
    // same text.
    for (QChar c : path)
        if (isControl(c.unicode()))
            return ScriptPathFault::ControlCharacter;
    // GBK writes "?" for what it cannot hold; such a path names another file.
    if (codePage && codepage::fromAnsi(codepage::toAnsi(path)) != path)
        return ScriptPathFault::NotInCodePage;
    return ScriptPathFault::None;
}

QString DoubleBackslash(const QString &text)
{
    QString result = text;
    result.replace(u'\\', QStringLiteral("\\\\"));
    return result;
}

QString lispString(const QString &text)
{
    // Backslashes must be doubled before the quotes are escaped, or the backslash added for a
    // quote would be doubled as well. a\b"c becomes a\\b"c and then a\\b\"c; in the other order
    // the quote would follow two backslashes and end the string early.
    QString inner = DoubleBackslash(text);
    inner.replace(u'"', QStringLiteral("\\\""));
    return u'"' + inner + u'"';
}

QString AcadScriptCommand(const QString &appFolder)
{
    return QStringLiteral("(command \"script\" ") + lispString(appFolder + QLatin1String(AcadScriptFile))
        + QStringLiteral(")\r");
}

QByteArray acadScriptBytes(const QString &drawingPath)
{
    // Checks nothing itself: a line break in the path would start a second script line, which is
    // why writeAcadScript refuses such a path before it calls this.
    return codepage::toAnsi(QStringLiteral("open ") + drawingPath + QStringLiteral("\r\n"));
}

bool writeAcadScript(const QString &appFolder, const QString &drawingPath, QString *error)
{
    // Cleared first, so that a refused path returns False with an empty `error`, and a caller can
    // tell it from a failed write.
    error->clear();
    if (scriptPathFault(drawingPath) != ScriptPathFault::None)
        return false;
    // By the folder's own bytes: a program folder of a GBK name is written.
    const wholefile::Result written = wholefile::write(QStringView(appFolder + QLatin1String(AcadScriptFile)),
                                                       acadScriptBytes(drawingPath), {.sync = true, .unnamed = true, .keepPermissions = true});
    // The error number becomes the system's message, which comes in the locale's encoding, hence
    // fromLocal8Bit.
    if (!written) {
        *error = QString::fromLocal8Bit(std::strerror(written.error));
        return false;
    }
    return true;
}

} // namespace sketra::cad
