// SPDX-License-Identifier: MIT
#pragma once
// What a page build asks of the world besides the disk: the catalogue, the
// texts of sizes and types, the file types' icons and the thumbnail control.
// Each is a small interface, so that a build runs without a window (in tests
// and benchmarks) and the window supplies the real ones.

#include "main/app/attributes.h"
#include "main/browser/thumbnailmaker.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace sketra {

// The catalogue attributes in the order the lists show them
// (AttributeListOrder). A missing value is the empty text.
using ListAttributes = std::array<QString, AttributeCount>;

// One page's catalogue connection: a lookup by full path per item.
class CataloguePage {
public:
    virtual ~CataloguePage() = default;
    // The file's record, or nothing when it has none.
    virtual std::optional<ListAttributes> attributes(const QString &path) = 0;
    // The builder names the page's files before it starts, so that their
    // records can be read in one go; lookups still answer for any path.
    virtual void prefetch(const QStringList &paths) { Q_UNUSED(paths); }
};

// Opens the connection of one page; it is closed when the object goes.
using CatalogueOpener = std::function<std::unique_ptr<CataloguePage>()>;

class FileTexts {
public:
    virtual ~FileTexts() = default;
    // The size column: the utility library's size text, not forced into KB.
    virtual QString sizeText(qint64 bytes) = 0;
    // The type column.
    virtual QString typeName(const QString &path) = 0;
};

class TypeIcons {
public:
    virtual ~TypeIcons() = default;
    // The icon of a file type; `name` is a file name or "." and an extension
    // (the file need not exist).
    virtual QImage icon(const QString &name, bool small) = 0;
};

// What a list asks TypeIcons for a file: "." and the extension of its name
// (the part after its last "."), just "." for a name without one.
inline QString typeIconName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return u'.' + (dot < 0 ? QString() : fileName.mid(dot + 1));
}

struct PageServices {
    ThumbnailMaker *maker = nullptr;
    CatalogueOpener catalogue;   // may be empty: no catalogue columns
    FileTexts *texts = nullptr;
    TypeIcons *icons = nullptr;
};

} // namespace sketra
