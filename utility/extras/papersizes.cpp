// SPDX-License-Identifier: MIT
#include "papersizes.h"

namespace brantel {

namespace {

// Turns numeric paper codes and free sheet sizes into CUPS media names. One constant table ties
// each code to a name and to a width and height in millimetres, with inch sizes converted on the
// way in, so 8.5 inches is held as 215.9. A known code is answered by searching that table; a free
// size is never compared with it and gets a name built from its two measures. Both routes give an
// empty optional when they have no name, which a caller has to test for. No state changes between
// calls, so they may come in any order.
constexpr double in(double inches) { return inches * 25.4; }

// The media names are those CUPS knows the sheet by: its page size names
// where it has one, else the sheet's self-describing standard name. A code
// for a sheet fed the other way ("rotated", "transverse") or a smaller
// margin of the same sheet ("small") names the sheet itself.
// clang-format off
constexpr Paper kPapers[] = {
    {1,   "Letter",                      in(8.5),   in(11)},
    {2,   "Letter",                      in(8.5),   in(11)},     // Letter Small
    {3,   "Tabloid",                     in(11),    in(17)},
    {4,   "Tabloid",                     in(17),    in(11)},     // Ledger
    {5,   "Legal",                       in(8.5),   in(14)},
    {6,   "Statement",                   in(5.5),   in(8.5)},
    {7,   "Executive",                   in(7.25),  in(10.5)},
    {8,   "A3",                          297,       420},
    {9,   "A4",                          210,       297},
    {10,  "A4",                          210,       297},        // A4 Small
    {11,  "A5",                          148,       210},
    {12,  "B4",                          257,       364},        // JIS
    {13,  "B5",                          182,       257},        // JIS
    {14,  "na_foolscap_8.5x13in",        in(8.5),   in(13)},     // Folio
    {15,  "Quarto",                      215,       275},
    {16,  "10x14",                       in(10),    in(14)},
    {17,  "11x17",                       in(11),    in(17)},
    {18,  "Letter",                      in(8.5),   in(11)},     // Note
    {19,  "Env9",                        in(3.875), in(8.875)},
    {20,  "Env10",                       in(4.125), in(9.5)},
    {21,  "Env11",                       in(4.5),   in(10.375)},
    {22,  "Env12",                       in(4.75),  in(11)},
    {23,  "Env14",                       in(5),     in(11.5)},
    {24,  "AnsiC",                       in(17),    in(22)},
    {25,  "AnsiD",                       in(22),    in(34)},
    {26,  "AnsiE",                       in(34),    in(44)},
    {27,  "EnvDL",                       110,       220},
    {28,  "EnvC5",                       162,       229},
    {29,  "EnvC3",                       324,       458},
    {30,  "EnvC4",                       229,       324},
    {31,  "EnvC6",                       114,       162},
    {32,  "EnvC65",                      114,       229},
    {33,  "iso_b4_250x353mm",            250,       353},        // B4 envelope
    {34,  "iso_b5_176x250mm",            176,       250},        // B5 envelope
    {35,  "iso_b6_125x176mm",            176,       125},        // B6 envelope
    {36,  "EnvItalian",                  110,       230},
    {37,  "EnvMonarch",                  in(3.875), in(7.5)},
    {38,  "EnvPersonal",                 in(3.625), in(6.5)},
    {39,  "na_fanfold-us_11x14.875in",   in(14.875), in(11)},
    {40,  "FanFoldGerman",               in(8.5),   in(12)},
    {41,  "FanFoldGermanLegal",          in(8.5),   in(13)},
    {42,  "ISOB4",                       250,       353},
    {43,  "Postcard",                    100,       148},        // Japanese
    {44,  "9x11",                        in(9),     in(11)},
    {45,  "10x11",                       in(10),    in(11)},
    {46,  "15x11",                       in(15),    in(11)},
    {47,  "EnvInvite",                   220,       220},
    {50,  "LetterExtra",                 in(9.5),   in(12)},
    {51,  "LegalExtra",                  in(9.5),   in(15)},
    {52,  "om_tabloid-extra_11.69x18in", in(11.69), in(18)},
    {53,  "A4Extra",                     in(9.27),  in(12.69)},
    {54,  "Letter",                      in(8.5),   in(11)},     // transverse
    {55,  "A4",                          210,       297},        // transverse
    {56,  "LetterExtra",                 in(9.5),   in(12)},     // transverse
    {57,  "SuperA",                      227,       356},
    {58,  "SuperB",                      305,       487},
    {59,  "LetterPlus",                  in(8.5),   in(12.69)},
    {60,  "om_a4-plus_210x330mm",        210,       330},
    {61,  "A5",                          148,       210},        // transverse
    {62,  "B5",                          182,       257},        // JIS, transverse
    {63,  "A3Extra",                     322,       445},
    {64,  "A5Extra",                     174,       235},
    {65,  "iso_b5-extra_201x276mm",      201,       276},
    {66,  "A2",                          420,       594},
    {67,  "A3",                          297,       420},        // transverse
    {68,  "A3Extra",                     322,       445},        // transverse
    {69,  "jpn_oufuku_148x200mm",        200,       148},        // Japanese double postcard
    {70,  "A6",                          105,       148},
    {71,  "EnvKaku2",                    240,       332},
    {72,  "EnvKaku3",                    216,       277},
    {73,  "EnvChou3",                    120,       235},
    {74,  "EnvChou4",                    90,        205},
    {75,  "Letter",                      in(11),    in(8.5)},    // rotated
    {76,  "A3",                          420,       297},        // rotated
    {77,  "A4",                          297,       210},        // rotated
    {78,  "A5",                          210,       148},        // rotated
    {79,  "B4",                          364,       257},        // JIS, rotated
    {80,  "B5",                          257,       182},        // JIS, rotated
    {81,  "Postcard",                    148,       100},        // rotated
    {82,  "jpn_oufuku_148x200mm",        148,       200},        // double postcard, rotated
    {83,  "A6",                          148,       105},        // rotated
    {84,  "EnvKaku2",                    332,       240},        // rotated
    {85,  "EnvKaku3",                    277,       216},        // rotated
    {86,  "EnvChou3",                    235,       120},        // rotated
    {87,  "EnvChou4",                    205,       90},         // rotated
    {88,  "B6",                          128,       182},        // JIS
    {89,  "B6",                          182,       128},        // JIS, rotated
    {90,  "12x11",                       in(12),    in(11)},
    {91,  "EnvYou4",                     105,       235},
    {92,  "EnvYou4",                     235,       105},        // rotated
    {93,  "PRC16K",                      146,       215},
    {94,  "PRC32K",                      97,        151},
    {95,  "PRC32K",                      97,        151},        // 32K (big)
    {96,  "EnvPRC1",                     102,       165},
    {97,  "EnvPRC2",                     102,       176},
    {98,  "prc_3_125x176mm",             125,       176},
    {99,  "EnvPRC4",                     110,       208},
    {100, "prc_5_110x220mm",             110,       220},
    {101, "prc_6_120x230mm",             120,       230},
    {102, "EnvPRC7",                     160,       230},
    {103, "EnvPRC8",                     120,       309},
    {104, "prc_9_229x324mm",             229,       324},
    {105, "prc_10_324x458mm",            324,       458},
    {106, "PRC16K",                      215,       146},        // rotated
    {107, "PRC32K",                      151,       97},         // rotated
    {108, "PRC32K",                      151,       97},         // 32K (big), rotated
    {109, "EnvPRC1",                     165,       102},        // rotated
    {110, "EnvPRC2",                     176,       102},        // rotated
    {111, "prc_3_125x176mm",             176,       125},        // rotated
    {112, "EnvPRC4",                     208,       110},        // rotated
    {113, "prc_5_110x220mm",             220,       110},        // rotated
    {114, "prc_6_120x230mm",             230,       120},        // rotated
    {115, "EnvPRC7",                     230,       160},        // rotated
    {116, "EnvPRC8",                     309,       120},        // rotated
    {117, "prc_9_229x324mm",             324,       229},        // rotated
    {118, "prc_10_324x458mm",            458,       324},        // rotated
};
// clang-format on

QString millimetres(qint32 tenths)
{
    // Dividing by 10.0 rather than 10 keeps the last tenth: 2159 gives "215.9", while 2100 gives
    // "210" because the 'g' format drops trailing zeros. Ten significant digits are enough for the
    // largest qint32, 214748364.7 after the division, so no value is rounded or falls into
    // exponent notation, as the default of six digits would cause from 1000000 millimetres up.
    // QString::number ignores the user's locale, so the decimal separator is a point everywhere.
    return QString::number(tenths / 10.0, 'g', 10);
}

} // namespace

// Gives the whole table in ascending order of code, for callers that need the measures as well as
// the name. Several rows can share a name: codes 9, 10, 55 and 77 are all "A4", and 77 has its
// width and height exchanged. A search by name therefore has to decide which of the rows it wants.
std::span<const Paper> paperTable()
{
    // The span owns nothing; it stays valid because the array has static storage.
    return kPapers;
}

// Only the name comes back, so the direction of the sheet is lost: 9 and 77 both give "A4", though
// their rows hold 210 by 297 and 297 by 210. A caller that cares about rotation has to take it
// from the table's measures.
std::optional<QString> mediaOfPaper(qint32 code)
{
    // A plain scan from the top, which needs neither sorted nor gapless codes. Each code stands in
    // one row; if one were entered twice, the earlier row would win.
    for (const Paper &p : kPapers)
        if (p.code == code)
            return QString::fromLatin1(p.media);
    // Reached for zero, negative codes, the gap at 48 and 49, and everything above 118.
    return std::nullopt;
}

// Both measures are in tenths of a millimetre, and the length comes first in the parameters
// although the width comes first in the name. Swapping the arguments still gives a well-formed
// name, but for the sheet turned by a quarter.
std::optional<QString> customMedia(qint32 length, qint32 width)
{
    // One missing measure is enough to refuse the size; zero counts as missing, and no default is
    // put in its place.
    if (length <= 0 || width <= 0)
        return std::nullopt;
    // A length of 2970 and a width of 2100 give "Custom.210x297mm". The unit is written out
    // because CUPS reads a custom size without one as points.
    return QStringLiteral("Custom.") + millimetres(width) + u'x' + millimetres(length) + QStringLiteral("mm");
}

} // namespace brantel
