// SPDX-License-Identifier: MIT
#include "folderviewmodel.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/nameorder.h"
#include "platform/filenames/shownname.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>

namespace controls {

// One folder of the tree. A node owns its children through unique_ptr, so its address stays the
// same while rows are put in or taken out around it. Model indexes carry that address, which holds
// until the node itself is removed.
struct FolderViewModel::Node {
    QByteArray bytes;  // the folder's own name as the kernel has it
    QString name;      // the same as kept text ("/" for the top row)
    QString path;  // without trailing "/", but "/" itself
    Node *parent = nullptr;
    // The position in the parent's children. indexOfNode() relies on it, so each change to that
    // list must number the rows after it again.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
    // Tells an empty folder from one not read yet: both have no children.
    bool read = false;
    // Whether it has a subfolder, looked at before it is read: -1 unknown.
    mutable int hasSubfolder = -1;

    // The top row needs its own case: "/" and "usr" give "/usr", not "//usr", while "/home" and
    // "a" give "/home/a".
    QString childPath(const QString &child) const { return path == u"/" ? u'/' + child : path + u'/' + child; }
};

namespace {

// Calls `found` with the name of each subfolder of `path` until it returns
// false.
template <class Found>
void forEachSubfolder(const QString &path, Found found)
{
    // The callback's answer says whether to go on. An entry that is no folder gives true at once;
    // for a folder, `found` decides.
    filenames::forEachEntry(path, [&](int fd, const dirent &entry) {
        // Links to folders are folders of the tree too.
        return filenames::entryKind(fd, entry, true) != filenames::EntryKind::Folder || found(filenames::entryName(entry));
    });
}

// The icon theme's pictures of `name` (in the theme's folder `context`),
// read as the PNG files they are. The toolkit's own theme icon reads them
// without naming their format, which makes it load every image-format
// plugin there is before the tree can be drawn at start-up. Empty when the
// theme has no such pictures.
QIcon themePictures(const QString &context, const QString &name)
{
    QIcon icon;
    // The chosen theme comes before the fallback and "hicolor". The first theme folder with a
    // readable picture ends the search, so sizes from different themes are not mixed in one icon.
    for (const QString &theme : {QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")}) {
        for (const QString &folder : QIcon::themeSearchPaths()) {
            for (const int size : {16, 22, 24, 32, 48}) {
                // The size fills both places of %3. With "/usr/share/icons", "hicolor", 16,
                // "places" and "folder" the file is
                // "/usr/share/icons/hicolor/16x16/places/folder.png".
                const QString file =
                    QStringLiteral("%1/%2/%3x%3/%4/%5.png").arg(folder, theme).arg(size).arg(context, name);
                // A reader told the format reads a missing file anyway and
                // warns on the terminal; most sizes are missing in a theme.
                if (!QFileInfo::exists(file))
                    continue;
                QImageReader reader(file, "png");
                reader.setAutoDetectImageFormat(false);
                const QImage picture = reader.read();
                // A picture that cannot be read is passed over; the other sizes still count.
                if (!picture.isNull())
                    icon.addPixmap(QPixmap::fromImage(picture));
            }
            if (!icon.isNull())
                return icon;
        }
    }
    return icon;
}

QIcon iconFor(const QString &context, const QString &name, QAbstractFileIconProvider::IconType type)
{
    const QIcon pictures = themePictures(context, name);
    return pictures.isNull() ? QAbstractFileIconProvider().icon(type) : pictures;
}

} // namespace

FolderViewModel::FolderViewModel(bool checkable, QObject *parent)
    : QAbstractItemModel(parent), m_top(std::make_unique<Node>()), m_checkable(checkable)
{
    m_folderIcon = iconFor(QStringLiteral("places"), QStringLiteral("folder"), QAbstractFileIconProvider::Folder);
    m_driveIcon = iconFor(QStringLiteral("devices"), QStringLiteral("drive-harddisk"), QAbstractFileIconProvider::Drive);
    auto root = std::make_unique<Node>();
    root->bytes = "/";
    root->name = QStringLiteral("/");
    root->path = QStringLiteral("/");
    root->parent = m_top.get();
    m_top->children.push_back(std::move(root));
    // The node above "/" stands for no folder on disk. Marked as read, it is not fetched, and its
    // single row stays. "/" itself is read only when it is opened or a path is looked up.
    m_top->read = true;
}

FolderViewModel::~FolderViewModel() = default;

FolderViewModel::Node *FolderViewModel::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the node above "/", as views ask for the top rows with an
    // invalid parent. indexOfNode() turns it back the same way.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_top.get();
}

QModelIndex FolderViewModel::indexOfNode(const Node *node) const
{
    if (!node || node == m_top.get())
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex FolderViewModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex FolderViewModel::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOfNode(nodeOf(child)->parent) : QModelIndex();
}

int FolderViewModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    // None for a folder not read yet; hasChildren() is what makes it look openable until then.
    return int(nodeOf(parent)->children.size());
}

int FolderViewModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Decides whether a row can be opened without reading the whole folder. The look at the disk is
// remembered in the node, as views ask this often; merge() forgets it when the parent is read
// again.
bool FolderViewModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (node->read)
        return !node->children.empty();
    if (node->hasSubfolder < 0)
        node->hasSubfolder = peekSubfolder(*node) ? 1 : 0;
    return node->hasSubfolder == 1;
}

bool FolderViewModel::canFetchMore(const QModelIndex &parent) const
{
    // A folder read and found empty has nothing more to fetch, so it is not read over and over.
    return !nodeOf(parent)->read;
}

void FolderViewModel::fetchMore(const QModelIndex &parent)
{
    Node *node = nodeOf(parent);
    if (!node->read)
        read(*node);
}

QVariant FolderViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return filenames::shownText(node->name);
    case Qt::ToolTipRole:
        return filenames::shownText(node->path);
    case Qt::DecorationRole:
        // Only "/" sits directly below the top node and gets the drive's picture.
        return node->parent == m_top.get() ? m_driveIcon : m_folderIcon;
    case Qt::CheckStateRole:
        if (!m_checkable)
            return {};
        return m_checked.contains(node->path) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags FolderViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FolderViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || !index.isValid())
        return false;
    // Only Qt::Checked ticks the box; other values clear it.
    setChecked(nodeOf(index)->path, value.toInt() == Qt::Checked);
    return true;
}

QString FolderViewModel::pathOf(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->path : QString();
}

bool FolderViewModel::isListed(const Node &parent, const QString &name) const
{
    // Pins are whole paths: "/home/a/.config" pinned lists that folder, but not "/home/b/.config".
    return m_showHidden || !name.startsWith(u'.') || m_pinned.contains(parent.childPath(name));
}

std::vector<QByteArray> FolderViewModel::readSubfolders(const Node &node) const
{
    std::vector<QByteArray> names;
    forEachSubfolder(node.path, [&](QByteArrayView name) {
        if (isListed(node, filenames::toText(name)))
            names.emplace_back(name.toByteArray());
        return true;
    });
    // merge() needs this order, because it compares the names with the rows in a single pass.
    filenames::sortByName(names, [](const QByteArray &n) { return QByteArrayView(n); });
    return names;
}

bool FolderViewModel::peekSubfolder(const Node &node) const
{
    bool found = false;
    forEachSubfolder(node.path, [&](QByteArrayView name) {
        // A hidden folder that would not be listed does not count, so a row does not offer to open
        // onto nothing. The first listed one ends the walk.
        found = isListed(node, filenames::toText(name));
        return !found;
    });
    return found;
}

// Brings the rows in line with `names` by removing and inserting only what differs. Folders still
// there keep their nodes, and with them the selection and open branches in a view. Both lists must
// be in nameLess() order. With rows a, c, d and names b, c: a goes, b is inserted at row 0, c
// matches at row 1, and d is removed at the end.
void FolderViewModel::merge(Node &node, const std::vector<QByteArray> &names)
{
    const QModelIndex parent = indexOfNode(&node);
    size_t row = 0;
    for (const QByteArray &name : names) {
        // Rows before this name that are no longer there go.
        size_t gone = row;
        while (gone < node.children.size() && filenames::nameLess(node.children[gone]->bytes, name))
            ++gone;
        if (gone > row) {
            // The last row is counted in, hence the -1. Qt wants this call before the rows change
            // and endRemoveRows() after.
            beginRemoveRows(parent, int(row), int(gone) - 1);
            node.children.erase(node.children.begin() + qsizetype(row), node.children.begin() + qsizetype(gone));
            // Numbered again before endRemoveRows(), since views may ask for indexes and parents
            // as soon as it signals.
            for (size_t r = row; r < node.children.size(); ++r)
                node.children[r]->row = int(r);
            endRemoveRows();
        }
        if (row < node.children.size() && node.children[row]->bytes == name) {
            // Still there: what is known below it is looked at afresh.
            node.children[row]->hasSubfolder = -1;
            ++row;
            continue;
        }
        // The new node starts unread; what lies below it is read when it is opened.
        auto child = std::make_unique<Node>();
        child->bytes = name;
        child->name = filenames::toText(name);
        child->path = node.childPath(child->name);
        child->parent = &node;
        beginInsertRows(parent, int(row), int(row));
        node.children.insert(node.children.begin() + qsizetype(row), std::move(child));
        for (size_t r = row; r < node.children.size(); ++r)
            node.children[r]->row = int(r);
        endInsertRows();
        ++row;
    }
    // Rows left over sort after the last name, so they are gone from the folder. With no names at
    // all this removes every row.
    if (row < node.children.size()) {
        beginRemoveRows(parent, int(row), int(node.children.size()) - 1);
        node.children.erase(node.children.begin() + qsizetype(row), node.children.end());
        endRemoveRows();
    }
}

void FolderViewModel::read(Node &node)
{
    // Set before merge(): its signals can lead a view to fetchMore() for this same folder, which
    // must not start a second merge inside the first.
    node.read = true;
    merge(node, readSubfolders(node));
}

void FolderViewModel::readAgain(const QModelIndex &folder)
{
    Node *node = nodeOf(folder);
    // A folder not read yet is left to fetchMore(), which reads it afresh anyway.
    if (node != m_top.get() && node->read)
        read(*node);
}

void FolderViewModel::refreshBelow(Node &node)
{
    // Folders never opened are not read now; the merge of their parent has already reset what was
    // known of them.
    if (!node.read)
        return;
    // The parent is read before its children, so the walk does not go into folders that have just
    // been removed.
    if (&node != m_top.get())
        read(node);
    // The rows may change while they are walked: by position, afresh.
    for (size_t i = 0; i < node.children.size(); ++i)
        refreshBelow(*node.children[i]);
}

void FolderViewModel::refresh()
{
    refreshBelow(*m_top);
}

void FolderViewModel::setShowHidden(bool show)
{
    if (show == m_showHidden)
        return;
    // Set before the refresh, because isListed() goes by it. Hidden folders taken out this way
    // lose their rows but not their ticks, which are kept by path.
    m_showHidden = show;
    refresh();
}

QModelIndex FolderViewModel::indexOf(const QString &path)
{
    // "/a/./b/../c/" becomes "/a/c" and is walked as "a", then "c". "/" has no parts and gives the
    // top row; a relative path is refused.
    const QString folder = QDir::cleanPath(path);
    if (!folder.startsWith(u'/'))
        return {};
    Node *node = m_top->children.front().get();
    for (const QString &name : folder.split(u'/', Qt::SkipEmptyParts)) {
        if (!node->read)
            read(*node);
        // Holds `node` by reference and searches anew at each call, so the second call sees the
        // rows the reading has added.
        auto find = [&] {
            const auto it = std::find_if(node->children.begin(), node->children.end(),
                                         [&](const std::unique_ptr<Node> &c) { return c->name == name; });
            return it == node->children.end() ? nullptr : it->get();
        };
        Node *next = find();
        if (!next) {
            // Made since it was read, or hidden: read again, this one listed.
            if (name.startsWith(u'.'))
                m_pinned.insert(node->childPath(name));
            // The pin has to be in place before this read, which leaves hidden names out
            // otherwise. It is kept, so the folder stays listed through later refreshes.
            read(*node);
            next = find();
        }
        if (!next)
            return {};
        node = next;
    }
    return indexOfNode(node);
}

void FolderViewModel::setChecked(const QString &folder, bool checked)
{
    if (!m_checkable || folder.isEmpty() || m_checked.contains(folder) == checked)
        return;
    if (checked)
        m_checked.insert(folder);
    else
        m_checked.remove(folder);
    // Only a row already there can show the change.
    if (Node *n = findNode(folder)) {
        const QModelIndex i = indexOfNode(n);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }
    // Sent even when the folder has no row yet; once it gets one, data() finds the tick by its
    // path.
    emit checkChanged(folder, checked);
}

// Goes by the rows already there and never reads the disk, unlike indexOf(). A folder below an
// unread one is therefore not found. The path is taken as it is, without resolving "." or "..".
FolderViewModel::Node *FolderViewModel::findNode(const QString &folder) const
{
    Node *node = m_top->children.front().get();
    for (const QString &name : folder.split(u'/', Qt::SkipEmptyParts)) {
        const auto it = std::find_if(node->children.begin(), node->children.end(),
                                     [&](const std::unique_ptr<Node> &c) { return c->name == name; });
        if (it == node->children.end())
            return nullptr;
        node = it->get();
    }
    return node;
}

QStringList FolderViewModel::checkedFolders() const
{
    QStringList out(m_checked.begin(), m_checked.end());
    // The set has no order of its own; sorting gives callers the same list for the same ticks.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace controls
