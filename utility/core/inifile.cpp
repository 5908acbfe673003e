// SPDX-License-Identifier: MIT
#include "inifile.h"

#include "fileio.h"
#include "kernelname.h"

#include "platform/codepage/codepage.h"


#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace brantel {

namespace {

// Holds INI text as an ordered list of lines, each split into its text and its own line end, so
// that joining them again gives back the input bytes. No parsed form is stored: lookups and edits
// run parse over the raw lines each time, which leaves comments and blank lines in place. They
// start at findSection and walk forward to the next header; setValue falls back to insertKey,
// which addValue calls directly. Changes stay in m_lines until save writes them out.
const QByteArray kCrLf("\r\n");

QString trimmedBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype i = start;
        while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
            ++i;
        Line line{bytes.mid(start, i - start), {}};
        if (i < bytes.size()) {
            // CR LF counts as one line end, so "a\r\nb" gives "a" with a two-byte end and "b" with
            // an empty one, not an extra blank line between them.
            const qsizetype endSize = (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            line.end = bytes.mid(i, endSize);
            i += endSize;
        }
        ini.m_lines.push_back(std::move(line));
        start = i;
    }
    return ini;
}

std::optional<IniFile> IniFile::load(const QString &fileName)
{
    const std::optional<QByteArray> path = kernelName(fileName);
    if (!path)
        return std::nullopt;
    struct stat st{};
    // Only ENOENT stands for a missing file. After any other stat failure the read is still tried,
    // and if that fails the caller gets nothing, not an empty file that a later save could put in
    // place of the real one.
    if (::stat(path->constData(), &st) != 0 && errno == ENOENT)
        return IniFile{};
    const std::optional<QByteArray> bytes = fileio::readAll(*path);
    if (!bytes)
        return std::nullopt;
    return fromBytes(*bytes);
}

IniFile::Parsed IniFile::parse(const QByteArray &raw)
{
    const QString line = trimmedBlanks(codepage::fromAnsi(raw));
    Parsed p;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']');
        p.kind = Parsed::Section;
        // Without a "]" the length -1 takes the rest of the line, so "[Main" and "[Main] x" both
        // name "Main".
        p.name = trimmedBlanks(line.mid(1, close < 0 ? -1 : close - 1));
        return p;
    }
    const qsizetype eq = line.indexOf(u'=');
    // An "=" at position 0 has no name before it, so "=x" stays Other, as a ";" line does. The
    // first "=" splits the line: "k=a=b" has the value "a=b".
    if (line.startsWith(u';') || eq <= 0)
        return p;
    p.kind = Parsed::Key;
    p.name = trimmedBlanks(line.left(eq));
    p.value = trimmedBlanks(line.mid(eq + 1));
    // Blanks went before the quotes are looked at, so those inside quotes survive. The size check
    // keeps a lone quote from matching itself as both ends.
    if (p.value.size() >= 2 && (p.value.front() == u'"' || p.value.front() == u'\'')
        && p.value.back() == p.value.front())
        p.value = p.value.mid(1, p.value.size() - 2);
    return p;
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Parsed p = parse(m_lines[size_t(i)].text);
        if (p.kind == Parsed::Section && sameName(p.name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionInsertPoint(qsizetype header) const
{
    // With "[A]", "x=1", a blank line and "[B]", header 0 gives 2: the new key lands right after
    // "x=1", ahead of the blank line.
    qsizetype at = header + 1;
    for (qsizetype i = header + 1; i < qsizetype(m_lines.size()); ++i) {
        const Parsed p = parse(m_lines[size_t(i)].text);
        if (p.kind == Parsed::Section)
            break;
        if (p.kind == Parsed::Key)
            at = i + 1;
    }
    return at;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    for (size_t i = size_t(header) + 1; i < m_lines.size(); ++i) {
        const Parsed p = parse(m_lines[i].text);
        if (p.kind == Parsed::Section)
            break;
        if (p.kind == Parsed::Key && sameName(p.name, key))
            return p.value;
    }
    return std::nullopt;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const qsizetype header = findSection(section);
    if (header >= 0) {
        for (size_t i = size_t(header) + 1; i < m_lines.size(); ++i) {
            const Parsed p = parse(m_lines[i].text);
            if (p.kind == Parsed::Section)
                break;
            if (p.kind == Parsed::Key && sameName(p.name, key)) {
                // Only the text is replaced, so the line keeps its own end; the key takes the
                // caller's spelling.
                m_lines[i].text = codepage::toAnsi(QString(key + u'=' + value));
                return;
            }
        }
    }
    insertKey(section, key, value);
}

void IniFile::addValue(const QString &section, const QString &key, const QString &value)
{
    insertKey(section, key, value);
}

void IniFile::insertKey(const QString &section, const QString &key, const QString &value)
{
    const Line keyLine{codepage::toAnsi(QString(key + u'=' + value)), kCrLf};
    qsizetype header = findSection(section);
    if (header < 0) {
        // Without this end the new header would be glued to the last line, and "a=1" would become
        // "a=1[S]".
        if (!m_lines.empty() && m_lines.back().end.isEmpty())
            m_lines.back().end = kCrLf;
        m_lines.push_back({codepage::toAnsi(QString(u'[' + section + u']')), kCrLf});
        header = qsizetype(m_lines.size()) - 1;
    }
    const qsizetype at = sectionInsertPoint(header);
    // The line before the new one may be the file's last, without a line end.
    if (at == qsizetype(m_lines.size()) && m_lines[size_t(at - 1)].end.isEmpty())
        m_lines[size_t(at - 1)].end = kCrLf;
    m_lines.insert(m_lines.begin() + at, keyLine);
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    for (const Line &l : m_lines)
        out += l.text + l.end;
    return out;
}

bool IniFile::save(const QString &fileName) const
{
    const std::optional<QByteArray> path = kernelName(fileName);
    if (!path)
        return false;
    struct stat st{};
    std::optional<mode_t> mode;
    if (::stat(path->constData(), &st) == 0) {
        // A read-only file (no write permission for anyone, as the library
        // reads "read-only") is refused, as the platform refuses to write it;
        // the new file would otherwise be renamed over it.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)
            return false;
        // The mask drops the file type bits: 0100644 becomes 0644. For a new file mode stays
        // empty.
        mode = st.st_mode & 07777;
    }
    return fileio::replaceWith(*path, bytes(), mode);
}

} // namespace brantel
