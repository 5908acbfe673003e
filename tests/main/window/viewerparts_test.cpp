// SPDX-License-Identifier: MIT
// The viewer window's parts that need no window: its command table and the
// tool tables made from it, the pointer readout's numbers, the names the
// save dialog's answer becomes, and the place the viewer opens at.

#include "main/window/drawingreadout.h"
#include "main/window/saveformats.h"
#include "main/window/viewercommands.h"
#include "main/window/viewerplace.h"

#include "platform/settings/settings.h"
#include "testenv.h"
#include "tooltables.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using controls::ToolKind;
using controls::ToolSpec;
using test::keysOf;

QString captionOf(std::span<const ToolSpec> tools, const QString &key)
{
    for (const ToolSpec &t : tools)
        if (key == t.key)
            return QString::fromUtf8(t.text);
    return QStringLiteral("<none>");
}

TEST(ViewerTools, TheMenusHoldTheirItemsInOrder)
{
    // Without a second argument keysOf gives the top-level keys; with one it gives the children of
    // that key. The lists are compared whole, so an added, dropped or moved item fails, separators
    // included.
    EXPECT_EQ(keysOf(viewerMenuTools()), QStringList({"mnuFile", "mnuView"}));
    EXPECT_EQ(keysOf(viewerMenuTools(), "mnuFile"),
              QStringList({"mnuOpen", "mnuInsertBlock", "mnuSave", "mnuS1", "mnuPrint", "mnuS2", "mnuBrowse", "mnuS3",
                           "mnuQuit"}));
    EXPECT_EQ(keysOf(viewerMenuTools(), "mnuView"),
              QStringList({"mnuZoomIn", "mnuZoomOut", "mnuS4", "mnuZoomExtends", "mnuZoomWindow", "mnuZoomPrevious",
                           "mnuS5", "mnuPan"}));
    // Opening offers nine releases down to R14, inserting a block only eight, ending at 2000. The
    // two lists can't be made from one range of releases.
    EXPECT_EQ(keysOf(viewerMenuTools(), "mnuOpen"),
              QStringList({"mnuR2009", "mnuR2008", "mnuR2007", "mnuR2006", "mnuR2005", "mnuR2004", "mnuR2002",
                           "mnuR2000", "mnuR14"}));
    EXPECT_EQ(keysOf(viewerMenuTools(), "mnuInsertBlock"),
              QStringList({"mnuInsertBlock2009", "mnuInsertBlock2008", "mnuInsertBlock2007", "mnuInsertBlock2006",
                           "mnuInsertBlock2005", "mnuInsertBlock2004", "mnuInsertBlock2002", "mnuInsertBlock2000"}));
    // The names go with these captions: "…Extends" zooms to a window.
    EXPECT_EQ(captionOf(viewerMenuTools(), "mnuZoomExtends"), QStringLiteral("窗口缩放(&W)"));
    // The other half of the exchange: the key named for a window carries the caption for zooming
    // to the extents. The tool bar follows the same pairing, so swapping the names in one table
    // alone would part a button from its menu item.
    EXPECT_EQ(captionOf(viewerMenuTools(), "mnuZoomWindow"), QStringLiteral("范围缩放(&E)"));
    EXPECT_EQ(captionOf(viewerMenuTools(), "mnuR14"), QStringLiteral("AutoCAD R14"));
    EXPECT_EQ(captionOf(viewerMenuTools(), "mnuInsertBlock2009"), QStringLiteral("AutoCAD 2009"));
}

TEST(ViewerTools, TheToolBarAndTheRightClickMenuKeepTheirOrder)
{
    EXPECT_EQ(keysOf(viewerToolbarTools()),
              QStringList({"tbrS1", "tbrBrowse", "tbrS2", "tbrZoomIn", "tbrZoomOut", "tbrS3", "tbrPan",
                           "tbrZoomExtends", "tbrZoomWindow", "tbrZoomPrevious", "tbrS4", "tbrOpenCAD",
                           "tbrInsertBlock", "tbrS5", "tbrPrint"}));
    EXPECT_EQ(keysOf(viewerToolbarTools(), "tbrOpenCAD"),
              QStringList({"tbrOpenCadR2009", "tbrOpenCadR2008", "tbrOpenCadR2007", "tbrOpenCadR2006",
                           "tbrOpenCadR2005", "tbrOpenCadR2004", "tbrOpenCadR2002", "tbrOpenCadR2000",
                           "tbrOpenCadR14"}));
    // Only the number of releases is compared here, not their keys or order.
    EXPECT_EQ(keysOf(viewerToolbarTools(), "tbrInsertBlock").size(), 8);
    EXPECT_EQ(keysOf(viewerPopupTools()), QStringList({"drpMenu"}));
    EXPECT_EQ(keysOf(viewerPopupTools(), "drpMenu"),
              QStringList({"drpBrowse", "drpS1", "drpZoomIn", "drpZoomOut", "drpS2", "drpPan", "drpZoomExtends",
                           "drpZoomWindow", "drpZoomPrevious", "drpS3", "drpPrint"}));
    EXPECT_EQ(captionOf(viewerPopupTools(), "drpMenu"), QStringLiteral("右键弹出菜单"));
    EXPECT_EQ(captionOf(viewerToolbarTools(), "tbrZoomExtends"), QStringLiteral("窗口缩放"));
}

// A tool or popup key runs the handler of the menu item of the same role;
// a per-release key carries its release.
TEST(ViewerTools, EveryKeyRunsItsMenuItemsHandler)
{
    struct Route {
        const char *key;
        const char *menu;
    };
    // The plain commands are listed for both the tool bar and the right-click menu. Of the
    // per-release keys only a few are sampled, among them the newest and oldest for opening.
    const Route routes[] = {
        {"tbrBrowse", "mnuBrowse"},           {"drpBrowse", "mnuBrowse"},
        {"tbrZoomIn", "mnuZoomIn"},           {"drpZoomIn", "mnuZoomIn"},
        {"tbrZoomOut", "mnuZoomOut"},         {"drpZoomOut", "mnuZoomOut"},
        {"tbrPan", "mnuPan"},                 {"drpPan", "mnuPan"},
        {"tbrZoomExtends", "mnuZoomExtends"}, {"drpZoomExtends", "mnuZoomExtends"},
        {"tbrZoomWindow", "mnuZoomWindow"},   {"drpZoomWindow", "mnuZoomWindow"},
        {"tbrZoomPrevious", "mnuZoomPrevious"}, {"drpZoomPrevious", "mnuZoomPrevious"},
        {"tbrPrint", "mnuPrint"},             {"drpPrint", "mnuPrint"},
        {"tbrOpenCadR14", "mnuR14"},          {"tbrOpenCadR2009", "mnuR2009"},
        {"tbrInsertBlock2000", "mnuInsertBlock2000"}, {"tbrInsertBlock2008", "mnuInsertBlock2008"},
    };
    for (const Route &r : routes) {
        SCOPED_TRACE(r.key);
        const ViewerCommand *tool = viewerCommandOf(r.key);
        const ViewerCommand *menu = viewerCommandOf(r.menu);
        // Stops the whole test at an unknown key, since both pointers are dereferenced next; the
        // routes after it are then not tried.
        ASSERT_TRUE(tool && menu);
        EXPECT_TRUE(tool->handler == menu->handler);
        // Matching handlers alone would not show that a release key asks for the right release, so
        // the carried value is compared too.
        EXPECT_EQ(tool->value, menu->value);
    }
    EXPECT_EQ(viewerCommandOf("mnuR2008")->value, 2008);
    // Submenu parents and separators have an entry in the command table but no handler. A lookup
    // therefore has to succeed for them, and a caller must ask hasHandler() before running
    // anything.
    for (const char *inert : {"tbrOpenCAD", "tbrInsertBlock", "tbrS1", "drpS2", "drpMenu"}) {
        SCOPED_TRACE(inert);
        ASSERT_TRUE(viewerCommandOf(inert));
        EXPECT_FALSE(viewerCommandOf(inert)->hasHandler());
    }
}

TEST(DrawingReadout, NumbersAsThePatternPrintsThem)
{
    struct Case {
        double value;
        const char *text;
    };
    // Values are rounded to five decimals, then lose trailing zeros and a lone leading zero, while
    // the point always stays. So 3.1415926 gives "3.14159", 2.999999 rounds up to "3.", and
    // 0.000004 rounds to nothing but ".". A negative value that rounds to zero also loses its
    // minus sign.
    const Case cases[] = {
        {12, "12."},     {0.5, ".5"},         {3.1415926, "3.14159"}, {-2.25, "-2.25"},
        {0, "."},        {-0.5, "-.5"},       {2.999999, "3."},       {-0.000001, "."},
        {1234567.125, "1234567.125"},          {0.000004, "."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(drawingNumber(c.value), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(readoutText({12, 0.5}), QStringLiteral(" DWG:  12., .5"));
}

TEST(SaveFormats, TheSixFormatsInTheDialogsOrder)
{
    QStringList descriptions;
    for (const SaveFormat &f : saveFormats())
        descriptions << QString::fromUtf8(f.description);
    EXPECT_EQ(descriptions, QStringList({"AutoCAD R2004(*.dwg)", "AutoCAD R2000(*.dwg)", "AutoCAD R14(*.dwg)",
                                         "DWF 文件(*.dwf)", "DXF 文件(*.dxf)", "BMP 文件(*.bmp)"}));
    EXPECT_EQ(saveFormats()[0].code, 16);
    EXPECT_EQ(saveFormats()[1].code, 13);
    EXPECT_EQ(saveFormats()[2].code, 12);
}

TEST(SaveFormats, ANameGainsTheExtensionUnlessItEndsInIt)
{
    // Formats are picked by position, which holds only while the order checked in the test above
    // does.
    const SaveFormat &r2000 = saveFormats()[1];
    const SaveFormat &bmp = saveFormats()[5];
    EXPECT_EQ(withExtension("/d/plan", r2000), QStringLiteral("/d/plan.dwg"));
    EXPECT_EQ(withExtension("/d/PLAN.DWG", r2000), QStringLiteral("/d/PLAN.DWG"));
    // Only the chosen format's own extension counts, compared without regard to case. Another one
    // is kept as part of the name, so nothing is replaced.
    EXPECT_EQ(withExtension("/d/plan.dwg", bmp), QStringLiteral("/d/plan.dwg.bmp"));
    EXPECT_EQ(withExtension("/d/plan.Bmp", bmp), QStringLiteral("/d/plan.Bmp"));
    // The blank before the NUL must go as well: trimming first would stop at the NUL and leave
    // that blank behind. A NUL inside the name is dropped and the two halves join.
    EXPECT_EQ(cleanedName(QStringLiteral("  /d/plan ") + QChar(u'\0')), QStringLiteral("/d/plan"));
    EXPECT_EQ(cleanedName(QStringLiteral("/d/pl") + QChar(u'\0') + QStringLiteral("an")), QStringLiteral("/d/plan"));
}

class ViewerPlaceTest : public ::testing::Test {
protected:
    void put(const char *key, const QString &value) { store.save("Halvik", "Sketra", key, value); }
    QString stored(const char *key) const { return store.get("Halvik", "Sketra", key, "<none>"); }

    // Must stay declared before the store, whose initialiser asks it for a path. GoogleTest builds
    // a new fixture for each test, so no stored place carries over from one to the next.
    test::TestDir dir;
    settings::Store store{dir.path("registry")};
    const QSize screen{1600, 1000};
    // A third of the screen in whole pixels: 1600 / 3 = 533 and 1000 / 3 = 333.
    const QPoint defaultPlace{533, 333};
    const QSize designed{732, 493};  // 10980 × 7395 twips at 96 dots per inch
};

TEST_F(ViewerPlaceTest, WithoutAStoredPlaceAThirdOfTheScreenFromTheCornerAtTheDesignedSize)
{
    const ViewerPlace place = viewerPlace(store, screen, 96);
    EXPECT_FALSE(place.maximised);
    EXPECT_EQ(place.topLeft, defaultPlace);
    EXPECT_EQ(place.size, designed);
}

TEST_F(ViewerPlaceTest, AStoredPlaceNeedsBothEdgesAsNumbers)
{
    struct Case {
        const char *posb1;
        const char *posb2;
        bool stored;
    };
    // One unreadable or empty edge discards the other too, and the size falls back with the place.
    // Surrounding blanks are accepted, and zero is a real place, not a missing one.
    const Case cases[] = {
        {"1500", "3000", true}, {"1500", "", false}, {"", "3000", false},   {"left", "3000", false},
        {"1500", "1e", false},  {" 1500 ", "3000", true}, {"0", "0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.posb1) + "|" + c.posb2);
        // The store outlives each round of the loop, so both keys are written every time, even
        // when empty; otherwise the previous case's value would still be there.
        put("Posb1", c.posb1);
        put("Posb2", c.posb2);
        const ViewerPlace place = viewerPlace(store, screen, 96);
        EXPECT_FALSE(place.maximised);
        if (c.stored) {
            // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 1500 and 3000 give (100,
            // 200). The size is three quarters of the screen, and at that place it fits without
            // being moved.
            EXPECT_EQ(place.topLeft, QPoint(QString(c.posb1).trimmed().toInt() / 15, QString(c.posb2).toInt() / 15));
            EXPECT_EQ(place.size, QSize(1200, 750));
        } else {
            EXPECT_EQ(place.topLeft, defaultPlace);
            EXPECT_EQ(place.size, designed);
        }
    }
}

// The window closed at its first place (a third of the screen from the
// corner) opens again at three quarters of the screen: it stays on screen.
TEST_F(ViewerPlaceTest, AStoredPlaceIsMovedBackOntoTheScreen)
{
    struct Case {
        const char *posb1;
        const char *posb2;
        QPoint at;
    };
    // The first case is 7995 / 15 = 533 and 4995 / 15 = 333; with 1200 × 750 that would reach 1733
    // and 1083, so it moves back to 1600 - 1200 = 400 and 1000 - 750 = 250. The last one ends
    // exactly at the right edge and keeps its place.
    const Case cases[] = {
        {"7995", "4995", {400, 250}},
        {"-150", "-15", {0, 0}},
        {"6000", "1500", {400, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.posb1) + "|" + c.posb2);
        put("Posb1", c.posb1);
        put("Posb2", c.posb2);
        const ViewerPlace place = viewerPlace(store, screen, 96);
        EXPECT_EQ(place.topLeft, c.at);
        EXPECT_EQ(place.size, QSize(1200, 750));
    }
}

TEST(ViewerPlace, AFrameIsKeptOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    // 1600 - 1202 = 398 and 1000 - 790 = 210. QRect::right() and bottom() lie one pixel inside the
    // true edge, so arithmetic built on them would be off by one here.
    EXPECT_EQ(keptOnScreen(QRect(400, 250, 1202, 790), screen), QPoint(398, 210));
    EXPECT_EQ(keptOnScreen(QRect(10, 20, 300, 200), screen), QPoint(10, 20));
    EXPECT_EQ(keptOnScreen(QRect(-5, -5, 300, 200), screen), QPoint(0, 0));
    // A frame larger than the screen can't fit, so the top left corner wins over the far edges.
    EXPECT_EQ(keptOnScreen(QRect(100, 100, 2000, 1200), screen), QPoint(0, 0));
    // The screen's own origin counts: its bottom is 30 + 970 = 1000, which puts the top at 800.
    EXPECT_EQ(keptOnScreen(QRect(1500, 900, 200, 200), QRect(0, 30, 1600, 970)), QPoint(1400, 800));
}

TEST_F(ViewerPlaceTest, MaxbOneOpensMaximisedWhateverThePlace)
{
    put("Maxb", "1");
    put("Posb1", "1500");
    put("Posb2", "3000");
    EXPECT_TRUE(viewerPlace(store, screen, 96).maximised);
    // The stored edges stay as they were; Maxb alone turns the maximised state off.
    put("Maxb", "0");
    EXPECT_FALSE(viewerPlace(store, screen, 96).maximised);
}

TEST_F(ViewerPlaceTest, TheStoredPlaceIsInTwips)
{
    // Left, top, width and height are each multiplied by 15, so 700 pixels become 10500.
    storeViewerPlace(store, true, QRect(10, 20, 700, 500), 96);
    EXPECT_EQ(stored("Maxb"), "1");
    EXPECT_EQ(stored("Posb1"), "150");
    EXPECT_EQ(stored("Posb2"), "300");
    EXPECT_EQ(stored("Posb3"), "10500");
    EXPECT_EQ(stored("Posb4"), "7500");
    // A place off the screen is stored as it is, -4 × 15 = -60; moving it back is left to
    // viewerPlace when it reads the edges.
    storeViewerPlace(store, false, QRect(-4, 0, 10, 10), 96);
    EXPECT_EQ(stored("Maxb"), "0");
    EXPECT_EQ(stored("Posb1"), "-60");
}

} // namespace
} // namespace sketra
