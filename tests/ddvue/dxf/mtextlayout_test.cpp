// SPDX-License-Identifier: MIT
// MTEXT laid out as a CAD program shows it: codes applied and never
// printed, paragraphs wrapped at the width, stacked text stacked, strokes
// where the text is underlined, and the block placed by its attachment.

#include "ddvue/document/textmetrics.h"
#include "ddvue/dxf/mtextlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using ddvue::dxf::layoutMText;
using ddvue::dxf::MTextFrame;
using ddvue::dxf::MTextLayout;
using ddvue::dxf::MTextRun;

MTextFrame frame(double height, double width = 0, int attachment = 1)
{
    MTextFrame f;
    f.height = height;
    f.width = width;
    f.attachment = attachment;
    return f;
}

const MTextRun *runOf(const MTextLayout &layout, const QString &text)
{
    for (const MTextRun &r : layout.runs)
        if (r.text == text)
            return &r;
    return nullptr;
}

// Each baseline's runs, top line first, joined in order.
std::vector<QString> linesOf(const MTextLayout &layout)
{
    std::map<double, std::vector<const MTextRun *>> byBaseline;
    for (const MTextRun &r : layout.runs)
        byBaseline[-r.at.y()].push_back(&r);
    std::vector<QString> lines;
    for (auto &[y, runs] : byBaseline) {
        std::sort(runs.begin(), runs.end(), [](auto *a, auto *b) { return a->at.x() < b->at.x(); });
        QString line;
        for (const MTextRun *r : runs)
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + r->text;
        lines.push_back(line);
    }
    return lines;
}

TEST(MTextLayout, CodesChangeTheLettersAndAreNeverPrinted)
{
    const MTextLayout l = layoutMText(
        QStringLiteral("{\\fArial|b1|i0;bold} {\\fArial|b0|i1;slanted} \\H2x;big\\H0.5x; \\W2;wide\\W1; "
                       "\\Q15;lean\\Q0; \\C1;red \\c255;rgb \\T2;tracked \\A1;mid \\Ftxt.shx;plain "
                       "%%c%%d%%p \\U+4E2D \\\\ \\{x\\}"),
        frame(2));
    for (const MTextRun &r : l.runs) {
        if (r.text == QStringLiteral("\\") || r.text == QStringLiteral("{x}"))
            continue; // escaped, so text
        for (const char *code : {"\\", "{", "}", ";", "%%", "U+"})
            EXPECT_FALSE(r.text.contains(QLatin1String(code))) << r.text.toStdString();
    }
    const auto look = [&](const char *text) {
        const MTextRun *r = runOf(l, QString::fromUtf8(text));
        EXPECT_TRUE(r) << text;
        return r ? *r : MTextRun();
    };
    EXPECT_TRUE(look("bold").bold);
    EXPECT_FALSE(look("bold").italic);
    EXPECT_TRUE(look("slanted").italic);
    EXPECT_FALSE(look("slanted").bold);
    EXPECT_DOUBLE_EQ(look("big").height, 4);
    EXPECT_DOUBLE_EQ(look("wide").height, 2);
    EXPECT_DOUBLE_EQ(look("wide").widthFactor, 2);
    EXPECT_DOUBLE_EQ(look("lean").oblique, 15);
    EXPECT_DOUBLE_EQ(look("red").oblique, 0);
    EXPECT_FALSE(look("plain").bold);
    look("Ø°±");
    look("中");
    look("\\");
    look("{x}");
    // A code's letters are not text, whatever follows them.
    EXPECT_FALSE(runOf(l, QStringLiteral("1;red")));
}

TEST(MTextLayout, ParagraphsWrapAtTheWidthBetweenWordsAndBetweenCjkCharacters)
{
    // Words wrap where the next one would reach past the width, measured
    // to the end of its ink.
    const QString words = QStringLiteral("one two three four five six");
    const double height = 1;
    const double width = height * ddvue::inkWidthOf(u"one two three");
    const MTextLayout l = layoutMText(words, frame(height, width));
    EXPECT_EQ(linesOf(l), (std::vector<QString>{"one two three", "four five six"}));
    EXPECT_EQ(l.lines, QStringList({"one two three", "four five six"}));

    // CJK text breaks between any two characters; paragraph breaks hold.
    const MTextLayout cjk = layoutMText(QStringLiteral("设计说明本图尺寸\\P以毫米计"),
                                        frame(1, 3.5 * ddvue::emPerHeight));
    EXPECT_EQ(linesOf(cjk), (std::vector<QString>{"设计说", "明本图", "尺寸", "以毫米", "计"}));

    // No width, no wrapping.
    EXPECT_EQ(layoutMText(words, frame(height, 0)).lines, QStringList{words});
}

TEST(MTextLayout, AWordWiderThanItsColumnRunsPastItWhole)
{
    // A word is never split between letters: it takes a line of its own
    // and runs past the width; the words around it wrap as before.
    const struct {
        const char *content;
        double width;
        std::vector<QString> lines;
    } cases[] = {
        {"LIBERECO", 1, {"LIBERECO"}},
        {"LIBERECO", 0.5, {"LIBERECO"}},
        {"ab LIBERECO cd", 3, {"ab", "LIBERECO", "cd"}},
        {"ab cd LIBERECO", 4, {"ab cd", "LIBERECO"}},
        {"1\\S1/2; LIBERECO", 2, {"11/2", "LIBERECO"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        const MTextLayout l = layoutMText(QString::fromUtf8(c.content), frame(1, c.width));
        EXPECT_EQ(std::vector<QString>(l.lines.begin(), l.lines.end()), c.lines);
        const MTextRun *word = runOf(l, QStringLiteral("LIBERECO"));
        ASSERT_TRUE(word);
        EXPECT_NEAR(word->at.x(), 0, 1e-12);
    }
    // Centred in its column, it reaches past both sides alike.
    const MTextLayout centred = layoutMText(QStringLiteral("\\pqc;LIBERECO"), frame(1, 2));
    const MTextRun *word = runOf(centred, QStringLiteral("LIBERECO"));
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->at.x(), (2 - ddvue::inkWidthOf(u"LIBERECO")) / 2, 1e-12);
}

TEST(MTextLayout, BackslashNBreaksTheLineWhereverItStands)
{
    const struct {
        const char *content;
        std::vector<QString> lines;
    } cases[] = {
        {"one\\Ntwo", {"one", "two"}},
        {"LIBER\\NECO", {"LIBER", "ECO"}},
        {"\\Nfirst", {"", "first"}},
        {"a {\\H2x;b\\Nc} d", {"a b", "c d"}},
        {"房\\N间", {"房", "间"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        const MTextLayout l = layoutMText(QString::fromUtf8(c.content), frame(1, 100));
        EXPECT_EQ(std::vector<QString>(l.lines.begin(), l.lines.end()), c.lines);
        for (const MTextRun &r : l.runs)
            EXPECT_FALSE(r.text.contains(u'N')) << r.text.toStdString();
    }
    // The line after it sits one line's pitch lower, at the left.
    const MTextLayout l = layoutMText(QStringLiteral("one\\Ntwo"), frame(2, 100));
    const MTextRun *two = runOf(l, QStringLiteral("two"));
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->at.x(), 0, 1e-12);
    EXPECT_NEAR(two->at.y(), -2 - 1.667 * 2, 1e-9);
}

TEST(MTextLayout, ColumnsStandSideBySide)
{
    // Lines 1 high, 1.667 apart: a column 4 high holds two lines (the
    // second reaches down to 2.667), the third starts the next column, one
    // width and one gutter to the right.
    using Kind = ddvue::dxf::MTextColumns::Kind;
    const QString six = QStringLiteral("l1\\Pl2\\Pl3\\Pl4\\Pl5\\Pl6");
    const auto columns = [](Kind kind, int count, double height, std::vector<double> heights = {}) {
        MTextFrame f = frame(1, 10);
        f.columns.kind = kind;
        f.columns.count = count;
        f.columns.gutter = 1;
        f.columns.height = height;
        f.columns.heights = std::move(heights);
        return f;
    };
    const struct {
        const char *name;
        QString content;
        MTextFrame frame;
        std::vector<QPointF> starts; // of l1 … l6
    } cases[] = {
        {"static: the last column takes the rest", six, columns(Kind::Static, 2, 4),
         {{0, -1}, {0, -2.667}, {11, -1}, {11, -2.667}, {11, -4.334}, {11, -6.001}}},
        {"dynamic: as many columns as it needs", six, columns(Kind::Dynamic, 0, 4),
         {{0, -1}, {0, -2.667}, {11, -1}, {11, -2.667}, {22, -1}, {22, -2.667}}},
        {"dynamic of their own heights", six, columns(Kind::Dynamic, 3, 0, {2, 6, 0}),
         {{0, -1}, {11, -1}, {11, -2.667}, {11, -4.334}, {22, -1}, {22, -2.667}}},
        {"a column break", QStringLiteral("l1\\Nl2\\Pl3\\Pl4\\Nl5\\Pl6"), columns(Kind::Static, 3, 100),
         {{0, -1}, {11, -1}, {11, -2.667}, {11, -4.334}, {22, -1}, {22, -2.667}}},
        {"no columns", six, columns(Kind::None, 3, 4),
         {{0, -1}, {0, -2.667}, {0, -4.334}, {0, -6.001}, {0, -7.668}, {0, -9.335}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MTextLayout l = layoutMText(c.content, c.frame);
        for (int i = 0; i < 6; ++i) {
            const MTextRun *r = runOf(l, QStringLiteral("l%1").arg(i + 1));
            ASSERT_TRUE(r) << i;
            EXPECT_NEAR(r->at.x(), c.starts[i].x(), 1e-9) << "l" << i + 1;
            EXPECT_NEAR(r->at.y(), c.starts[i].y(), 1e-9) << "l" << i + 1;
        }
    }
    // Attached at the top right, the box is as wide as the columns used,
    // its lines flush right in their column.
    MTextFrame right = columns(Kind::Static, 2, 4);
    right.attachment = 3;
    const MTextLayout l = layoutMText(six, right);
    const MTextRun *first = runOf(l, QStringLiteral("l1")), *third = runOf(l, QStringLiteral("l3"));
    ASSERT_TRUE(first && third);
    EXPECT_NEAR(first->at.x(), -21 + 10 - ddvue::inkWidthOf(u"l1"), 1e-9);
    EXPECT_NEAR(third->at.x(), -ddvue::inkWidthOf(u"l3"), 1e-9);
}

TEST(MTextLayout, CjkCharactersTakeTheCellsOfTheirStyle)
{
    // SHX shapes with a big font: a square of the text height; 房间 at 10
    // fits a box 25 wide. The view's own letters: an em, and it does not.
    MTextFrame shx = frame(10, 25);
    shx.face = {ddvue::FaceKind::BigFont, 0};
    const MTextLayout square = layoutMText(QStringLiteral("房间"), shx);
    EXPECT_EQ(square.lines, QStringList{QStringLiteral("房间")});
    ASSERT_EQ(square.runs.size(), 1u);
    EXPECT_EQ(square.runs[0].face.kind, ddvue::FaceKind::BigFont);
    EXPECT_EQ(layoutMText(QStringLiteral("房间"), frame(10, 25)).lines,
              QStringList({QStringLiteral("房"), QStringLiteral("间")}));
    // Width factor 0.5 narrows the cells; the next word starts after them.
    const MTextLayout narrow = layoutMText(QStringLiteral("\\W0.5;房间 A"), shx);
    const MTextRun *a = runOf(narrow, QStringLiteral("A"));
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->at.x(), 10 + 10 * 0.5 * ddvue::advanceOf(u" "), 1e-9);
    // A font code changes the face: \f a TrueType family, \F shapes with
    // or without a big font.
    const struct {
        const char *content;
        ddvue::FaceKind face;
    } fonts[] = {
        {"{\\fSimSun|b0|i0;房}", ddvue::FaceKind::CjkCells},
        {"{\\f仿宋_GB2312|b0|i0|c134|p49;房}", ddvue::FaceKind::CjkCells},
        {"{\\fArial|b1|i0|c0|p34;房}", ddvue::FaceKind::TrueType},
        {"{\\fNo Such Font|b0|i0;房}", ddvue::FaceKind::Standard},
        {"{\\Ftxt.shx;房}", ddvue::FaceKind::Standard},
        {"{\\Ftxt.shx,gbcbig.shx;房}", ddvue::FaceKind::BigFont},
        {"房", ddvue::FaceKind::BigFont},
    };
    for (const auto &f : fonts) {
        SCOPED_TRACE(f.content);
        const MTextLayout l = layoutMText(QString::fromUtf8(f.content), shx);
        const MTextRun *r = runOf(l, QStringLiteral("房"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->face.kind, f.face);
    }
}

// Lines set in a Chinese TrueType font wrap by its cells, full for CJK
// characters and half for ASCII: notes padded by their author to fill a
// box of 51 heights fill it, line for line; an Arial label in the box its
// author drew stays on one line.
TEST(MTextLayout, TrueTypeTextWrapsByItsOwnFont)
{
    MTextFrame notes = frame(3.5, 51 * 3.5);
    notes.face = ddvue::faceOfFamily(u"仿宋_GB2312");
    const QString line = QStringLiteral("1.") + QString(49, QChar(u'井')) + u'。';
    const QString content = QStringList({line, line, line}).join(QStringLiteral("\\P"));
    const MTextLayout laid = layoutMText(content, notes);
    EXPECT_EQ(laid.lines, QStringList({line, line, line}));
    MTextFrame label = frame(1, 11.16);
    label.face = ddvue::faceOfFamily(u"Arial");
    EXPECT_EQ(layoutMText(QStringLiteral("图层：TestLayer1"), label).lines.size(), 1);
    // The view's own letters would have broken both.
    EXPECT_GT(layoutMText(content, frame(3.5, 51 * 3.5)).lines.size(), 3);
    EXPECT_EQ(layoutMText(QStringLiteral("图层：TestLayer1"), frame(1, 11.16)).lines.size(), 2);
}

TEST(MTextLayout, StackedTextIsStackedAndUnderlinedTextHasItsStroke)
{
    const MTextLayout l = layoutMText(QStringLiteral("1\\S1/2; \\Lunder\\l x\\S2^; a\\S3#4;"), frame(1));
    std::vector<const MTextRun *> ones, twos;
    for (const MTextRun &r : l.runs) {
        if (r.text == QStringLiteral("1"))
            ones.push_back(&r);
        if (r.text == QStringLiteral("2"))
            twos.push_back(&r);
    }
    ASSERT_EQ(ones.size(), 2u);
    ASSERT_EQ(twos.size(), 2u);
    // 1 over 2 after the whole 1, with a bar between them.
    const MTextRun *upper = ones[0]->at.y() > ones[1]->at.y() ? ones[0] : ones[1];
    const MTextRun *whole = upper == ones[0] ? ones[1] : ones[0];
    const MTextRun *lower = twos[0]->at.x() < twos[1]->at.x() ? twos[0] : twos[1];
    EXPECT_GT(upper->at.x(), whole->at.x());
    EXPECT_GT(upper->at.y(), lower->at.y() + lower->height);
    const auto between = [&](const QLineF &s) {
        return s.y1() == s.y2() && s.y1() > lower->at.y() + lower->height && s.y1() < upper->at.y();
    };
    EXPECT_EQ(std::count_if(l.strokes.begin(), l.strokes.end(), between), 1);
    // The underline runs below "under", and only there.
    const MTextRun *under = runOf(l, QStringLiteral("under"));
    ASSERT_TRUE(under);
    const auto below = [&](const QLineF &s) {
        return s.y1() == s.y2() && s.y1() < under->at.y() && s.x1() <= under->at.x() + 1e-9
               && s.x2() >= under->at.x() + ddvue::inkWidthOf(u"under") - 1e-9;
    };
    EXPECT_EQ(std::count_if(l.strokes.begin(), l.strokes.end(), below), 1);
    // The diagonal stack: 3 up left, 4 down right.
    const MTextRun *three = runOf(l, QStringLiteral("3")), *four = runOf(l, QStringLiteral("4"));
    ASSERT_TRUE(three && four);
    EXPECT_GT(three->at.y(), four->at.y());
    EXPECT_LT(three->at.x(), four->at.x());
}

TEST(MTextLayout, TheAttachmentPointIsTheInsertionPoint)
{
    // Two lines, 2 high: the box runs from the first line's top to the last
    // line's baseline, 2 + 1.667 × 2 high, as wide as the longer line (each
    // word to the end of its ink, a space its whole advance).
    const QString two = QStringLiteral("wide line\\Pnarrow");
    const double w = 2 * (ddvue::inkWidthOf(u"wide") + ddvue::advanceOf(u" ") + ddvue::inkWidthOf(u"line"));
    const double h = 2 + 1.667 * 2;
    const struct {
        int attachment;
        QPointF firstLineStart; // where the first line's baseline starts
    } cases[] = {
        {1, {0, -2}},
        {2, {-w / 2, -2}},
        {3, {-w, -2}},
        {5, {-w / 2, h / 2 - 2}},
        {7, {0, h - 2}},
        {9, {-w, h - 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attachment);
        const MTextLayout l = layoutMText(two, frame(2, 0, c.attachment));
        const MTextRun *wide = runOf(l, QStringLiteral("wide"));
        ASSERT_TRUE(wide);
        EXPECT_NEAR(wide->at.x(), c.firstLineStart.x(), 1e-9);
        EXPECT_NEAR(wide->at.y(), c.firstLineStart.y(), 1e-9);
    }
    // The second line sits under the first, aligned as the attachment says.
    const MTextLayout right = layoutMText(two, frame(2, 0, 3));
    const MTextRun *narrow = runOf(right, QStringLiteral("narrow"));
    ASSERT_TRUE(narrow);
    EXPECT_NEAR(narrow->at.x() + 2 * ddvue::inkWidthOf(u"narrow"), 0, 1e-9);
    EXPECT_NEAR(narrow->at.y(), -2 - 1.667 * 2, 1e-9);
}

TEST(MTextLayout, BrokenCodesNeitherStopNorHang)
{
    const char *const contents[] = {
        "\\", "\\S", "\\S1/", "\\H", "\\H;", "\\Hx;", "\\H-5;a", "\\H1e308x;\\H1e308x;\\H1e308x;\\H1e308x;a", "{{{{{{a", "}}}}a",
        "\\U+", "\\U+ZZZZ", "\\M+", "%%", "%%1", "%%999", "^", "\\p", "\\pq", "\\W0;a", "\\Q1000;a",
        "\\fArial|b", "\\A9;a", "\\S^;", "a\\Sb;", "\\\\\\",
    };
    for (const char *content : contents) {
        SCOPED_TRACE(content);
        const MTextLayout l = layoutMText(QString::fromUtf8(content), frame(1, 3, 5));
        for (const MTextRun &r : l.runs) {
            EXPECT_TRUE(std::isfinite(r.at.x()) && std::isfinite(r.at.y()));
            EXPECT_TRUE(std::isfinite(r.height) && r.height > 0 && r.height < 1e6);
        }
    }
    std::vector<QString> deep(2000, QStringLiteral("{"));
    EXPECT_NO_FATAL_FAILURE(layoutMText(QStringList(deep.begin(), deep.end()).join(QString()), frame(1)));
    // Groups nested past any sense: a group closed takes back only the look
    // it opened with.
    const MTextLayout nested = layoutMText(QStringLiteral("{\\H2x;").repeated(70) + QStringLiteral("a") +
                                               QStringLiteral("}").repeated(69) + QStringLiteral("b}c"),
                                           frame(1));
    ASSERT_TRUE(runOf(nested, QStringLiteral("b")) && runOf(nested, QStringLiteral("c")));
    EXPECT_DOUBLE_EQ(runOf(nested, QStringLiteral("b"))->height, 2);
    EXPECT_DOUBLE_EQ(runOf(nested, QStringLiteral("c"))->height, 1);
}

} // namespace
