// SPDX-License-Identifier: MIT
// Making the drawing viewer control for the viewer window and the batch
// conversion: the control, or the reason there is none, in the user's words.

#include "main/dialogs/viewercontrol.h"

#include "platform/com/error.h"
#include "recordingviewer.h"

#include <gtest/gtest.h>

namespace sketra {
namespace {

TEST(MakeViewerControl, GivesTheControlOrWhyThereIsNone)
{
    const com::ComPtr<test::RecordingViewer> recorder = com::make<test::RecordingViewer>();
    struct Case {
        const char *what;
        std::function<ViewerControl()> make;
        bool made;
        QString error;
    };
    const Case cases[] = {
        {"made", [&] { return ViewerControl(com::ComPtr<com::IDispatch>(recorder)); }, true, ""},
        {"the maker's automation error",
         []() -> ViewerControl {
             throw com::Error::fromStatus(com::HRESULT(0x80040154), "DDVueLib.DDVue", "没有注册的类");
         },
         false, "没有注册的类"},
        {"nothing made", [] { return ViewerControl(); }, false, "无法创建看图控件"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const NewViewerControl made = makeViewerControl(c.make);
        EXPECT_EQ(!made.control.isNull(), c.made);
        EXPECT_EQ(made.control.dispatch(), c.made ? static_cast<com::IDispatch *>(recorder.get()) : nullptr);
        EXPECT_EQ(made.error, c.error);
    }
}

} // namespace
} // namespace sketra
