// SPDX-License-Identifier: MIT
#include "main/browser/pagemodel.h"

#include "main/app/attributes.h"
#include "platform/filenames/shownname.h"

#include <QSet>

namespace sketra {

namespace {

// The columns of each list before the catalogue attributes.
// clang-format off
constexpr ColumnInfo FolderFileColumns[] = {
    // key           header
    {"fName",        u"名称"},
    {"fSize",        u"大小"},
    {"fType",        u"文件类型"},
    {"fDate",        u"最后修改时间"},
};
constexpr ColumnInfo SearchFileColumns[] = {
    {"fName",        u"名称"},
    {"fSize",        u"大小"},
    {"fPath",        u"路径"},
    {"fType",        u"文件类型"},
    {"fDate",        u"创建时间"},
};
// clang-format on

// A list's file columns followed by the attributes in list order.
std::vector<ColumnInfo> withAttributes(std::span<const ColumnInfo> fileColumns)
{
    std::vector<ColumnInfo> columns(fileColumns.begin(), fileColumns.end());
    // Key and header come from the same attribute number, so the two stay paired whatever order
    // AttributeListOrder gives.
    for (int number : AttributeListOrder)
        columns.push_back({attribute(number).listKey, attribute(number).caption});
    return columns;
}

} // namespace

std::span<const ColumnInfo> columnsOf(ListKind kind)
{
    // Built on the first call and kept until the program ends, so the spans handed out stay valid
    // and later calls only pick one.
    static const std::vector<ColumnInfo> folder = withAttributes(FolderFileColumns);
    static const std::vector<ColumnInfo> search = withAttributes(SearchFileColumns);
    return kind == ListKind::Folder ? folder : search;
}

PageModel::PageModel(ListKind kind, QObject *parent)
    : QAbstractTableModel(parent), m_kind(kind), m_columns(int(columnsOf(kind).size()))
{
}

int PageModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: an item as parent has no children, hence 0 rows and 0 columns
    // below it.
    return parent.isValid() ? 0 : int(m_items.size());
}

int PageModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant PageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    const PageItem &it = m_items[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (column == 0)
            return role == Qt::ToolTipRole ? filenames::shownText(it.path) : it.name;
        // The name is not part of the item's columns, so model column 1 is entry 0 there. For the
        // folder list, column 2 (fType) reads entry 1.
        return it.columns.value(column - 1);
    case Qt::DecorationRole:
        return column == 0 && !it.smallIcon.isNull() ? QVariant(it.smallIcon) : QVariant();
    case LargeIconRole:
        return it.largeIcon;
    case PathRole:
        return it.path;
    case KeyRole:
        return keyOf(it.path);
    default:
        return {};
    }
}

QVariant PageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(columnsOf(m_kind)[size_t(section)].header);
    // The column's key travels under UserRole, so a caller can identify a column without comparing
    // header texts.
    if (role == Qt::UserRole)
        return QString::fromLatin1(columnsOf(m_kind)[size_t(section)].key);
    return {};
}

Qt::ItemFlags PageModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void PageModel::clear()
{
    // An empty model sends no reset, which would make the views drop their state for nothing.
    if (m_items.empty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void PageModel::append(PageItem item)
{
    // Sub-items are one fewer than the columns, since column 0 is the name. With 10 columns, an
    // item bringing 4 texts is padded with 5 empty ones, and one bringing 12 loses its last 3.
    while (item.columns.size() < m_columns - 1)
        item.columns << QString();
    item.columns = item.columns.mid(0, m_columns - 1);
    item.name = filenames::shownText(item.name);
    const int row = int(m_items.size());
    // The views are told the new row's number before the item goes in; the insertion must stay
    // between the begin and end calls.
    beginInsertRows({}, row, row);
    m_items.push_back(std::move(item));
    endInsertRows();
}

int PageModel::rowOfKey(const QString &key) const
{
    // A linear scan that builds each key from the path, since no key is stored. Were a path listed
    // twice, only its first row would be found, removed or renamed.
    for (size_t row = 0; row < m_items.size(); ++row) {
        if (keyOf(m_items[row].path) == key)
            return int(row);
    }
    return -1;
}

bool PageModel::removeByKey(const QString &key)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
    return true;
}

// Walks upwards, gathers neighbouring wanted rows into one run and removes each run with a single
// notice to the views. With rows 0 to 5 and keys for 1, 2 and 4, row 4 goes first, then rows 1 to
// 2 together, and the result is 3.
int PageModel::removeByKeys(const QStringList &keys)
{
    // As a set, repeated keys count once and each row costs one lookup instead of a search through
    // the list.
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    int removed = 0;
    // From the end, so that the rows still to look at keep their numbers.
    int row = int(m_items.size()) - 1;
    while (row >= 0) {
        if (!wanted.contains(keyOf(m_items[size_t(row)].path))) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && wanted.contains(keyOf(m_items[size_t(first - 1)].path)))
            --first;
        beginRemoveRows({}, first, row);
        m_items.erase(m_items.begin() + first, m_items.begin() + row + 1);
        endRemoveRows();
        removed += row - first + 1;
        // The row above the run may be -1, which ends the loop.
        row = first - 1;
    }
    return removed;
}

bool PageModel::renameByKey(const QString &key, const QString &name, const QString &path)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    // The item stays in its row even if the new name would sort elsewhere. Its key changes with
    // the path, so later calls must use the new key. Just column 0 is announced, because the other
    // columns' texts are left untouched.
    m_items[size_t(row)].name = filenames::shownText(name);
    m_items[size_t(row)].path = path;
    emit dataChanged(index(row, 0), index(row, 0));
    return true;
}

} // namespace sketra
