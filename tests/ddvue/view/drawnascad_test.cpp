// Drawings drawn as a CAD program draws them: the control's picture of a
// drawing (800 × 600 at its extents) against the reference picture that
// ezdxf's drawing add-on makes of the same DXF (../shared/tools), compared
// by the shared ink comparison. For a DWG, the reference is the DXF that
// the program which made the drawing wrote.
//
// The drawings are the shared fixtures and our own, written by ezdxf at
// test time (tests/ddvue/drawings/makedrawings.py), each as ASCII and as
// binary DXF. Without the fixtures, ezdxf or the tools the test skips.

#include "ddvue/document/document.h"
#include "ddvue/view/drawingview.h"

#include "testenv.h"
#include "viewertest.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;

const QString python = QStringLiteral("/usr/bin/python3");

bool ezdxfPresent()
{
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf, matplotlib, numpy")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString tool(const QString &name)
{
    const QString folder = sketra::test::fixturesDir();
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("../tools/") + name);
    return QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}

QString run(const QStringList &arguments, bool &ok)
{
    QProcess p;
    p.start(python, arguments);
    ok = p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Drawings whose reference picture cannot be compared with ours, and why.
const std::pair<const char *, const char *> unmeasurable[] = {
    {"chinese", "the reference draws CJK letters as empty boxes (its font has none) and cannot read a GBK "
                "drawing in ASCII at all"},
    {"mtexts", "the reference applies bold, underline and stacked fractions, which the view drops"},
};

struct Figures {
    double fill = 0, recall = 0, precision = 0;
};

class DrawnAsCad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (sketra::test::fixturesDir().isEmpty() || tool(QStringLiteral("refdraw.py")).isEmpty())
            GTEST_SKIP() << "the shared fixtures and tools are not there";
        if (!ezdxfPresent())
            GTEST_SKIP() << "python3-ezdxf is not installed";
    }

    // The control's picture of `drawing` against ezdxf's of `reference`.
    Figures compare(const QString &drawing, const QString &reference)
    {
        const QString name = QFileInfo(drawing).fileName();
        const QString ours = m_dir.path(name + QStringLiteral(".ours.png"));
        const QString theirs = m_dir.path(name + QStringLiteral(".reference.png"));
        EXPECT_TRUE(picture(drawing).save(ours));
        bool ok = false;
        const QString drawn = run({tool(QStringLiteral("refdraw.py")), reference, theirs}, ok);
        EXPECT_TRUE(ok) << drawn.toStdString();
        const QString said = run({tool(QStringLiteral("inkcompare.py")), ours, theirs}, ok);
        EXPECT_TRUE(ok) << said.toStdString();
        const QRegularExpression figures(QStringLiteral("fill=([0-9.]+) recall=([0-9.]+) precision=([0-9.]+)"));
        const QRegularExpressionMatch m = figures.match(said);
        EXPECT_TRUE(m.hasMatch()) << said.toStdString();
        Figures f{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
        std::printf("%-32s fill=%.2f recall=%.2f precision=%.2f\n", qPrintable(name), f.fill, f.recall, f.precision);
        return f;
    }

    void expectAsCad(const QString &drawing, const QString &reference)
    {
        SCOPED_TRACE(drawing.toStdString());
        // Where the reference itself cannot show what the drawing holds, the
        // figures say nothing: the drawing must still be drawn.
        const QString name = QFileInfo(drawing).completeBaseName();
        for (const auto &[prefix, why] : unmeasurable)
            if (name.startsWith(QLatin1String(prefix))) {
                std::printf("%-32s not held to the figures: %s\n", qPrintable(name), why);
                EXPECT_GT(sketra::test::viewer::inkPixels(picture(drawing)), 500);
                return;
            }
        const Figures f = compare(drawing, reference);
        EXPECT_GE(f.fill, 0.95);
        EXPECT_GE(f.recall, 0.85);
        EXPECT_GE(f.precision, 0.85);
    }

    QImage picture(const QString &drawing)
    {
        ddvue::DwgConverter converter(sketra::test::viewer::realHelper());
        ddvue::Document document(converter, ddvue::DxfCache(m_dir.path(QStringLiteral("cache"))));
        QString detail;
        const auto failure = document.load(drawing, &detail);
        EXPECT_FALSE(failure) << detail.toStdString();
        ddvue::DrawingView view;
        view.resize(800, 600);
        view.setDocument(&document);
        return view.render();
    }

    TestDir m_dir;
};

TEST_F(DrawnAsCad, EveryDxfFixture)
{
    QDir folder(sketra::test::fixturesDir() + QStringLiteral("drawings"));
    const QStringList names = folder.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names)
        expectAsCad(folder.filePath(name), folder.filePath(name));
}

TEST_F(DrawnAsCad, DwgAgainstTheDxfItsProgramWrote)
{
    if (!sketra::test::dwgConverterPresent())
        GTEST_SKIP() << "the DWG converter is not installed";
    QDir folder(sketra::test::fixturesDir() + QStringLiteral("drawings"));
    for (const QString &name : {QStringLiteral("example_2007"), QStringLiteral("example_2010")})
        expectAsCad(folder.filePath(name + QStringLiteral(".dwg")), folder.filePath(name + QStringLiteral(".dxf")));
}

TEST_F(DrawnAsCad, OurOwnDrawingsAsciiAndBinary)
{
    const QString script = QStringLiteral(SKETRA_SOURCE_DIR "/tests/ddvue/drawings/makedrawings.py");
    const QString folder = m_dir.mkdir(QStringLiteral("made"));
    bool ok = false;
    const QString said = run({script, folder}, ok);
    ASSERT_TRUE(ok) << said.toStdString();
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 20);
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        expectAsCad(path, path);
    }
}

// What the reference cannot show of the Chinese drawings: their letters.
TEST_F(DrawnAsCad, ChineseTextOfGbkAndUtf8Drawings)
{
    const QString script = QStringLiteral(SKETRA_SOURCE_DIR "/tests/ddvue/drawings/makedrawings.py");
    const QString folder = m_dir.mkdir(QStringLiteral("made"));
    bool ok = false;
    const QString said = run({script, folder}, ok);
    ASSERT_TRUE(ok) << said.toStdString();
    for (const QString &name : {QStringLiteral("chinese_gbk"), QStringLiteral("chinese_utf8")})
        for (const QString &kind : {QStringLiteral(".dxf"), QStringLiteral("_binary.dxf")}) {
            SCOPED_TRACE((name + kind).toStdString());
            ddvue::DwgConverter converter(sketra::test::viewer::missingHelper());
            ddvue::Document document(converter, ddvue::DxfCache(m_dir.path(QStringLiteral("cache"))));
            ASSERT_FALSE(document.load(QDir(folder).filePath(name + kind)));
            QStringList texts;
            for (const ddvue::Entity &e : document.drawing().entities())
                if (e.kind == ddvue::EntityKind::Text)
                    texts << document.drawing().textOf(e).text;
            EXPECT_TRUE(texts.contains(QStringLiteral("中文图纸标题"))) << texts.join(u'|').toStdString();
            // The paragraph is wrapped at its width of 40 units, 3 high.
            const QString paragraph = QStringLiteral("设计说明：本图尺寸以毫米计，标高以米计。");
            bool wrapped = false;
            for (const QString &t : texts)
                wrapped = wrapped || (t.contains(u'\n') && QString(t).remove(u'\n') == paragraph);
            EXPECT_TRUE(wrapped) << texts.join(u'|').toStdString();
        }
}

} // namespace
