// SPDX-License-Identifier: MIT
// The desktop shell through GIO, against associations made in the test's own
// XDG folders. Nothing is ever started.

#include "platform/shell/desktop.h"

#include "platform/filenames/filenames.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Shell, FindsTheDefaultApplicationOfAFilesType)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    writeFile(data + "/applications/sketra-test-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Viewer\nExec=/bin/true %f\nMimeType=text/plain;\n");
    writeFile(config + "/mimeapps.list", "[Default Applications]\ntext/plain=sketra-test-viewer.desktop\n");

    TestDir dir;
    const QString text = dir.write("说明 1.txt", "plain words\n");
    EXPECT_EQ(shell::defaultApplicationId(text), "sketra-test-viewer.desktop");
    EXPECT_EQ(shell::defaultApplicationId(dir.path("missing.txt")), "");

    // A name that is not UTF-8 (说明.txt in GBK) is asked about by its bytes;
    // its U+FFFD spelling names no file.
    const QString gbk = dir.write(filenames::toText("\xCB\xB5\xC3\xF7.txt"), "plain words\n");
    EXPECT_EQ(shell::defaultApplicationId(gbk), "sketra-test-viewer.desktop");
}

TEST(Shell, NoChooserWithoutAScreen)
{
    TestDir dir;
    const QString file = dir.write("a.unknownext", "x");
    EXPECT_FALSE(shell::gioDesktop()->chooseApplication(file));
}

} // namespace
