#include "papersizes.h"

#include <array>

namespace brantel {

namespace {

struct Paper {
    qint32 code;
    const char *media;
};

// clang-format off
constexpr std::array<Paper, 29> kPapers{{
    {1,  "Letter"},     {2,  "Letter"},    {3,  "Tabloid"},   {4,  "Ledger"},    {5,  "Legal"},
    {6,  "Statement"},  {7,  "Executive"}, {8,  "A3"},        {9,  "A4"},        {10, "A4"},
    {11, "A5"},         {12, "B4"},        {13, "B5"},        {14, "Folio"},     {15, "Quarto"},
    {16, "10x14"},      {17, "11x17"},     {18, "Note"},      {19, "Env9"},      {20, "Env10"},
    {27, "EnvDL"},      {28, "EnvC5"},     {29, "EnvC3"},     {30, "EnvC4"},     {31, "EnvC6"},
    {34, "EnvB4"},      {35, "EnvB5"},     {37, "EnvMonarch"},{66, "A2"},
}};
// clang-format on

QString millimetres(qint32 tenths)
{
    return QString::number(tenths / 10.0, 'g', 10);
}

} // namespace

std::optional<QString> mediaOfPaper(qint32 code)
{
    for (const Paper &p : kPapers)
        if (p.code == code)
            return QString::fromLatin1(p.media);
    return std::nullopt;
}

std::optional<QString> customMedia(qint32 length, qint32 width)
{
    if (length <= 0 || width <= 0)
        return std::nullopt;
    return QStringLiteral("Custom.") + millimetres(width) + u'x' + millimetres(length) + QStringLiteral("mm");
}

} // namespace brantel
