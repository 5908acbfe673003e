// SPDX-License-Identifier: MIT
// file: URLs that keep a name's bytes, there and back, through what Qt does
// to a URL on the way (resolving a relative reference, copying as text).

#include "platform/filenames/fileurl.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"

#include <gtest/gtest.h>

namespace {

using filenames::fileUrl;
using filenames::nameOfUrl;
using sketra::test::kGbkProgram;

TEST(FileUrl, KeepsEveryByteThereAndBack)
{
    const QString gbk = filenames::toText("/opt/" + kGbkProgram + "/help/");
    const QString names[] = {gbk + "index.html", "/a b/#1?%.html", "/图纸/总图.dwg", "/"};
    for (const QString &name : names) {
        SCOPED_TRACE(filenames::encodeName(name).toStdString());
        const QUrl url = fileUrl(name);
        ASSERT_TRUE(url.isValid());
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(nameOfUrl(url), name);
        EXPECT_EQ(nameOfUrl(QUrl::fromEncoded(url.toEncoded())), name);
    }
    EXPECT_EQ(fileUrl(gbk + "index.html").toEncoded(), "file:///opt/%B3%CC%D0%F2/help/index.html");
    // A page's picture, by its reference from the page.
    EXPECT_EQ(nameOfUrl(fileUrl(gbk + "index.html").resolved(QUrl("pictures/a.png"))), gbk + "pictures/a.png");
}

TEST(FileUrl, OnlyALocalFileHasOne)
{
    EXPECT_FALSE(fileUrl(u"relative.html").isValid());
    EXPECT_FALSE(fileUrl(u"").isValid());
    EXPECT_FALSE(fileUrl(QString(QChar(0))).isValid());
    EXPECT_EQ(nameOfUrl(QUrl("https://example.com/a.html")), "");
    EXPECT_EQ(nameOfUrl(QUrl("file://server/share/a.html")), "");
    EXPECT_EQ(nameOfUrl(QUrl()), "");
}

} // namespace
