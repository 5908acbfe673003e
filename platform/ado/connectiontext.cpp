// SPDX-License-Identifier: MIT
#include "connectiontext.h"

#include <QStringList>

#include <array>

namespace ado {

namespace {

// Keys of the SQL Server provider and the FreeTDS attribute each becomes.
struct KeyMapping {
    const char16_t *providerKey;
    const char16_t *odbcKey;
};

// clang-format off
constexpr std::array<KeyMapping, 13> kSqlServerKeys{{
    {u"Data Source",      u"Server"},
    {u"Server",           u"Server"},
    {u"Address",          u"Server"},
    {u"Addr",             u"Server"},
    {u"Network Address",  u"Server"},
    {u"Initial Catalog",  u"Database"},
    {u"Database",         u"Database"},
    {u"User ID",          u"UID"},
    {u"UID",              u"UID"},
    {u"Password",         u"PWD"},
    {u"PWD",              u"PWD"},
    {u"Application Name", u"APP"},
    {u"Workstation ID",   u"WSID"},
}};
// clang-format on

constexpr std::array<const char16_t *, 2> kSecretKeys{{u"Password", u"PWD"}};

bool sameKey(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool needsQuotes(const QString &value)
{
    return value.contains(u';') || value.contains(u'"') || value.contains(u'\'') || value.startsWith(u'{')
        || value != value.trimmed();
}

// Reads a value from `pos`; leaves `pos` after the ";" that ends it.
QString readValue(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && text[pos].isSpace() && text[pos] != u';')
        ++pos;
    QString value;
    if (pos < text.size() && (text[pos] == u'"' || text[pos] == u'\'' || text[pos] == u'{')) {
        const QChar close = text[pos] == u'{' ? QChar(u'}') : text[pos];
        ++pos;
        while (pos < text.size()) {
            if (text[pos] == close) {
                if (pos + 1 < text.size() && text[pos + 1] == close) {
                    value += close;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value += text[pos++];
        }
        // Anything between the closing quote and the ";" is ignored.
        while (pos < text.size() && text[pos] != u';')
            ++pos;
    } else {
        const qsizetype end = text.indexOf(u';', pos);
        value = text.mid(pos, end < 0 ? -1 : end - pos).trimmed();
        pos = end < 0 ? text.size() : end;
    }
    if (pos < text.size() && text[pos] == u';')
        ++pos;
    return value;
}

} // namespace

Attributes parseConnectionText(const QString &text)
{
    Attributes out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype eq = text.indexOf(u'=', pos);
        const qsizetype semi = text.indexOf(u';', pos);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without "=": nothing to take.
            pos = semi < 0 ? text.size() : semi + 1;
            continue;
        }
        const QString key = text.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        const QString value = readValue(text, pos);
        if (!key.isEmpty())
            out.push_back({key, value});
    }
    return out;
}

std::optional<QString> attributeValue(const Attributes &attributes, QStringView key)
{
    for (const Attribute &a : attributes)
        if (sameKey(a.key, key))
            return a.value;
    return std::nullopt;
}

QString quoted(const QString &value)
{
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString braced(const QString &value)
{
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QString connectionText(const Attributes &attributes)
{
    QStringList parts;
    for (const Attribute &a : attributes)
        parts << a.key + u'=' + (needsQuotes(a.value) ? quoted(a.value) : a.value);
    return parts.join(u';');
}

bool isSecretKey(QStringView key)
{
    for (const char16_t *secret : kSecretKeys)
        if (sameKey(key, QStringView(secret)))
            return true;
    return false;
}

QString withoutSecrets(const QString &text)
{
    Attributes kept;
    for (Attribute &a : parseConnectionText(text))
        if (!isSecretKey(a.key))
            kept.push_back(std::move(a));
    return connectionText(kept);
}

std::optional<QString> odbcConnectionText(const QString &text)
{
    const Attributes attributes = parseConnectionText(text);
    const QString provider = attributeValue(attributes, u"Provider").value_or(QString());
    // "SQLOLEDB.1" is the same provider as "SQLOLEDB".
    const QString name = provider.section(u'.', 0, 0).trimmed();

    QStringList odbc;
    if (name.isEmpty() || sameKey(name, u"MSDASQL")) {
        for (const Attribute &a : attributes)
            if (!sameKey(a.key, u"Provider"))
                odbc << a.key + u'=' + (needsQuotes(a.value) ? braced(a.value) : a.value);
        return odbc.join(u';');
    }
    if (!sameKey(name, u"SQLOLEDB"))
        return std::nullopt;

    odbc << QStringLiteral("Driver={FreeTDS}");
    for (const Attribute &a : attributes) {
        for (const KeyMapping &m : kSqlServerKeys) {
            if (!sameKey(a.key, QStringView(m.providerKey)))
                continue;
            const QString key = QString::fromUtf16(m.odbcKey);
            // "host,port" names the port as SQL Server's clients write it.
            if (key == u"Server" && a.value.contains(u',')) {
                odbc << key + u'=' + braced(a.value.section(u',', 0, 0).trimmed());
                odbc << QStringLiteral("Port=") + braced(a.value.section(u',', 1).trimmed());
            } else {
                odbc << key + u'=' + braced(a.value);
            }
            break;
        }
    }
    // Texts cross as UTF-8 whatever the server's own code page. (The driver
    // takes these values only without braces.) The protocol is SQL Server's
    // own: left to itself the driver tries Sybase's after a login that timed
    // out, and that attempt waits for ever on a server that accepts and
    // never answers, past the connection's timeout. A server of an older
    // version answers with its own.
    odbc << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    return odbc.join(u';');
}

} // namespace ado
