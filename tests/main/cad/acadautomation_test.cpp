// SPDX-License-Identifier: MIT
// AutoCAD through automation, against the recording stand-in: which members
// are called, in which order, with which values.

#include "main/cad/acadautomation.h"

#include "platform/com/activation.h"
#include "platform/com/running.h"

#include "acadrecording.h"
#include "testenv.h"

#include <gtest/gtest.h>

namespace {

using sketra::test::AcadCallLog;
using sketra::test::TestDir;

// Calls the automation functions on a recording application and compares the log of member calls,
// with their order and argument types, to what is expected. SetUp registers releases 15 and 16, so
// creating either works while 17 yields nothing. Most tests create the application first and clear
// the log afterwards, which leaves just the calls of the function being tested. Log lines begin
// with a word for the instance, so exact comparisons take it from the first line and put it before
// each expected call.
class AcadAutomation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sketra::test::registerAcadReleases({"15", "16"})); }
    TestDir dir;
    // Built from dir's path, so dir must stay declared above it.
    AcadCallLog log{dir.path()};
};

TEST_F(AcadAutomation, RunningOrNewByClassName)
{
    EXPECT_FALSE(sketra::cad::runningAcad("AutoCAD.Application.16"));
    EXPECT_FALSE(sketra::cad::newAcad("AutoCAD.Application.17"));
    const auto app = sketra::cad::newAcad("AutoCAD.Application.16");
    ASSERT_TRUE(app);
    // Creating an application does not make it findable as running; this registration does, under
    // release 16 alone, so the lookup for 15 still finds nothing.
    com::RunningRegistration running(app.get(), com::classIdOf("AutoCAD.Application.16"));
    EXPECT_EQ(sketra::cad::runningAcad("AutoCAD.Application.16").get(), app.get());
    EXPECT_FALSE(sketra::cad::runningAcad("AutoCAD.Application.15"));
}

TEST_F(AcadAutomation, OpensTheDrawingWithSnapsOffAndSeveralDrawingsAllowed)
{
    const auto app = sketra::cad::newAcad("AutoCAD.Application.16");
    ASSERT_TRUE(app);
    log.clear();
    sketra::cad::openByAutomation(app.get(), "/d/图纸/a.dwg");
    // With an empty log value(0) is an empty string, so the comparison below fails instead of
    // reading out of range.
    const QString instance = log.calls().value(0).section(' ', 0, 0);
    // Both variables are set before the drawing is opened, and the window is made visible last.
    // FullName is read in between to see whether the active drawing is already the wanted one.
    EXPECT_EQ(log.calls(), (QStringList{
                               instance + " Application.ActiveDocument",
                               instance + " Document.SetVariable BSTR:OSMODE I2:0",
                               instance + " Document.SetVariable BSTR:SDI I2:0",
                               instance + " Document.FullName",
                               instance + " Application.Documents",
                               instance + " Documents.Open BSTR:/d/图纸/a.dwg",
                               instance + " Application.Visible= BOOL:-1",
                           }));
}

TEST_F(AcadAutomation, TheActiveDrawingIsNotOpenedAgainButOneDifferingInCaseIs)
{
    const auto app = sketra::cad::newAcad("AutoCAD.Application.16");
    ASSERT_TRUE(app);
    // Makes A.dwg the active drawing, so the second call has something to match.
    sketra::cad::openByAutomation(app.get(), "/d/A.dwg");
    log.clear();
    sketra::cad::openByAutomation(app.get(), "/d/A.dwg");
    EXPECT_FALSE(log.calls().join('\n').contains("Documents.Open"));
    // Paths are compared with case, as a.dwg and A.dwg can be two files.
    sketra::cad::openByAutomation(app.get(), "/d/a.dwg");
    EXPECT_TRUE(log.calls().join('\n').contains("Documents.Open BSTR:/d/a.dwg"));
}

TEST_F(AcadAutomation, WithoutAnActiveDrawingTheDrawingIsStillOpened)
{
    const auto app = sketra::cad::newAcad("AutoCAD.Application.16");
    ASSERT_TRUE(app);
    // A new application starts with an active drawing; closing it leaves ActiveDocument with
    // nothing to give.
    com::invoke(com::invoke(app.get(), "ActiveDocument", com::PropertyGet).object().get(), "Close", com::Method);
    log.clear();
    sketra::cad::openByAutomation(app.get(), "/d/a.dwg");
    const QString instance = log.calls().value(0).section(' ', 0, 0);
    // SetVariable and FullName belong to a document, so without one they drop out and the rest
    // keeps its order.
    EXPECT_EQ(log.calls(), (QStringList{
                               instance + " Application.ActiveDocument",
                               instance + " Application.Documents",
                               instance + " Documents.Open BSTR:/d/a.dwg",
                               instance + " Application.Visible= BOOL:-1",
                           }));
}

TEST_F(AcadAutomation, APieceRefusedAsABlockNameAndAnEmptyPieceAreStillInserted)
{
    // The whole sequence for "a,b" is in openinautocad_test.cpp.
    const auto app = sketra::cad::newAcad("AutoCAD.Application.15");
    ASSERT_TRUE(app);
    log.clear();
    // The comma splits this into "/d/b.dwg" and an empty piece.
    sketra::cad::insertBlocks(app.get(), "/d/b.dwg,");
    const QStringList calls = log.calls();
    const QString i = calls.value(0).section(' ', 0, 0);
    const QString point = "[R8:0 R8:0 R8:0]";
    // The path is tried as a block name first; indexOf gives -1 if that call is absent, which the
    // assertion stops before the offset is used.
    const qsizetype refused = calls.indexOf(i + " Blocks.Add " + point + " BSTR:/d/b.dwg");
    ASSERT_GE(refused, 0);
    // One other call lies between the refusal and the insertion, at scale 1 and rotation 0.
    EXPECT_EQ(calls.value(refused + 2), i + " ModelSpace.InsertBlock " + point + " BSTR:/d/b.dwg R8:1 R8:1 R8:1 I2:0");
    EXPECT_TRUE(calls.contains(i + " ModelSpace.InsertBlock " + point + " BSTR: R8:1 R8:1 R8:1 I2:0"));
    EXPECT_EQ(calls.last(), i + " Application.ZoomAll");
}

TEST_F(AcadAutomation, NoApplicationIsNoFailure)
{
    // A null application makes both functions return without a single call.
    sketra::cad::openByAutomation(nullptr, "/d/a.dwg");
    sketra::cad::insertBlocks(nullptr, "a,b");
    EXPECT_TRUE(log.calls().isEmpty());
}

} // namespace
