// SPDX-License-Identifier: MIT
#pragma once
// The names of one folder's files as the kernel gave them, kept as bytes in
// one buffer. A large folder is read, filtered, counted and put in order
// without making a text of each of its names: a name becomes a text (with
// its bytes kept, platform/filenames) only when its page shows it.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace sketra {

class FolderNames {
public:
    void add(QByteArrayView name);
    void clear();

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QByteArrayView bytes(int i) const;
    // Name i as the program keeps names: the path text of its bytes.
    QString text(int i) const;
    QStringList texts() const;

    // In list order (platform/filenames/nameorder.h).
    void sort();

private:
    struct Entry {
        quint32 offset;
        quint32 length;
    };
    std::string m_buffer;
    std::vector<Entry> m_entries;
};

} // namespace sketra
