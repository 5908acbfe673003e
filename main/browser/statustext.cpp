// SPDX-License-Identifier: MIT
#include "main/browser/statustext.h"

#include "main/catalogue/dwgversion.h"
#include "platform/filenames/shownname.h"

#include <cmath>

namespace sketra {

namespace {

// Composes the status-bar texts, and for some panels the widest samples, which go through the same
// functions so that a change of wording also changes the measured width. Each text begins with a
// space. The two list texts differ only in their lead and share the rest here.
QString listText(const QString &lead, qint32 files, qint32 pages, qint32 page)
{
    // With no files the page numbers are left out, so 0 pages never shows.
    if (files < 1)
        return lead + QStringLiteral("0 个文件");
    return lead + QString::number(files) + QStringLiteral(" 个文件, 分为 ") + QString::number(pages)
         + QStringLiteral(" 页显示, 当前为第 ") + QString::number(page) + QStringLiteral(" 页");
}

} // namespace

QString folderListText(qint32 files, qint32 pages, qint32 page)
{
    return listText(QStringLiteral(" 总共 "), files, pages, page);
}

QString searchListText(qint32 files, qint32 pages, qint32 page)
{
    return listText(QStringLiteral(" 总共搜索到 "), files, pages, page);
}

QString fileText(const QString &sizeText, const QString &lastWriteText)
{
    return u' ' + sizeText + QStringLiteral(", ") + lastWriteText;
}

QString dwgText(bool isDrawing, const QString &release)
{
    return isDrawing ? QStringLiteral(" Dwg文件版本: ") + release : QStringLiteral(" 非Dwg格式文件");
}

QString pathText(const QString &path)
{
    return u' ' + filenames::shownText(path);
}

QString missingFileText()
{
    return QStringLiteral(" 文件已不存在");
}

QStringList widestPanelTexts(const QString &panel)
{
    // The most a search keeps is 2001 hits, at 25 a page at least.
    if (panel == PanelList)
        return {folderListText(99999, 4000, 4000), searchListText(2001, 81, 81)};
    // Both samples are given because either text can appear in this panel.
    if (panel == PanelFile)
        return {fileText(QStringLiteral("1023.99 MB"), QStringLiteral("2026-12-17 16:42:15")), missingFileText()};
    if (panel == PanelDwg)
        return {dwgText(true, catalogue::notDwgText()), dwgText(true, QStringLiteral("2007-2009")), dwgText(false, {})};
    // Panels without samples, such as PanelPath, give an empty list.
    return {};
}

int progressPercent(int item, int pageSize)
{
    if (pageSize < 1)
        return 0;
    // Measured against the full page size, not the items present: 10 items at 25 a page end at 40.
    return int(std::lround(double(item) * 100.0 / double(pageSize)));
}

} // namespace sketra
