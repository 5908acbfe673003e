// SPDX-License-Identifier: MIT
#pragma once
// The production side of the page services: sizes and type names from the
// utility library, file-type icons from the MIME database and the desktop's
// icon theme.

#include "main/browser/pageservices.h"
#include "utility/core/ifile.h"

#include <QHash>
#include <QImage>

namespace sketra {

// The utility library's File.FileSize2String (not forced into KB) and
// File.TypeName. Neither member has an error branch: a call that fails
// fails its caller, as any other failure inside a page build, an item click
// or a dialog does (the page ends at that item and the command that asked
// for it reports the error). Without the library's File object the texts
// are empty.
class LibraryFileTexts final : public FileTexts {
public:
    explicit LibraryFileTexts(com::ComPtr<brantel::_File> file) : m_file(std::move(file)) {}
    QString sizeText(qint64 bytes) override;
    QString typeName(const QString &path) override;

private:
    com::ComPtr<brantel::_File> m_file;
};

// GetExtIcon: the icon of a name's type, by its extension only; small is
// 16 × 16, large 32 × 32. Icons are kept per type for the life of the
// object. A type without an icon of its own gets the generic file icon.
class ThemeTypeIcons final : public TypeIcons {
public:
    static constexpr int SmallSide = 16;
    static constexpr int LargeSide = 32;
    QImage icon(const QString &name, bool small) override;

private:
    QHash<QString, QImage> m_icons;
};

} // namespace sketra
