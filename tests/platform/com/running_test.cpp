// SPDX-License-Identifier: MIT
// The table of running objects: found by class identifier or ProgID while
// registered, gone after revoking, the first registration of a class wins.

#include "platform/com/collection.h"
#include "platform/com/running.h"
#include "platform/registry/registry.h"

#include "comstatus.h"

#include <gtest/gtest.h>

namespace {

using sketra::test::statusOf;

// The two identifiers differ only in their last digit, so a lookup that compared less than the
// whole Guid would find kOther while kClass is registered.
constexpr com::Guid kClass = com::guid("{0c0a0f00-1111-4222-8333-944445555666}");
constexpr com::Guid kOther = com::guid("{0c0a0f00-1111-4222-8333-944445555667}");

TEST(RunningObjects, FoundWhileRegisteredAndGoneAfterRevoking)
{
    auto object = com::newCollection({"first"});
    // The tests share kClass and one table, so this holds only if each test takes its
    // registrations out again.
    EXPECT_EQ(statusOf([] { com::activeObject(kClass); }), com::MK_E_UNAVAILABLE);

    const com::RunningCookie cookie = com::registerActiveObject(object.get(), kClass);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(com::activeObject(kClass).get(), static_cast<com::IDispatch *>(object.get()));
    EXPECT_EQ(statusOf([] { com::activeObject(kOther); }), com::MK_E_UNAVAILABLE);

    // Revoking uses up the cookie: the second call finds nothing to remove and returns false.
    EXPECT_TRUE(com::revokeActiveObject(cookie));
    EXPECT_FALSE(com::revokeActiveObject(cookie));
    EXPECT_EQ(statusOf([] { com::activeObject(kClass); }), com::MK_E_UNAVAILABLE);
}

TEST(RunningObjects, TheTableHoldsItsObjectsAlive)
{
    com::RunningCookie cookie = 0;
    {
        auto object = com::newCollection({"kept"});
        cookie = com::registerActiveObject(object.get(), kClass);
    }
    // The local handle ended with the block above, so the table's own reference is what keeps the
    // collection readable here.
    EXPECT_EQ(com::texts(com::activeObject(kClass).as<com::ICollection>().get()), QStringList{"kept"});
    // Without this the object would stay registered and be found first by a later test that uses
    // kClass.
    com::revokeActiveObject(cookie);
}

TEST(RunningObjects, TheFirstRunningObjectOfAClassIsFound)
{
    auto first = com::newCollection({"1"});
    auto second = com::newCollection({"2"});
    {
        com::RunningRegistration a(first.get(), kClass);
        // Both registrations are held at once and end with the block, b before a. The lookup after
        // it fails only if both entries are gone.
        com::RunningRegistration b(second.get(), kClass);
        EXPECT_EQ(com::activeObject(kClass).get(), static_cast<com::IDispatch *>(first.get()));
    }
    EXPECT_EQ(statusOf([] { com::activeObject(kClass); }), com::MK_E_UNAVAILABLE);
}

TEST(RunningObjects, FoundByProgIdThroughTheClassesRoot)
{
    reg::Registry r;
    // The ProgID lookup goes through this key to the identifier, then to the running object.
    ASSERT_EQ(r.setString(reg::Root::ClassesRoot, "Sample.Running.1\\CLSID", {}, kClass.toString()), 0);
    auto object = com::newCollection();
    com::RunningRegistration running(object.get(), kClass);

    EXPECT_EQ(com::activeObject(QStringLiteral("Sample.Running.1")).get(), static_cast<com::IDispatch *>(object.get()));
    EXPECT_EQ(com::activeObject(kClass.toString()).get(), static_cast<com::IDispatch *>(object.get()));
    // An unknown ProgID gives a different status from a known class with nothing running, which is
    // MK_E_UNAVAILABLE.
    EXPECT_EQ(statusOf([] { com::activeObject(QStringLiteral("Sample.NotThere.1")); }), com::REGDB_E_CLASSNOTREG);
}

} // namespace
