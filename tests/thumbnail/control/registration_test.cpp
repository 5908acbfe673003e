// SPDX-License-Identifier: MIT
// libthumbnail.so as the program and a shell meet it: registered with
// regsvr, created by ProgID, called from comcall.

#include "thumbnail/thumbnaillib.h"

#include "dwgfixture.h"
#include "pictures.h"
#include "rawnames.h"
#include "testenv.h"
#include "toolrun.h"

#include "platform/com/activation.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using sketra::test::TestDir;
namespace fx = sketra::test::dwg;
namespace pic = sketra::test::pictures;
using sketra::test::contentOf;
using sketra::test::decoyOf;
using sketra::test::inBash;
using sketra::test::kGbkTest;
using sketra::test::shellWord;
using sketra::test::ShellRun;
using sketra::test::writeBytes;

using sketra::test::tool;
using sketra::test::ToolRun;

// The tests compare registry values with this text, so it must be spelled just as regsvr registers
// it; the canonical path is passed to regsvr and used in the comparisons alike.
QString library() { return sketra::test::libraryPath("libthumbnail.so"); }

const QString progId = QStringLiteral("THUMBNAIL.ThumbNailCtrl.1");

class Registration : public ::testing::Test {
protected:
    // Each test starts unregistered, whatever ran before it. The exit code is ignored because
    // there may be nothing to remove.
    void SetUp() override { tool("regsvr", {"/u", "/s", library()}); }
    // This runs even when an ASSERT ends the test early, so a registration does not leak into the
    // next test.
    void TearDown() override { tool("regsvr", {"/u", "/s", library()}); }
};

TEST_F(Registration, RegistersTheControlAndItsPage)
{
    // Before registration the ProgID leads to no class, so comcall must fail. This also shows that
    // the success of later calls comes from regsvr.
    EXPECT_EQ(tool("comcall", {progId, "GetLastErrorCode"}).code, 1);
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    reg::Registry r;
    const auto root = reg::Root::ClassesRoot;
    // The control and its property page are separate classes served by the same library file.
    for (const char *clsid : {"{ac86501a-1b25-4471-8a50-dbcdddd67a35}", "{95bbb9ab-b004-4bf2-97e6-a08d9b2d9d32}"}) {
        SCOPED_TRACE(clsid);
        EXPECT_EQ(r.string(root, QStringLiteral("CLSID\\%1\\InprocServer32").arg(clsid), ""), library());
    }
    EXPECT_TRUE(r.keyExists(root, "CLSID\\{ac86501a-1b25-4471-8a50-dbcdddd67a35}\\Control"));
    // The ProgID leads to the class id, and the class id to the library path checked above;
    // creating the control by name needs both steps.
    EXPECT_EQ(r.string(root, progId + "\\CLSID", ""), "{ac86501a-1b25-4471-8a50-dbcdddd67a35}");
    EXPECT_EQ(r.string(root, "THUMBNAIL.ThumbNailPropPage.1\\CLSID", ""), "{95bbb9ab-b004-4bf2-97e6-a08d9b2d9d32}");
    EXPECT_TRUE(r.keyExists(root, "TypeLib\\{06b9ef26-6294-4241-9bb6-7bb0a1df2c4a}\\1.0"));
    EXPECT_TRUE(r.keyExists(root, "Interface\\{257242df-db53-43d5-b00f-6ab300061b22}"));
    EXPECT_TRUE(r.keyExists(root, "Interface\\{1659b437-c2f0-4011-856b-61afcd4589ec}"));

    ASSERT_EQ(tool("regsvr", {"/u", "/s", library()}).code, 0);
    // The same Registry object is read before and after regsvr ran in another process, so it has
    // to see changes made outside this process.
    EXPECT_FALSE(r.keyExists(root, "CLSID\\{ac86501a-1b25-4471-8a50-dbcdddd67a35}"));
    EXPECT_FALSE(r.keyExists(root, "TypeLib\\{06b9ef26-6294-4241-9bb6-7bb0a1df2c4a}"));
}

// What a container reads of the control, and its page, from the registry.
TEST_F(Registration, WritesWhatContainersReadOfTheControl)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    reg::Registry r;
    const auto root = reg::Root::ClassesRoot;
    const QString control = QStringLiteral("CLSID\\{ac86501a-1b25-4471-8a50-dbcdddd67a35}");
    const QString page = QStringLiteral("CLSID\\{95bbb9ab-b004-4bf2-97e6-a08d9b2d9d32}");
    const QString scripting = QStringLiteral("{7dd95801-9882-11cf-9fa9-00aa006c42c4}");
    const QString initializing = QStringLiteral("{7dd95802-9882-11cf-9fa9-00aa006c42c4}");
    EXPECT_EQ(r.string(root, control, ""), "ThumbNail Control");
    EXPECT_EQ(r.string(root, progId, ""), "ThumbNail Control");
    EXPECT_EQ(r.string(root, page, ""), "ThumbNail Property Page");
    EXPECT_EQ(r.string(root, "THUMBNAIL.ThumbNailPropPage.1", ""), "ThumbNail Property Page");
    EXPECT_EQ(r.string(root, control + "\\MiscStatus", ""), "131473");
    // The value is the library path, a comma and the bitmap's number; the number has to agree with
    // the resource that is opened further down.
    EXPECT_EQ(r.string(root, control + "\\ToolboxBitmap32", ""), library() + ", 1");
    // Only the control may carry the two categories. The page is checked for their absence, so
    // registering both classes with one shared list would fail here.
    for (const QString &category : {scripting, initializing}) {
        EXPECT_TRUE(r.keyExists(root, control + "\\Implemented Categories\\" + category));
        EXPECT_FALSE(r.keyExists(root, page + "\\Implemented Categories\\" + category));
    }
    EXPECT_EQ(r.string(root, "Component Categories\\" + scripting, "409"), "Controls safely scriptable!");
    EXPECT_EQ(r.string(root, "Component Categories\\" + initializing, "409"),
              "Controls safely initializable from persistent data!");
    EXPECT_FALSE(r.keyExists(root, page + "\\MiscStatus"));

    // The picture the toolbox entry names is the library's bitmap 1.
    com::loadLibrary(library());
    // The path names a Qt resource inside the library, so loadLibrary has to come first; a missing
    // resource would give a null image and a size of 0 by 0.
    EXPECT_EQ(QImage(QStringLiteral(":/thumbnail/bitmap/1")).size(), QSize(16, 15));

    ASSERT_EQ(tool("regsvr", {"/u", "/s", library()}).code, 0);
    // Checking a nested key shows that unregistering removes the subkeys too, not just the values
    // of the class key.
    EXPECT_FALSE(r.keyExists(root, control + "\\Implemented Categories"));
}

// The type library carries each enumeration's help strings, as clients
// see them beside the names.
TEST_F(Registration, TheEnumerationsHelpStringsAreInTheTypeLibrary)
{
    const com::TypeLibInfo *lib = com::loadLibrary(library()).typeLib();
    ASSERT_TRUE(lib);
    QStringList names;
    for (const com::EnumInfo &e : lib->enums)
        names << e.name;
    // The order counts as well as the names: further down, ERRORCODE is taken as the last entry.
    EXPECT_EQ(names, (QStringList{"PICINFORMATENUM", "PICOUTFORMATENUM", "ICONSIZEENUM", "ERRORLEVEL", "ERRORCODE"}));
    // Looks up an item by enumeration and name. The text "(none)" tells an item that does not
    // exist from one whose help string is empty.
    auto help = [&](const QString &enumeration, const QString &item) {
        for (const com::EnumInfo &e : lib->enums)
            for (const com::EnumValue &v : e.values)
                if (e.name == enumeration && v.name == item)
                    return v.helpString;
        return QStringLiteral("(none)");
    };
    // The text is matched letter by letter, "Fromat" included, so changing the spelling here alone
    // makes the test fail.
    EXPECT_EQ(help("PICOUTFORMATENUM", "PNG"), "压缩图像格式 Fromat");
    EXPECT_EQ(help("PICINFORMATENUM", "RASFORMAT"), "SUN 光栅文件图像");
    EXPECT_EQ(help("ICONSIZEENUM", "SmallIcon"), "小图标");
    EXPECT_EQ(help("ERRORCODE", "THUMBNAIL_NOFILE_0"), "文件不存在");
    // ERRORCODE stands last in the list of names checked above, which is why back() picks it.
    const com::EnumInfo &codes = lib->enums.back();
    EXPECT_EQ(codes.helpString, "Track Error Code");
    EXPECT_EQ(codes.guid, com::guid("{0E4FEBAB-63C8-4B55-9E8A-318EF221BF42}"));
}

TEST_F(Registration, ThumbnailsFromAShell)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    TestDir dir;
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite(40, 30)));

    const ToolRun made = tool("comcall", {progId, "GetThumbNail", drawing, dir.path("out/a.bmp"), "80", "80", "0"});
    // comcall prints a true result as -1, the COM form of a Boolean. The folder "out" is not made
    // by the test, so the call has to create it.
    EXPECT_EQ(made.out, "-1\n") << made.err.toStdString();
    EXPECT_EQ(pic::readBmp(dir.path("out/a.bmp")).size(), QSize(80, 80));

    const ToolRun jpeg = tool("comcall", {progId, "GetThumbNail", drawing, dir.path("out/a.jpg"), "80", "80", "3"});
    EXPECT_EQ(jpeg.out, "-1\n");
    EXPECT_TRUE(sketra::test::readAll(dir.path("out/a.jpg")).startsWith("\xFF\xD8\xFF"));

    const QString missing = dir.path("missing.dwg");
    const ToolRun gone = tool("comcall", {progId, "GetThumbNail", missing, dir.path("out/m.bmp"), "80", "80", "0"});
    EXPECT_EQ(gone.code, 1);
    // The line on the error stream carries the status, the source with the method's name, and the
    // description ending in the path, in that order.
    EXPECT_TRUE(gone.err.contains("error 0x800493E0 读取图形信息(函数名称：GetThumbNail): "
                                  "无法读取文件,请检查文件是否存在!源文件名："
                                  + missing + "\n"))
        << gone.err.toStdString();

    // Properties and calls in one run, on one control.
    const ToolRun props = tool("comcall", {progId, "clrGroundColor=", "255", ";", "clrGroundColor", ";",
                                           "bDwgBlackGround"});
    // The assignment prints nothing, so there are two lines: 255 read back from clrGroundColor,
    // then 0 for bDwgBlackGround. Getting 255 back shows that the value was still there for the
    // next call.
    EXPECT_EQ(props.out, "255\n0\n");

    // AboutBox is among the methods that --dump lists, yet calling it through comcall is expected
    // to end with exit code 1.
    EXPECT_EQ(tool("comcall", {progId, "AboutBox"}).code, 1);
}

// From the shell, names that are not UTF-8 reach the control as their
// bytes, both ways: the GBK-named drawing is read and the GBK-named output
// written, never the decoys named with the U+FFFD spelling of those bytes.
TEST_F(Registration, GbkNamesFromTheShellReachTheNamedFilesNeverTheDecoys)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    auto solid = [](QRgb colour) {
        QImage image(40, 30, QImage::Format_Indexed8);
        image.setColorTable({colour});
        image.fill(0);
        return image;
    };
    writeBytes(folder + kGbkTest + ".dwg", fx::withPreview(solid(qRgb(255, 0, 0))));
    writeBytes(folder + decoyOf(kGbkTest) + ".dwg", fx::withPreview(solid(qRgb(0, 0, 255))));
    writeBytes(folder + kGbkTest + ".txt", "notes\n");
    // Here the decoy folder and the decoy output both exist, so a write under the wrong spelling
    // could succeed. The check of the decoy's content below is what would catch it.
    ASSERT_EQ(::mkdir((folder + decoyOf(kGbkTest)).constData(), 0755), 0);
    writeBytes(folder + decoyOf(kGbkTest + "/" + kGbkTest + ".bmp"), "the decoy's own");
    // Program and ProgID are quoted once as shell words, and each call adds its own arguments to a
    // copy of this line.
    const QByteArray comcall = shellWord(QFile::encodeName(sketra::test::binDir() + "comcall")) + ' '
                             + shellWord(progId.toUtf8());
    // The line goes to bash as bytes instead of through tool(), whose arguments are QString, so
    // the GBK names reach comcall's command line unchanged.
    auto call = [&](const std::vector<QByteArray> &args) {
        QByteArray line = comcall;
        for (const QByteArray &a : args)
            line += ' ' + shellWord(a);
        return inBash(line);
    };

    // Only the decoy spelling of this folder exists so far; the control must make the GBK one
    // itself.
    const QByteArray out = folder + kGbkTest + "/" + kGbkTest + ".bmp";
    const ShellRun made = call({"GetThumbNail", folder + kGbkTest + ".dwg", out, "80", "80", "0"});
    EXPECT_EQ(made.out, "-1\n") << made.err.toStdString();
    const QImage image = QImage::fromData(contentOf(out), "BMP");
    ASSERT_EQ(image.size(), QSize(80, 80));
    // BMP keeps colours exactly, so the pixel is compared without a tolerance.
    EXPECT_EQ(image.pixel(40, 40), qRgb(255, 0, 0));
    EXPECT_EQ(contentOf(folder + decoyOf(kGbkTest + "/" + kGbkTest + ".bmp")), "the decoy's own");

    const QByteArray icon = folder + kGbkTest + ".icon.bmp";
    // After the input and output come the output format and the icon size; these two are expected
    // to give a BMP of 32 by 32.
    const ShellRun drawn = call({"GetFileIcon", folder + kGbkTest + ".txt", icon, "0", "0"});
    EXPECT_EQ(drawn.out, "-1\n") << drawn.err.toStdString();
    EXPECT_EQ(QImage::fromData(contentOf(icon), "BMP").size(), QSize(32, 32));

    // A GBK name that is missing is missing, though its decoy is there; the
    // error names it by its bytes.
    writeBytes(folder + decoyOf(kGbkTest) + ".cdr", "decoy");
    const ShellRun missing = call({"GetThumbNail", folder + kGbkTest + ".cdr", folder + "m.bmp", "80", "80", "0"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("error 0x800493E0")) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains(folder + kGbkTest + ".cdr")) << missing.err.toStdString();
}

// The picture converter and the libraries it links come with the first
// picture that needs them, not with the control: the dynamic loader's own
// report (LD_DEBUG=files) of comcall runs says what was loaded.
TEST_F(Registration, ThePictureConverterIsLoadedByTheFirstPictureThatNeedsIt)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    TestDir dir;
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite(40, 30)));
    const QString bitmap = dir.write("b.bmp", pic::encode(pic::quartered(40, 30), "BMP"));
    // Makes one thumbnail in a fresh comcall process and returns its error stream, where the
    // loader writes its report. LD_DEBUG is read when a process starts, so setting it here affects
    // the child and not the running test; it is removed at once so that later tools stay quiet.
    auto loads = [&](const QString &in, const QString &out, const char *format) {
        qputenv("LD_DEBUG", "files");
        const ToolRun r = tool("comcall", {progId, "GetThumbNail", in, out, "80", "80", format});
        qunsetenv("LD_DEBUG");
        EXPECT_EQ(r.out, "-1\n") << r.err.right(2000).toStdString();
        return r.err;
    };
    // The converter is expected in the same folder as the library.
    const QString module = QFileInfo(library()).path() + "/libthumbnail_magick.so";
    const QString drawingOnly = loads(drawing, dir.path("a.bmp"), "0");
    // Without a loader report the two checks for absence below would pass while proving nothing,
    // so the report must first be seen to name the library itself.
    ASSERT_TRUE(drawingOnly.contains(library())) << "no report of the loader";
    EXPECT_FALSE(drawingOnly.contains("libMagickCore")) << drawingOnly.left(3000).toStdString();
    EXPECT_FALSE(drawingOnly.contains(module));
    const QString picture = loads(bitmap, dir.path("b.bmp.out"), "0");
    // The loader words a library opened at run time differently from one needed by linking.
    // Matching this wording shows that the module was opened on demand and is not a linked
    // dependency.
    EXPECT_TRUE(picture.contains(QStringLiteral("file=%1 [0];  dynamically loaded by").arg(module)));
    EXPECT_TRUE(picture.contains("libMagickCore"));
    EXPECT_EQ(pic::readBmp(dir.path("b.bmp.out")).pixel(25, 30), qRgb(255, 0, 0));
    // The same drawing needed no converter for format 0, so here it is the output format that
    // brings the module in.
    EXPECT_TRUE(loads(drawing, dir.path("a.png"), "6").contains(module)) << "other outputs are the converter's";
}

TEST_F(Registration, DumpListsTheDispatchIdentifiers)
{
    // The library is given by its path, so this test works without registering it first.
    const ToolRun r = tool("comcall", {"--dump", library()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The whole list is compared in order, so adding, removing or renumbering a member fails here.
    // The get and put of a property share one identifier. Identifiers are printed as unsigned
    // 32-bit values: AboutBox's 0xfffffdd8 is 0x228 below 2^32, which is -552 as a signed number.
    EXPECT_EQ(lines, (QStringList{
                         "_DThumbNail -1 0x00000000 get _bDwgBlackGround",
                         "_DThumbNail -1 0x00000000 put _bDwgBlackGround",
                         "_DThumbNail -1 0x00000001 get clrGroundColor",
                         "_DThumbNail -1 0x00000001 put clrGroundColor",
                         "_DThumbNail -1 0x00000002 get bDwgBlackGround",
                         "_DThumbNail -1 0x00000002 put bDwgBlackGround",
                         "_DThumbNail -1 0x00000003 method GetFileIcon",
                         "_DThumbNail -1 0x00000004 method GetThumbNail",
                         "_DThumbNail -1 0x00000005 method GetLastErrorCode",
                         "_DThumbNail -1 0x00000006 method GetLastErrorLevel",
                         "_DThumbNail -1 0xfffffdd8 method AboutBox",
                     }));
}

} // namespace
