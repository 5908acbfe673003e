// SPDX-License-Identifier: MIT
#pragma once
// The texts of the status-bar panels that the page builders and the item
// click write. Numbers are plain decimal.

#include <QString>
#include <QStringList>

namespace sketra {

// Panel keys of the status bar.
inline const QString PanelList = QStringLiteral("sbrList");
inline const QString PanelFile = QStringLiteral("sbrFile");
inline const QString PanelDwg = QStringLiteral("sbrDwg");
inline const QString PanelPath = QStringLiteral("sbrSpring");
inline const QString PanelProgress = QStringLiteral("sbrProgress");

// " 总共 250 个文件, 分为 3 页显示, 当前为第 3 页"; " 总共 0 个文件" for none.
QString folderListText(qint32 files, qint32 pages, qint32 page);
// The same for the search list, beginning " 总共搜索到 ".
QString searchListText(qint32 files, qint32 pages, qint32 page);
// " 52 KB, 2006-12-27 9:30:15": the size text and the last-write time text.
QString fileText(const QString &sizeText, const QString &lastWriteText);
// " Dwg文件版本: 2000" for a drawing, " 非Dwg格式文件" for any other file.
QString dwgText(bool isDrawing, const QString &release);
// " /T/dwg/a.dwg", as the user reads it.
QString pathText(const QString &path);
// In place of the size and date of a file that has gone since it was listed.
QString missingFileText();

// The widest texts a panel is given, so that it can be made wide enough
// for them: the counts of a large folder and of a full search, a size in
// megabytes with a two-digit hour, the longest release text.
QStringList widestPanelTexts(const QString &panel);

// Progress point of a page build: k × 100 / page size, rounded.
int progressPercent(int item, int pageSize);

} // namespace sketra
