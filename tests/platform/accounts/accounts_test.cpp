// SPDX-License-Identifier: MIT
// Accounts: the password and group databases as they are, and the
// administration that refuses by default.

#include "platform/accounts/accounts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Checks PosixDirectory against direct calls to the C library's password and group functions for
// the user running the tests, so that no account name but root is taken for granted.
// RefusingAdministration is given an account to create and one to update, and each call must
// return a filled optional.
QString nameOfEffectiveUser() { return QFile::decodeName(::getpwuid(::geteuid())->pw_name); }

TEST(PosixDirectory, UsersAsThePasswordDatabaseHasThem)
{
    const accounts::PosixDirectory d;
    EXPECT_EQ(d.effectiveUserName(), nameOfEffectiveUser());
    EXPECT_EQ(d.isSuperUser(), ::geteuid() == 0);
    EXPECT_TRUE(d.userExists("root"));
    EXPECT_TRUE(d.userExists(nameOfEffectiveUser()));
    EXPECT_FALSE(d.userExists("no-such-user-sketra"));
    EXPECT_FALSE(d.userExists(""));
}

TEST(PosixDirectory, GroupsIncludeThePrimaryGroup)
{
    const accounts::PosixDirectory d;
    const QString me = nameOfEffectiveUser();
    // A user's primary group is stored as a gid in the password entry and need not list that user
    // as a member, so it is looked up separately here.
    const QString primary = QFile::decodeName(::getgrgid(::getpwnam(QFile::encodeName(me).constData())->pw_gid)->gr_name);
    QStringList groups = d.groupsOf(me);
    EXPECT_TRUE(groups.contains(primary)) << groups.join(',').toStdString();
    EXPECT_EQ(groups.removeDuplicates(), 0);
    EXPECT_TRUE(d.groupsOf("no-such-user-sketra").isEmpty());
}

TEST(RefusingAdministration, MakesNoChange)
{
    accounts::RefusingAdministration a;
    const accounts::AccountData account{"checker", "x", false, ""};
    EXPECT_TRUE(a.create(account).has_value());
    EXPECT_TRUE(a.update(account).has_value());
    EXPECT_FALSE(a.isDisabled("root").has_value());
    EXPECT_TRUE(a.rolesOf("root").isEmpty());
}

} // namespace
