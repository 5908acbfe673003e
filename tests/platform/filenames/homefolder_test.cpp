// SPDX-License-Identifier: MIT
// The home folder by the bytes of HOME: a folder named in GBK is that
// folder, never its U+FFFD spelling.

#include "platform/filenames/homefolder.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace {

using filenames::encodeName;
using sketra::test::kGbkTest;
using sketra::test::TestDir;

// HOME as a case sets it, restored afterwards.
class HomeVariable {
public:
    HomeVariable() : m_saved(qgetenv("HOME")), m_was(qEnvironmentVariableIsSet("HOME")) {}
    ~HomeVariable()
    {
        if (m_was)
            qputenv("HOME", m_saved);
        else
            qunsetenv("HOME");
    }

private:
    QByteArray m_saved;
    bool m_was;
};

TEST(HomeFolder, IsHomeByItsBytes)
{
    TestDir dir;
    const QByteArray gbk = encodeName(dir.path()) + kGbkTest;
    const QByteArray passwordHome = [] {
        const passwd *pw = ::getpwuid(::geteuid());
        return QByteArray(pw && pw->pw_dir ? pw->pw_dir : "/");
    }();
    struct Case {
        const char *what;
        std::optional<QByteArray> home; // nothing: unset
        QByteArray folder;
    };
    const Case cases[] = {
        {"named in GBK", gbk, gbk},
        {"with a trailing slash", gbk + "//", gbk},
        {"the root", QByteArray("/"), "/"},
        {"empty", QByteArray(), passwordHome},
        {"unset", std::nullopt, passwordHome},
    };
    const HomeVariable restored;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.home)
            qputenv("HOME", *c.home);
        else
            qunsetenv("HOME");
        EXPECT_EQ(encodeName(filenames::homeFolder()), c.folder);
    }
    // What Qt makes of the GBK home is another folder.
    qputenv("HOME", gbk);
    EXPECT_NE(encodeName(QDir::homePath()), gbk);
}

} // namespace
