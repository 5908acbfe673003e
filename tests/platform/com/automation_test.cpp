// SPDX-License-Identifier: MIT
// Automation as a client drives an outside application: the object created
// from its class name, found again in the table of running objects, and
// called by member names looked up at run time. The application is the
// test-only AutoCAD stand-in, which writes down every call it receives.

#include "platform/com/activation.h"
#include "platform/com/collection.h"
#include "platform/com/running.h"

#include "acadrecording.h"
#include "testenv.h"

#include "comstatus.h"

#include <gtest/gtest.h>

namespace {

using sketra::test::statusOf;

using com::Variant;
using sketra::test::AcadCallLog;
using sketra::test::TestDir;

com::ComPtr<com::IDispatch> property(com::IDispatch *obj, const QString &name)
{
    return com::invoke(obj, name, com::PropertyGet).object();
}

TEST(Automation, CreatedByClassNameFoundWhileRunningAndCalledByMemberNames)
{
    ASSERT_TRUE(sketra::test::registerAcadReleases({"16"}));
    TestDir dir;
    AcadCallLog log(dir.path());

    // Two different failures: release 15 is not registered at all, while release 16 is registered
    // but has no running object yet.
    EXPECT_EQ(statusOf([] { com::createObject(QStringLiteral("AutoCAD.Application.15")); }), com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(statusOf([] { com::activeObject(QStringLiteral("AutoCAD.Application.16")); }), com::MK_E_UNAVAILABLE);

    const com::ComPtr<com::IDispatch> app = com::createObject(QStringLiteral("AutoCAD.Application.16"));
    // Enters app in the running table under its class id; it has to come before activeObject,
    // which must then return the same pointer.
    com::RunningRegistration running(app.get(), com::classIdOf(QStringLiteral("AutoCAD.Application.16")));
    const com::ComPtr<com::IDispatch> found = com::activeObject(QStringLiteral("AutoCAD.Application.16"));
    EXPECT_EQ(found.get(), app.get());

    auto doc = property(found.get(), "ActiveDocument");
    com::invoke(doc.get(), "SetVariable", com::Method, {"OSMODE", qint16(0)});
    EXPECT_EQ(com::invoke(doc.get(), "fullname", com::PropertyGet).toText(), ""); // names without regard to case
    // Opening makes the new drawing the active one, so ActiveDocument is read again below instead
    // of using doc, whose FullName was empty.
    com::invoke(property(found.get(), "Documents").get(), "Open", com::Method, {"/d/图 1.dwg"});
    EXPECT_EQ(com::invoke(property(found.get(), "ActiveDocument").get(), "FullName", com::PropertyGet).toText(),
              "/d/图 1.dwg");
    com::invoke(found.get(), "Visible", com::PropertyPut, {true});
    auto point = com::newCollection();
    for (int i = 0; i < 3; ++i)
        point->Add(0.0);
    // This call reaches the application and is refused there, so it still appears in the log.
    EXPECT_EQ(statusOf([&] {
                  com::invoke(property(doc.get(), "Blocks").get(), "Add", com::Method,
                              {Variant(com::ComPtr<com::IDispatch>(point.get())), "/d/a.dwg"});
              }),
              com::E_INVALIDARG); // a path is no block name
    com::invoke(found.get(), "ZoomAll", com::Method);
    // An unknown name fails at the lookup, before any call is made, so Regen has no line in the
    // log.
    EXPECT_EQ(statusOf([&] { com::invoke(found.get(), "Regen", com::Method); }), com::DISP_E_UNKNOWNNAME);

    EXPECT_EQ(log.calls(), (QStringList{
                               "16#1 Application.ActiveDocument",
                               "16#1 Document.SetVariable BSTR:OSMODE I2:0",
                               "16#1 Document.FullName",
                               "16#1 Application.Documents",
                               "16#1 Documents.Open BSTR:/d/图 1.dwg",
                               "16#1 Application.ActiveDocument",
                               "16#1 Document.FullName",
                               "16#1 Application.Visible= BOOL:-1",
                               "16#1 Document.Blocks",
                               "16#1 Blocks.Add [R8:0 R8:0 R8:0] BSTR:/d/a.dwg",
                               "16#1 Application.ZoomAll",
                           }));
}

} // namespace
