// SPDX-License-Identifier: MIT
#include "main/browser/foldernames.h"

#include "platform/filenames/filenames.h"
#include "platform/filenames/nameorder.h"

namespace sketra {

void FolderNames::add(QByteArrayView name)
{
    // The offset is the buffer's size before the append, so the entry has to be made first:
    // "a.dwg" and then "b.dwg" give {0, 5} and {5, 5}.
    m_entries.push_back({quint32(m_buffer.size()), quint32(name.size())});
    m_buffer.append(name.data(), size_t(name.size()));
}

void FolderNames::clear()
{
    m_buffer.clear();
    m_entries.clear();
}

QByteArrayView FolderNames::bytes(int i) const
{
    const Entry &e = m_entries[size_t(i)];
    // The view points into m_buffer and holds only until the next add or clear.
    return QByteArrayView(m_buffer.data() + e.offset, qsizetype(e.length));
}

QString FolderNames::text(int i) const
{
    return filenames::toText(bytes(i));
}

QStringList FolderNames::texts() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(text(i));
    return out;
}

void FolderNames::sort()
{
    const char *base = m_buffer.data();
    // Only the entries change places; the buffer stays put, so base remains valid throughout the
    // sort.
    filenames::sortByName(m_entries, [base](const Entry &e) {
        return QByteArrayView(base + e.offset, qsizetype(e.length));
    });
}

} // namespace sketra
