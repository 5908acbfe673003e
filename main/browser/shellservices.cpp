// SPDX-License-Identifier: MIT
#include "main/browser/shellservices.h"

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

namespace sketra {

QString LibraryFileTexts::sizeText(qint64 bytes)
{
    if (!m_file)
        return {};
    bool useKB = false;
    return m_file->FileSize2String(com::Currency::fromUnits(bytes), useKB);
}

QString LibraryFileTexts::typeName(const QString &path)
{
    if (!m_file)
        return {};
    return m_file->TypeName(path);
}

QImage ThemeTypeIcons::icon(const QString &name, bool small)
{
    // A dot and an extension name a type, not a hidden file without one
    // (which the MIME database would take it for: every type would get the
    // same generic icon).
    const QString typed = name.startsWith(u'.') ? QStringLiteral("file") + name : name;
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(typed, QMimeDatabase::MatchExtension);
    const int side = small ? SmallSide : LargeSide;
    const QString key = type.name() + u'/' + QString::number(side);
    if (const auto it = m_icons.constFind(key); it != m_icons.constEnd())
        return *it;

    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull() && qApp)
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QImage image = icon.isNull() ? QImage() : icon.pixmap(side, side).toImage();
    m_icons.insert(key, image);
    return image;
}

} // namespace sketra
