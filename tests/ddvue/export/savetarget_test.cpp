// SPDX-License-Identifier: MIT
// A save over a file of the user's, cut short by a kill at each step of
// the write: the file is the old one or the new one, whole, and the old
// content is never left under a hidden name beside it.

#include "ddvue/export/savetarget.h"

#include "platform/filenames/filenames.h"
#include "platform/wholefile/writesteps.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <csignal>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using sketra::test::contentOf;
using sketra::test::TestDir;

TEST(SaveTarget, ASaveOverAUsersFileKilledAtAnyStepNeverLeavesTheOldContentBesideIt)
{
    const QByteArray Old = "BMold picture";
    const QByteArray New(50000, 'n');
    struct Case {
        const char *what;
        bool unnamed; // where the file system has unnamed files
        wholefile::Step step;
    };
    const Case cases[] = {
        {"unnamed, filled", true, wholefile::Step::Filled},
        {"unnamed, named", true, wholefile::Step::Named},
        {"unnamed, replacing", true, wholefile::Step::Replacing},
        {"named, filled", false, wholefile::Step::Filled},
        {"named, replacing", false, wholefile::Step::Replacing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        // 保留.bmp in GBK bytes.
        const QByteArray folder = filenames::encodeName(dir.path());
        const QByteArray target = folder + "\xB1\xA3\xC1\xF4.bmp";
        sketra::test::writeBytes(target, Old, 0644);
        const pid_t child = ::fork();
        if (child == 0) {
            wholefile::setUnnamedAllowed(c.unnamed);
            wholefile::setStepHook([&c](wholefile::Step step) {
                if (step == c.step)
                    ::raise(SIGKILL);
            });
            ddvue::writeWhole(filenames::toText(target), New);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const QByteArray saved = contentOf(target);
        EXPECT_TRUE(saved == Old || saved == New);
        if (DIR *d = ::opendir(folder.constData())) {
            while (const dirent *e = ::readdir(d)) {
                const QByteArray name(e->d_name);
                if (name.startsWith('.') && name != "." && name != "..") {
                    EXPECT_NE(contentOf(folder + name), Old) << "the old content under " << name.constData();
                }
            }
            ::closedir(d);
        }
    }
}

} // namespace
