// SPDX-License-Identifier: MIT
// The control through its dispatch interface, as a host drives it.

#include "thumbnail/control/thumbnailctrl.h"
#include "thumbnail/control/thumbnailproppage.h"
#include "thumbnail/thumbnaillib.h"

#include "dwgfixture.h"
#include "testenv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
namespace fx = sketra::test::dwg;

// Drives the control the way an automation host does: objects come from the type library's class
// entries, and members are mostly reached by numeric id through Invoke. A failed invocation is
// rethrown as com::Error, so a test can check status, source and description in one catch. The
// last error is one store behind separate instances, and reading a value from it clears that
// value, so the order of the reads is part of what is tested. Casts to the concrete classes are
// used for state the tests do not ask for through dispatch.
com::ComPtr<com::IDispatch> newControl()
{
    const com::CoClassInfo *c = typeLib().findClass(QStringLiteral("THUMBNAIL.ThumbNailCtrl.1"));
    return c ? com::ComPtr<com::IDispatch>(c->create()) : nullptr;
}

// DISP_E_EXCEPTION has to be tested first: it is itself a failure code, so the general check would
// take it and lose the number, source and description held in excep.
com::Variant call(com::IDispatch *obj, com::DispId id, quint16 kind, std::vector<com::Variant> args = {})
{
    com::Variant result;
    com::ExcepInfo excep;
    const com::HRESULT h = obj->Invoke(id, kind, args, &result, &excep);
    if (h == com::DISP_E_EXCEPTION)
        throw com::Error(excep.status, excep.number, excep.source, excep.description);
    if (com::failed(h))
        throw com::Error::fromStatus(h);
    return result;
}

TEST(Control, PropertiesAndTheDefaultValue)
{
    auto ctl = newControl();
    ASSERT_TRUE(ctl);
    EXPECT_EQ(call(ctl.get(), 1, com::PropertyGet).toI4(), 0x00FFFFFF);
    EXPECT_FALSE(call(ctl.get(), 2, com::PropertyGet).toBool());
    EXPECT_FALSE(static_cast<CThumbNailCtrl *>(ctl.as<_DThumbNail>().get())->isModified());

    // The three low bytes differ, so a swapped or dropped colour channel would show in the value
    // read back.
    call(ctl.get(), 1, com::PropertyPut, {com::Variant(qint32(0x00123456))});
    EXPECT_EQ(call(ctl.get(), 1, com::PropertyGet).toI4(), 0x00123456);
    // Id 0 is the default member. The value put there is read back through id 2 as well, so both
    // ids must reach the same state.
    call(ctl.get(), 0, com::PropertyPut, {com::Variant(true)});
    EXPECT_TRUE(call(ctl.get(), 2, com::PropertyGet).toBool());
    EXPECT_TRUE(call(ctl.get(), 0, com::PropertyGet).toBool());
    EXPECT_TRUE(static_cast<CThumbNailCtrl *>(ctl.as<_DThumbNail>().get())->isModified());

    // Nothing is kept: a new control starts white and false again.
    auto fresh = newControl();
    EXPECT_EQ(call(fresh.get(), 1, com::PropertyGet).toI4(), 0x00FFFFFF);
    EXPECT_FALSE(call(fresh.get(), 0, com::PropertyGet).toBool());
}

TEST(Control, AboutBoxIsNotThere)
{
    auto ctl = newControl();
    try {
        // -552 is the standard dispatch id for AboutBox.
        call(ctl.get(), -552, com::Method);
        FAIL() << "AboutBox answered";
    } catch (const com::Error &e) {
        EXPECT_EQ(e.status, com::DISP_E_MEMBERNOTFOUND);
    }
}

TEST(Control, ErrorsReachTheClientAndTheSharedLastError)
{
    TestDir dir;
    auto first = newControl();
    auto second = newControl();
    const QString missing = dir.path("gone.dwg");
    try {
        call(first.get(), 4, com::Method, {missing, dir.path("o.bmp"), qint32(80), qint32(80), qint32(0)});
        FAIL() << "a missing input raises";
    } catch (const com::Error &e) {
        // The status is a signed 32-bit number with its top bit set, so it is cast before being
        // compared with the unsigned literal.
        EXPECT_EQ(quint32(e.status), 0x800493E0u);
        EXPECT_EQ(e.source, "读取图形信息(函数名称：GetThumbNail)");
        EXPECT_EQ(e.description, "无法读取文件,请检查文件是否存在!源文件名：" + missing);
    }
    // Any instance reads it, once.
    EXPECT_EQ(call(second.get(), 5, com::Method).toI4(), 300000);
    // The first read through the other instance has already cleared the code. The level is cleared
    // separately, so it still gives -1 once and then 0.
    EXPECT_EQ(call(first.get(), 5, com::Method).toI4(), 0);
    EXPECT_EQ(call(first.get(), 6, com::Method).toI4(), -1);
    EXPECT_EQ(call(second.get(), 6, com::Method).toI4(), 0);

    // A successful call records nothing.
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite()));
    EXPECT_TRUE(call(first.get(), 4, com::Method, {drawing, dir.path("o.bmp"), qint32(80), qint32(80), qint32(0)})
                    .toBool());
    // The code was 0 before the successful call, so anything else here could only have come from
    // that call.
    EXPECT_EQ(call(first.get(), 5, com::Method).toI4(), 0);
    EXPECT_EQ(static_cast<CThumbNailCtrl *>(first.as<_DThumbNail>().get())->currentInput(), drawing);
}

TEST(Control, GetFileIconByName)
{
    TestDir dir;
    auto ctl = newControl();
    const QString text = dir.write("a.txt", "x");
    std::vector<com::Variant> args{text, dir.path("icon.bmp"), qint32(0), qint32(0)};
    EXPECT_EQ(com::invoke(ctl.get(), "GetFileIcon", com::Method, args).toI4(), -1);
    EXPECT_TRUE(QFileInfo(dir.path("icon.bmp")).isFile());
}

TEST(Control, ThePropertyPageIsMadeByItsFactory)
{
    const com::CoClassInfo *c = typeLib().findClass(CThumbNailPropPage::clsid);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->progId, "THUMBNAIL.ThumbNailPropPage.1");
    com::ComPtr<com::IDispatch> page(c->create());
    ASSERT_TRUE(page);
    // The factory hands the page out as IDispatch; the same object must also answer for
    // IPropertyPage, which the cast below starts from.
    EXPECT_TRUE(page.as<IPropertyPage>());
    EXPECT_EQ(static_cast<CThumbNailPropPage *>(page.as<IPropertyPage>().get())->windowTitle(), "General");
}

} // namespace
