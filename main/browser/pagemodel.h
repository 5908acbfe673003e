// SPDX-License-Identifier: MIT
#pragma once
// One page of a file list as an item model: the folder list and the search
// list each have one, shown as large icons, as a list or as a report. The
// view mode only changes the view; the model holds every column.
//
// Each item is a file: its name as the text, its full path as the tag, "a"
// and the full path as the key, its thumbnail as the large icon and its
// type's small icon, and the list's columns. The text is the name as the
// user reads it (a GBK name decoded, platform/filenames/shownname.h); the
// tag and the key keep the name's own bytes, so two files whose names read
// alike still have two keys.

#include <QAbstractTableModel>
#include <QImage>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace sketra {

enum class ListKind { Folder, Search };

struct ColumnInfo {
    const char *key;          // the column's key, e.g. "fSize"
    const char16_t *header;   // its header text, e.g. "大小"
};

// The columns of a list, text column first, the catalogue attributes last.
std::span<const ColumnInfo> columnsOf(ListKind kind);

// Width of every column: 2540 twips at 15 twips a pixel.
inline constexpr int ColumnWidth = 169;

struct PageItem {
    QString name;          // text: the name as shown (the model makes it so)
    QString path;          // tag
    QImage largeIcon;      // the thumbnail, or the type's large icon
    QImage smallIcon;      // the type's small icon
    QStringList columns;   // sub-items 1 … n, as many as the list has after its text column
};

class PageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,  // the tag: the full path
        KeyRole,                      // "a" followed by the full path
        LargeIconRole,                // the thumbnail
    };

    explicit PageModel(ListKind kind, QObject *parent = nullptr);

    ListKind kind() const { return m_kind; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void clear();
    // Adds an item at the end; its columns are padded or cut to the list's.
    void append(PageItem item);
    // Removes the item whose key is "a" followed by the path; false when
    // there is none.
    bool removeByKey(const QString &key);
    // Removes every item whose key is one of `keys`, in as few steps as the
    // runs of neighbouring items allow. Returns the number removed.
    int removeByKeys(const QStringList &keys);
    // The item whose key is `key` takes the text `name` and the tag `path`
    // (and so the key "a" followed by `path`). False when there is none.
    bool renameByKey(const QString &key, const QString &name, const QString &path);

    const PageItem &item(int row) const { return m_items[size_t(row)]; }
    QString path(int row) const { return m_items[size_t(row)].path; }
    static QString keyOf(const QString &path) { return u'a' + path; }

private:
    // The first row whose key is `key`; -1 when there is none.
    int rowOfKey(const QString &key) const;

    ListKind m_kind;
    int m_columns;
    std::vector<PageItem> m_items;
};

} // namespace sketra
