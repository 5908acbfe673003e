// SPDX-License-Identifier: MIT
// qxString: the type information and the members on texts.

#include "qxstring.h"

#include "errorreport.h"
#include "log.h"
#include "pinyin.h"
#include "errors.h"
#include "scramble.h"
#include "textescape.h"

#include "platform/codepage/codepage.h"
#include "platform/com/binding.h"

#include <QUuid>

namespace brantel {

// Text helpers callable through a COM-style interface: counting, searching, cutting, escaping and
// scrambling strings. The table built here on first use ties each member to its slot, dispatch id
// and parameter names, and calls then land in the members below. Most of them are stateless and
// either scan the text themselves or pass it to the code page, pinyin, escaping or scrambling
// helpers. The object's own state is a log and a random generator: Encrypt advances the generator,
// and UnEncrypt writes to the log when its input cannot be read.
const com::InterfaceInfo &_qxString::typeInfo()
{
    using com::method;
    using com::opt;
    // clang-format off
    static const com::InterfaceInfo info{"_qxString", _qxString::iid, {
        //                                               slot dispatch id  name                       parameters
        method<&_qxString::Among>                        (7,  0x60030000, "Among",                   {"Item", "ItemList", "Delimiter"}),
        method<&_qxString::GUID>                         (8,  0x60030001, "GUID",                    {opt("Pure", false)}),
        method<&_qxString::FirstCharOfChineseSpells>     (9,  0x60030002, "FirstCharOfChineseSpells", {"Expression"}),
        method<&_qxString::ChineseCharactersNumber>      (10, 0x60030003, "ChineseCharactersNumber", {"Expression"}),
        method<&_qxString::BytesOfString>                (11, 0x60030004, "BytesOfString",           {"Expression", "Bytes"}),
        method<&_qxString::Bytes>                        (12, 0x60030005, "Bytes",                   {"Expression"}),
        method<&_qxString::Text2Html>                    (13, 0x60030006, "Text2Html",               {"Text"}),
        method<&_qxString::FromBuffer>                   (14, 0x60030007, "FromBuffer",              {"BufferString"}),
        method<&_qxString::TimesAppear>                  (15, 0x60030008, "TimesAppear",             {"Expression", "StringToFind"}),
        method<&_qxString::Encrypt>                      (16, 0x60030009, "Encrypt",                 {"Expression"}),
        method<&_qxString::UnEncrypt>                    (17, 0x6003000a, "UnEncrypt",               {"EncryptedString"}),
        method<&_qxString::FindOneOf>                    (18, 0x6003000b, "FindOneOf",               {"Expression", "CharsToFind"}),
        method<&_qxString::SQL2URL>                      (19, 0x6003000c, "SQL2URL",                 {"Expression"}),
    }, {}};
    // clang-format on
    return info;
}

qxString::qxString() : qxString(com::ComPtr<_Log>(new Log())) {}

// Each object seeds its own generator from the system's secure source, so scrambling one text
// twice normally gives different output. UnEncrypt needs no matching seed because the keys travel
// in the text.
qxString::qxString(com::ComPtr<_Log> log) : m_log(std::move(log)), m_keys(QRandomGenerator::securelySeeded()) {}

bool qxString::Among(const QString &Item, const QString &ItemList, const QString &Delimiter)
{
    // Splitting an empty list would still yield one empty part, and an empty Item would then match
    // it.
    if (ItemList.isEmpty())
        return false;
    // An empty delimiter leaves the list whole, as Split does.
    const QStringList parts =
        Delimiter.isEmpty() ? QStringList{ItemList} : ItemList.split(Delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    // Parts are compared whole and untrimmed: "b" is found in "A,B" but not in "A, B", whose
    // second part is " B".
    const QString item = Item.toLower();
    for (const QString &part : parts)
        if (part.toLower() == item)
            return true;
    return false;
}

QString qxString::GUID(bool Pure)
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return {};
    // Pure gives 32 bare hex digits; otherwise the text has braces and hyphens, 38 characters in
    // all.
    return id.toString(Pure ? QUuid::Id128 : QUuid::WithBraces).toUpper();
}

QString qxString::FirstCharOfChineseSpells(const QString &Expression)
{
    QString out;
    out.reserve(Expression.size());
    for (qsizetype i = 0; i < Expression.size(); ++i) {
        const QChar c = Expression[i];
        // A character outside the basic plane has no GBK code: it stays as it is.
        if (c.isHighSurrogate() && i + 1 < Expression.size() && Expression[i + 1].isLowSurrogate()) {
            out += c;
            // The extra step consumes the low half here, so the loop does not meet it again as a
            // character of its own.
            out += Expression[++i];
            continue;
        }
        // Upper-casing comes before the width test, so the test, the code lookup and the plain
        // copy all see the same character.
        const QChar upper = c.toUpper();
        if (codepage::isDoubleByte(upper.unicode()))
            out += pinyinInitial(codepage::ansiCode(upper.unicode()));
        else
            out += upper;
    }
    return out;
}

qint32 qxString::ChineseCharactersNumber(const QString &Expression)
{
    return codepage::doubleByteCount(Expression);
}

QString qxString::BytesOfString(const QString &Expression, qint32 Bytes)
{
    // A negative count is thrown back to the caller as a run-time error; zero is passed on.
    if (Bytes < 0)
        throw runtimeError(RuntimeError::InvalidCall);
    return codepage::ansiLeft(Expression, Bytes);
}

qint32 qxString::Bytes(const QString &Expression)
{
    return codepage::ansiLength(Expression);
}

QString qxString::Text2Html(const QString &Text)
{
    return textToHtml(Text);
}

QString qxString::FromBuffer(const QString &BufferString)
{
    // Only the text before the first NUL counts: "abc", NUL, "xy" gives "abc", and a leading NUL
    // gives an empty text.
    const qsizetype nul = BufferString.indexOf(QChar(0));
    return nul < 0 ? BufferString : BufferString.left(nul);
}

qint32 qxString::TimesAppear(const QString &Expression, const QString &StringToFind)
{
    // An empty text to find occurs nowhere.
    if (StringToFind.isEmpty())
        return 0;
    qint32 count = 0;
    // The search resumes after the whole match, so matches never overlap: "aa" occurs twice in
    // "aaaa" and once in "aaa". With an empty search text this step would be zero and the loop
    // would not end. Case matters here, unlike in Among and FindOneOf.
    for (qsizetype at = Expression.indexOf(StringToFind); at >= 0;
         at = Expression.indexOf(StringToFind, at + StringToFind.size()))
        ++count;
    return count;
}

QString qxString::Encrypt(const QString &Expression)
{
    // The upper bound of bounded() is exclusive, so the keys run from 0 to MaxKey.
    return scramble::scramble(codepage::toAnsi(Expression),
                              [this] { return int(m_keys.bounded(scramble::MaxKey + 1)); });
}

QString qxString::UnEncrypt(const QString &EncryptedString)
{
    CaughtError problem;
    if (const std::optional<QByteArray> bytes = scramble::unscramble(EncryptedString, &problem))
        return codepage::fromAnsi(*bytes);
    // Bad input does not raise an error for the caller: it is logged with its number and the
    // result is empty.
    m_log->Append(errorReport(ReportingMember::qxStringUnEncrypt, problem, EncryptedString), problem.number);
    return {};
}

qint32 qxString::FindOneOf(const QString &Expression, const QString &CharsToFind)
{
    if (CharsToFind.isEmpty())
        return 0;
    // The result is the 1-based position of the first character of Expression that is in the set,
    // whatever the order of the set: "Hello" with "OL" gives 3. Zero means none.
    for (qsizetype i = 0; i < Expression.size(); ++i)
        if (CharsToFind.contains(Expression[i], Qt::CaseInsensitive))
            return qint32(i + 1);
    return 0;
}

QString qxString::SQL2URL(const QString &Expression)
{
    return sqlToUrl(Expression);
}

} // namespace brantel
