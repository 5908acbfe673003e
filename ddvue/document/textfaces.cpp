// SPDX-License-Identifier: MIT
#include "textfaces.h"

#include <algorithm>
#include <array>

namespace ddvue {

namespace {

// The Chinese TrueType fonts: by their English and Chinese family names
// and the files Windows keeps them in.
struct ChineseFont {
    // Row order is part of the data: chineseFace stores the row plus one in TextFace::font, and
    // chineseFamilies subtracts one to read the names back.
    const char16_t *english;
    const char16_t *chinese;
    // A font with one file name leaves the second slot null, which faceOfStyle must check before
    // it compares.
    std::array<const char16_t *, 2> files;
};
// clang-format off
constexpr ChineseFont chineseFonts[] = {
    // English             Chinese          files
    {u"SimSun",            u"宋体",         {u"simsun.ttc",    u"simsun.ttf"}},
    {u"NSimSun",           u"新宋体",       {u"nsimsun.ttf",   nullptr}},
    {u"FangSong",          u"仿宋",         {u"simfang.ttf",   nullptr}},
    {u"FangSong_GB2312",   u"仿宋_GB2312",  {u"fs_gb2312.ttf", u"fsgb2312.ttf"}},
    {u"SimHei",            u"黑体",         {u"simhei.ttf",    nullptr}},
    {u"KaiTi",             u"楷体",         {u"simkai.ttf",    nullptr}},
    {u"KaiTi_GB2312",      u"楷体_GB2312",  {u"kt_gb2312.ttf", u"ktgb2312.ttf"}},
};

// Windows' file names of the fonts that have stand-ins here.
struct LatinFile {
    const char16_t *file;
    const char16_t *family;
};
constexpr LatinFile latinFiles[] = {
    {u"arial",   u"Arial"},
    {u"arialbd", u"Arial"},
    {u"arialn",  u"Arial Narrow"},
    {u"times",   u"Times New Roman"},
    {u"timesbd", u"Times New Roman"},
    {u"cour",    u"Courier New"},
    {u"courbd",  u"Courier New"},
};
// clang-format on

bool sameName(QStringView a, QStringView b)
{
    // Dropping spaces and folding case makes "Sim Sun" and "SIMSUN" both equal to "simsun".
    const auto squeezed = [](QStringView s) {
        QString out;
        for (QChar c : s)
            if (!c.isSpace())
                out += c.toCaseFolded();
        return out;
    };
    return squeezed(a) == squeezed(b);
}

// A file name without its folders ("C:\Windows\Fonts\simsun.ttc").
QStringView fileNameOf(QStringView path)
{
    path = path.trimmed();
    // lastIndexOf gives -1 for a separator that is absent, so the larger value is the last
    // separator of either kind. In the path above it is 16 and the name starts at 17; -1 leaves
    // the path whole.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

bool isTrueTypeFile(QStringView file)
{
    return file.endsWith(u".ttf", Qt::CaseInsensitive) || file.endsWith(u".ttc", Qt::CaseInsensitive)
           || file.endsWith(u".otf", Qt::CaseInsensitive);
}

TextFace chineseFace(std::size_t row) { return {FaceKind::CjkCells, quint16(row + 1)}; }

} // namespace

TextFace faceOfFamily(QStringView family)
{
    family = family.trimmed();
    if (family.isEmpty())
        return {};
    // The Chinese table comes before the installed fonts, so a SimSun that is installed is still
    // measured in full and half cells and not by its own advances.
    for (std::size_t i = 0; i < std::size(chineseFonts); ++i)
        if (sameName(family, chineseFonts[i].english) || sameName(family, chineseFonts[i].chinese))
            return chineseFace(i);
    if (const truetype::FontId id = truetype::find(family))
        return {FaceKind::TrueType, id};
    return {};
}

TextFace faceOfStyle(QStringView fontFile, QStringView bigFont, QStringView family)
{
    const QStringView file = fileNameOf(fontFile);
    family = family.trimmed();
    // A family name outranks the file: with "txt.shx" and a family given, the style counts as
    // TrueType. Without one, "txt.shx" or plain "txt" gives BigFont or Standard.
    if (!isTrueTypeFile(file) && family.isEmpty())
        return {bigFont.trimmed().isEmpty() ? FaceKind::Standard : FaceKind::BigFont, 0};
    // A TrueType style: its big font is not used.
    if (!family.isEmpty())
        return faceOfFamily(family);
    for (std::size_t i = 0; i < std::size(chineseFonts); ++i)
        for (const char16_t *name : chineseFonts[i].files)
            if (name && file.compare(QStringView(name), Qt::CaseInsensitive) == 0)
                return chineseFace(i);
    // The family is empty here, so the file passed isTrueTypeFile and has a dot to cut at.
    // "arialbd.ttf" gives "arialbd", which the table turns into Arial; a bare ".ttf" gives an
    // empty stem and ends as Standard.
    const QStringView stem = file.left(file.lastIndexOf(u'.'));
    for (const LatinFile &latin : latinFiles)
        if (stem.compare(QStringView(latin.file), Qt::CaseInsensitive) == 0)
            return faceOfFamily(latin.family);
    // Any other file by its name: "Verdana.ttf", "DejaVuSans.ttf".
    return faceOfFamily(stem);
}

QStringList chineseFamilies(TextFace face)
{
    if (face.kind != FaceKind::CjkCells)
        return {};
    QStringList families;
    // The number is unsigned and starts at 1, so 0 must be turned away before the subtraction. A
    // number outside the table still yields the fallback family.
    if (face.font >= 1 && face.font <= std::size(chineseFonts)) {
        const ChineseFont &font = chineseFonts[face.font - 1];
        families << QString::fromUtf16(font.english) << QString::fromUtf16(font.chinese);
    }
    families << QString::fromLatin1(chineseCellFamily);
    return families;
}

} // namespace ddvue
