#include "main/browser/statustext.h"

#include <cmath>

namespace sketra {

namespace {

QString listText(const QString &lead, qint32 files, qint32 pages, qint32 page)
{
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
    return u' ' + path;
}

int progressPercent(int item, int pageSize)
{
    if (pageSize < 1)
        return 0;
    return int(std::lround(double(item) * 100.0 / double(pageSize)));
}

} // namespace sketra
