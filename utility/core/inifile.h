// SPDX-License-Identifier: MIT
#pragma once
// An INI file in the ANSI code page, read and written line by line: every
// line that a change does not touch keeps its bytes and its line end; new
// lines end in CR LF. Section and key names are compared without letter case;
// the first section and the first key of a name are the ones that count.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brantel {

class IniFile {
public:
    // The content of an INI file.
    static IniFile fromBytes(const QByteArray &bytes);
    // Reads a file; a missing file is an empty one. Nothing when the name
    // exists but is not a readable regular file.
    static std::optional<IniFile> load(const QString &fileName);

    // The value of a key, surrounding blanks and one pair of quotes removed.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Replaces the key's first line, or adds the key to the section (made at
    // the end of the file when missing).
    void setValue(const QString &section, const QString &key, const QString &value);
    // Adds a line with the key even when the section holds it already.
    void addValue(const QString &section, const QString &key, const QString &value);

    QByteArray bytes() const;
    // Writes the file whole through a temporary file; keeps its permissions.
    bool save(const QString &fileName) const;

private:
    struct Line {
        QByteArray text;   // without its line end
        QByteArray end;    // "\r\n", "\n", "\r" or "" for a last line without one
    };
    struct Parsed {
        enum Kind { Other, Section, Key } kind = Other;
        QString name;
        QString value;
    };
    static Parsed parse(const QByteArray &line);
    // Index of the header line of the section, or -1.
    qsizetype findSection(const QString &section) const;
    // One past the section's last key line (its header's next line when empty).
    qsizetype sectionInsertPoint(qsizetype header) const;
    void insertKey(const QString &section, const QString &key, const QString &value);

    std::vector<Line> m_lines;
};

} // namespace brantel
