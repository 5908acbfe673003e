// SPDX-License-Identifier: MIT
// A class whose object cannot be made: the caller of its factory reads the
// failure's own status, and the failure's words reach the standard error.

#include "platform/com/server.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

// Covers class factories whose create function throws. Each case builds a small type library
// around one of the throwing functions, gets its factory through getClassObject and asks it for an
// object. The exception must not leave CreateInstance: it comes back as a status, and its words go
// to the standard error.
constexpr com::Guid SampleClass = com::guid("{5f0c9a62-2d1e-4c3b-9a77-0e1d2c3b4a59}");

com::IDispatch *refusedByAnAutomationError()
{
    throw com::Error::basic(53, QStringLiteral("找不到 skbk.bmp"), QStringLiteral("Sample"));
}
com::IDispatch *refusedByAnotherError() { throw std::runtime_error("the Sample control needs a QApplication"); }
com::IDispatch *outOfMemory() { throw std::bad_alloc(); }
// An int has no std::exception base and no text, so it can be caught only by a handler for
// everything.
com::IDispatch *refusedByANonStandardError() { throw 42; }

TEST(ClassFactory, AnObjectThatCannotBeMadeGivesItsStatusAndLeavesItsReason)
{
    struct Case {
        com::IDispatch *(*create)();
        com::HRESULT status;
        std::string words;
    };
    const Case cases[] = {
        {refusedByAnAutomationError, com::fromBasicError(53), "Sample: 找不到 skbk.bmp"},
        {refusedByAnotherError, com::E_FAIL, "the Sample control needs a QApplication"},
        {outOfMemory, com::E_OUTOFMEMORY, "std::bad_alloc"},
        {refusedByANonStandardError, com::E_FAIL, "an exception of unknown kind"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        com::TypeLibInfo lib;
        lib.name = QStringLiteral("SampleLib");
        com::CoClassInfo sample;
        sample.name = QStringLiteral("Sample");
        sample.clsid = SampleClass;
        sample.defaultInterface = nullptr;
        sample.create = c.create;
        lib.classes.push_back(sample);

        void *out = nullptr;
        ASSERT_EQ(com::server::getClassObject(lib, SampleClass, com::IID_IClassFactory, &out), com::S_OK);
        // adopt takes over the reference that getClassObject handed out, without counting another.
        const auto factory = com::ComPtr<com::IClassFactory>::adopt(static_cast<com::IClassFactory *>(out));
        // Starts as a non-null pointer, so that the check for nullptr below shows that the failed
        // call cleared it.
        void *object = &out;
        testing::internal::CaptureStderr();
        const com::HRESULT status = factory->CreateInstance(nullptr, com::IID_IDispatch, &object);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(object, nullptr);
        // rfind from position 0 can match only at the start, which makes it a test for the prefix.
        EXPECT_EQ(written.rfind("Sample could not be made: ", 0), 0u) << written;
        EXPECT_NE(written.find(c.words), std::string::npos) << written;
    }
}

} // namespace
