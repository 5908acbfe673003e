// SPDX-License-Identifier: MIT
// Drawings drawn as a CAD program draws them: the control's picture of a
// drawing (800 × 600 at its extents) against the reference picture that
// ezdxf's drawing add-on makes of the same DXF (../shared/tools), compared
// by the shared ink comparison. For a DWG, the reference is the DXF that
// the program which made the drawing wrote.
//
// The drawings are the shared fixtures and our own, written by ezdxf at
// test time (tests/ddvue/drawings/makedrawings.py), each as ASCII and as
// binary DXF. Without the fixtures, ezdxf or the tools the test skips.
// Where the reference tool shows a fixture otherwise than a CAD program, its
// reference is drawn from a twin that the tool draws right
// (tests/ddvue/drawings/referencetwin.py); a fixture whose reference cannot
// be mended so is named, with why, in a table and judged by eye instead.
//
// The tools run in several processes at once. A reference picture is kept
// in the test's build folder under the hash of the drawing's bytes and of
// the tool with its versions and configuration, so that a later run draws
// only what changed; our own drawings are written the same, byte for byte,
// every time.

#include "ddvue/document/document.h"
#include "ddvue/load/loadjob.h"
#include "ddvue/view/drawingview.h"

#include "testenv.h"
#include "viewertest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using sketra::test::TestDir;

const QString python = QStringLiteral("/usr/bin/python3");

QString tool(const QString &name)
{
    const QString folder = sketra::test::fixturesDir();
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("../tools/") + name);
    return QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}

struct Outcome {
    bool ok = false;
    QString said;
};

// Runs each argument list with Debian's Python, several at once, each to
// its end; the outcomes in the order given.
std::vector<Outcome> runAll(const std::vector<QStringList> &jobs, const QProcessEnvironment &environment)
{
    std::vector<Outcome> outcomes(jobs.size());
    std::vector<std::unique_ptr<QProcess>> processes(jobs.size());
    const int atOnce = std::max(2, QThread::idealThreadCount() / 2);
    std::size_t next = 0, finished = 0;
    int running = 0;
    QEventLoop loop;
    std::function<void()> startMore = [&] {
        while (running < atOnce && next < jobs.size()) {
            const std::size_t i = next++;
            auto *p = new QProcess;
            processes[i].reset(p);
            p->setProcessEnvironment(environment);
            p->setProcessChannelMode(QProcess::MergedChannels);
            const auto done = [&, i, p](bool ok) {
                outcomes[i] = {ok, QString::fromUtf8(p->readAll())};
                --running;
                ++finished;
                if (finished == jobs.size())
                    loop.quit();
                else
                    startMore();
            };
            QObject::connect(p, &QProcess::finished, p, [p, done](int code, QProcess::ExitStatus status) {
                done(status == QProcess::NormalExit && code == 0);
                p->disconnect();
            });
            QObject::connect(p, &QProcess::errorOccurred, p, [p, done](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart) {
                    done(false);
                    p->disconnect();
                }
            });
            ++running;
            p->start(python, jobs[i]);
        }
    };
    if (jobs.empty())
        return outcomes;
    // Only a tool that hangs for good meets this.
    QTimer::singleShot(std::chrono::minutes(20), &loop, [&] {
        for (auto &p : processes)
            if (p)
                p->kill();
        loop.quit();
    });
    QTimer::singleShot(0, &loop, startMore);
    loop.exec();
    return outcomes;
}

QByteArray hashOf(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reference tool as this test runs it: its environment (ezdxf's and
// matplotlib's settings in a folder of the test's own) and what makes its
// pictures differ (the tool, the versions of ezdxf and matplotlib, those
// settings).
struct ReferenceTool {
    bool present = false;
    QString whyNot;
    QProcessEnvironment environment;
    QByteArray fingerprint;
    QString cache; // the build folder's pictures
};

// Chinese drawings set their texts in SimSun or FangSong, which this
// machine does not have; as a Chinese CAD installation does, the reference
// shows them in the CJK font there is, the one the view falls back to
// (matplotlib names the first face of Noto Sans CJK "JP"), and sets them as
// CAD programs set these fonts: a CJK character one text height wide (the
// reference scales a font by the height of its capitals, so these fonts'
// "capitals" are their whole em).
constexpr char cjkFontFaces[] = R"([["simsun.ttc", "Noto Sans CJK JP", "normal", "normal", 400],
                                    ["simfang.ttf", "Noto Sans CJK JP", "normal", "normal", 400]])";
constexpr char cjkFontMeasures[] = R"([["simsun.ttc", [0.0, 1.0, 0.5, 0.12]],
                                       ["simfang.ttf", [0.0, 1.0, 0.5, 0.12]]])";

const ReferenceTool &referenceTool()
{
    static const ReferenceTool tool = [] {
        ReferenceTool t;
        if (sketra::test::fixturesDir().isEmpty() || ::tool(QStringLiteral("refdraw.py")).isEmpty()) {
            t.whyNot = QStringLiteral("the shared fixtures and tools are not there");
            return t;
        }
        t.cache = QStringLiteral(SKETRA_REFERENCE_CACHE);
        QDir().mkpath(t.cache + QStringLiteral("/matplotlib"));
        static TestDir settings;
        const QString fonts = settings.mkdir(QStringLiteral("fonts"));
        QFile ini(settings.path(QStringLiteral("ezdxf.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write ezdxf's settings");
        // Fixed header stamps make our drawings the same bytes every time.
        ini.write("[core]\nFONT_CACHE_DIRECTORY = " + fonts.toUtf8() + "\nWRITE_FIXED_META_DATA_FOR_TESTING = true\n");
        ini.close();
        t.environment = QProcessEnvironment::systemEnvironment();
        t.environment.insert(QStringLiteral("EZDXF_CONFIG_FILE"), ini.fileName());
        t.environment.insert(QStringLiteral("MPLCONFIGDIR"), t.cache + QStringLiteral("/matplotlib"));
        t.environment.insert(QStringLiteral("PYTHONHASHSEED"), QStringLiteral("0"));
        // Also builds matplotlib's font list once, before the tools run side
        // by side.
        const std::vector<Outcome> asked = runAll(
            {{QStringLiteral("-c"),
              QStringLiteral("import os, ezdxf, matplotlib, numpy, ezdxf.tools, matplotlib.font_manager\n"
                             "print(ezdxf.__version__, matplotlib.__version__, numpy.__version__)\n"
                             "print(os.path.dirname(ezdxf.tools.__file__))")}},
            t.environment);
        const QStringList lines = asked[0].said.trimmed().split(u'\n');
        if (!asked[0].ok || lines.size() < 2) {
            t.whyNot = QStringLiteral("python3-ezdxf with matplotlib and numpy is not installed");
            return t;
        }
        // ezdxf's own font list with the CJK font added.
        const QString shipped = lines.back().trimmed();
        QJsonArray faces = QJsonDocument::fromJson(fileBytes(shipped + QStringLiteral("/font_face_cache.json"))).array();
        for (const QJsonValue face : QJsonDocument::fromJson(cjkFontFaces).array())
            faces.append(face);
        const QByteArray facesJson = QJsonDocument(faces).toJson(QJsonDocument::Compact);
        QJsonArray measured = QJsonDocument::fromJson(fileBytes(shipped + QStringLiteral("/font_measurement_cache.json"))).array();
        for (const QJsonValue measure : QJsonDocument::fromJson(cjkFontMeasures).array()) {
            for (qsizetype i = measured.size() - 1; i >= 0; --i)
                if (measured[i].toArray().first() == measure.toArray().first())
                    measured.removeAt(i);
            measured.append(measure);
        }
        const QByteArray measures = QJsonDocument(measured).toJson(QJsonDocument::Compact);
        settings.write(QStringLiteral("fonts/font_face_cache.json"), facesJson);
        settings.write(QStringLiteral("fonts/font_measurement_cache.json"), measures);
        t.fingerprint = hashOf(fileBytes(::tool(QStringLiteral("refdraw.py"))) + lines.front().toUtf8() + facesJson
                               + measures);
        t.present = true;
        return t;
    }();
    return tool;
}

struct Figures {
    double fill = 0, recall = 0, precision = 0;
};

class DrawnAsCad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!referenceTool().present)
            GTEST_SKIP() << referenceTool().whyNot.toStdString();
    }

    // Each drawing's picture against the reference picture of its DXF.
    void expectAsCad(const std::vector<std::pair<QString, QString>> &drawings)
    {
        const ReferenceTool &t = referenceTool();
        struct Job {
            QString name, ours, reference, theirs, drawn;
        };
        std::vector<Job> jobs;
        // The reference tool draws construction lines and rays as short
        // pieces; where our picture shows some, it draws a twin of the DXF
        // with them as lines across our view, as a CAD program shows them.
        std::vector<QStringList> twins;
        for (const auto &[drawing, reference] : drawings) {
            Job job;
            job.name = QFileInfo(drawing).fileName();
            job.ours = m_dir.path(job.name + QStringLiteral(".ours.png"));
            job.reference = reference;
            const Picture ours = picture(drawing);
            EXPECT_TRUE(ours.image.save(job.ours)) << drawing.toStdString();
            if (ours.unbounded) {
                job.reference = m_dir.path(job.name + QStringLiteral(".twin.dxf"));
                const QRectF v = ours.visible;
                twins.push_back({QStringLiteral(SKETRA_SOURCE_DIR "/tests/ddvue/drawings/showunbounded.py"), reference,
                                 job.reference, QString::number(v.left(), 'g', 17), QString::number(v.top(), 'g', 17),
                                 QString::number(v.right(), 'g', 17), QString::number(v.bottom(), 'g', 17)});
            }
            jobs.push_back(job);
        }
        for (const Outcome &o : runAll(twins, t.environment))
            EXPECT_TRUE(o.ok) << o.said.toStdString();
        std::vector<QStringList> toDraw;
        for (Job &job : jobs) {
            job.theirs = t.cache + u'/' + QString::fromLatin1(hashOf(fileBytes(job.reference) + t.fingerprint)) + ".png";
            if (!QFileInfo::exists(job.theirs)) {
                job.drawn = m_dir.path(job.name + QStringLiteral(".reference.png"));
                toDraw.push_back({::tool(QStringLiteral("refdraw.py")), job.reference, job.drawn});
            }
        }
        const std::vector<Outcome> drawn = runAll(toDraw, t.environment);
        std::size_t d = 0;
        for (Job &job : jobs) {
            if (job.drawn.isEmpty())
                continue;
            const Outcome &o = drawn[d++];
            EXPECT_TRUE(o.ok) << job.name.toStdString() << ": " << o.said.toStdString();
            // Kept for later runs; another run may have kept it first.
            if (o.ok && !QFile::rename(job.drawn, job.theirs))
                job.theirs = job.drawn;
        }
        std::vector<QStringList> comparisons;
        for (const Job &job : jobs)
            comparisons.push_back({::tool(QStringLiteral("inkcompare.py")), job.ours, job.theirs});
        const std::vector<Outcome> said = runAll(comparisons, t.environment);
        const QRegularExpression figures(QStringLiteral("fill=([0-9.]+) recall=([0-9.]+) precision=([0-9.]+)"));
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(jobs[i].name.toStdString());
            EXPECT_TRUE(said[i].ok) << said[i].said.toStdString();
            const QRegularExpressionMatch m = figures.match(said[i].said);
            ASSERT_TRUE(m.hasMatch()) << said[i].said.toStdString();
            const Figures f{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
            std::printf("%-32s fill=%.2f recall=%.2f precision=%.2f\n", qPrintable(jobs[i].name), f.fill, f.recall,
                        f.precision);
            keep(jobs[i].name, QImage(jobs[i].ours), jobs[i].theirs);
            EXPECT_GE(f.fill, 0.95);
            EXPECT_GE(f.recall, 0.85);
            EXPECT_GE(f.precision, 0.85);
        }
    }

    // With SKETRA_DRAWNASCAD_PICTURES naming a folder, a drawing's pictures
    // are kept there under its name, to be looked at side by side.
    static void keep(const QString &name, const QImage &ours, const QString &reference)
    {
        const QString folder = qEnvironmentVariable("SKETRA_DRAWNASCAD_PICTURES");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        ours.save(QDir(folder).filePath(name + QStringLiteral(".ours.png")));
        if (!reference.isEmpty()) {
            const QString theirs = QDir(folder).filePath(name + QStringLiteral(".reference.png"));
            QFile::remove(theirs);
            QFile::copy(reference, theirs);
        }
    }

    // Where the reference tool draws a drawing otherwise than a CAD program
    // (referencetwin.py says where), its reference is drawn from a twin that
    // it draws right.
    void mendReferences(std::vector<std::pair<QString, QString>> &drawings)
    {
        const QString folder = m_dir.mkdir(QStringLiteral("twins"));
        const QString script = QStringLiteral(SKETRA_SOURCE_DIR "/tests/ddvue/drawings/referencetwin.py");
        std::vector<QStringList> jobs;
        QStringList twins;
        for (const auto &[drawing, reference] : drawings) {
            twins << QDir(folder).filePath(QString::number(twins.size()) + u'-' + QFileInfo(reference).fileName());
            jobs.push_back({script, reference, twins.back()});
        }
        const std::vector<Outcome> made = runAll(jobs, referenceTool().environment);
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            EXPECT_TRUE(made[i].ok) << made[i].said.toStdString();
            if (QFileInfo::exists(twins[int(i)]))
                drawings[i].second = twins[int(i)];
        }
    }

    struct Picture {
        QImage image;
        QRectF visible;         // the part of the drawing it shows
        bool unbounded = false; // it shows construction lines or rays
    };

    Picture picture(const QString &drawing)
    {
        ddvue::Document document;
        QString detail;
        const auto failure = ddvue::loadNow(document, drawing, sketra::test::viewer::patient(sketra::test::viewer::realSetup()),
                                            ddvue::DxfCache(m_dir.path(QStringLiteral("cache"))), &detail);
        EXPECT_FALSE(failure) << detail.toStdString();
        ddvue::DrawingView view;
        view.resize(800, 600);
        view.setDocument(&document);
        Picture p;
        p.image = view.render();
        p.visible = view.viewport().visible();
        p.unbounded = document.hasDrawing() && !document.drawing().unbounded().empty();
        return p;
    }

    // Our own drawings, written into `folder`; their names.
    QStringList makeDrawings(const QString &folder)
    {
        const QString script = QStringLiteral(SKETRA_SOURCE_DIR "/tests/ddvue/drawings/makedrawings.py");
        const std::vector<Outcome> made = runAll({{script, folder}}, referenceTool().environment);
        EXPECT_TRUE(made[0].ok) << made[0].said.toStdString();
        return QDir(folder).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name);
    }

    TestDir m_dir;
};

TEST_F(DrawnAsCad, EveryDxfFixture)
{
    QDir folder(sketra::test::fixturesDir() + QStringLiteral("drawings"));
    std::vector<std::pair<QString, QString>> drawings;
    for (const QString &name : folder.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
        drawings.emplace_back(folder.filePath(name), folder.filePath(name));
    ASSERT_FALSE(drawings.empty());
    mendReferences(drawings);
    expectAsCad(drawings);
}

TEST_F(DrawnAsCad, DwgAgainstTheDxfItsProgramWrote)
{
    if (!sketra::test::dwgConverterPresent())
        GTEST_SKIP() << "the DWG converter is not installed";
    // Every drawing with the DXF its program wrote beside it.
    QDir folder(sketra::test::fixturesDir() + QStringLiteral("drawings"));
    std::vector<std::pair<QString, QString>> drawings;
    for (const QString &name : folder.entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name)) {
        const QString dxf = folder.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".dxf"));
        if (QFileInfo(dxf).isFile())
            drawings.emplace_back(folder.filePath(name), dxf);
    }
    ASSERT_GE(drawings.size(), 2u);
    mendReferences(drawings);
    expectAsCad(drawings);
}

// ---- The second fixture folder -------------------------------------------

// DXFs whose reference picture is not what a CAD program shows, each with
// why; they (and the DWGs compared with them) are judged by a screenshot
// instead.
struct WrongReference {
    const char *drawing;
    const char *why;
};
const std::vector<WrongReference> wrongReferences = {};

bool referenceIsWrong(const QString &drawing)
{
    return std::any_of(wrongReferences.begin(), wrongReferences.end(),
                       [&](const WrongReference &w) { return QFileInfo(drawing).fileName() == QLatin1String(w.drawing); });
}

QString secondFolder() { return sketra::test::fixturesDir() + QStringLiteral("drawings2"); }

// The DXF that the program which made a DWG wrote: beside it, or under its
// name in the first folder (which holds some of them); empty when there is
// none.
QString programsDxf(const QString &dwg)
{
    const QFileInfo info(dwg);
    for (const QString &folder : {info.absolutePath(), sketra::test::fixturesDir() + QStringLiteral("drawings")}) {
        const QString dxf = QDir(folder).filePath(info.completeBaseName() + QStringLiteral(".dxf"));
        if (QFileInfo(dxf).isFile())
            return dxf;
    }
    return {};
}

TEST_F(DrawnAsCad, EveryDxfOfTheSecondFixtures)
{
    QDir folder(secondFolder());
    if (!folder.exists())
        GTEST_SKIP() << "the second fixture folder is not there";
    std::vector<std::pair<QString, QString>> drawings;
    for (const QString &name : folder.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
        if (!referenceIsWrong(name))
            drawings.emplace_back(folder.filePath(name), folder.filePath(name));
    ASSERT_FALSE(drawings.empty());
    mendReferences(drawings);
    expectAsCad(drawings);
}

TEST_F(DrawnAsCad, SecondFixturesDwgAgainstTheDxfItsProgramWrote)
{
    if (!sketra::test::dwgConverterPresent())
        GTEST_SKIP() << "the DWG converter is not installed";
    std::vector<std::pair<QString, QString>> drawings;
    for (const QString &dwg : sketra::test::viewer::fixtureDrawings(QStringLiteral("drawings2")))
        if (const QString dxf = programsDxf(dwg); !dxf.isEmpty() && !referenceIsWrong(dxf))
            drawings.emplace_back(dwg, dxf);
    if (drawings.empty())
        GTEST_SKIP() << "the second fixture folder is not there";
    mendReferences(drawings);
    expectAsCad(drawings);
}

// The frames of a DWG's clipped pictures are those that the DXF its program
// wrote gives: the same closed outlines, corner for corner.
TEST_F(DrawnAsCad, PictureFramesOfADwgAreThoseOfItsProgramsDxf)
{
    if (!sketra::test::dwgConverterPresent())
        GTEST_SKIP() << "the DWG converter is not installed";
    const QString dwg = secondFolder() + QStringLiteral("/r2004_Leader.dwg");
    if (!QFileInfo::exists(dwg))
        GTEST_SKIP() << "the second fixture folder is not there";
    // Each closed outline of five or fewer corners (the pictures' frames and
    // nothing else of this drawing), its corners rounded to 1e-6.
    const auto frames = [&](const QString &drawing) {
        ddvue::Document document;
        EXPECT_FALSE(ddvue::loadNow(document, drawing, sketra::test::viewer::patient(sketra::test::viewer::realSetup()),
                                    ddvue::DxfCache(m_dir.path(QStringLiteral("cache")))));
        std::set<std::vector<std::pair<qint64, qint64>>> out;
        if (!document.hasDrawing())
            return out;
        const ddvue::Drawing &d = document.drawing();
        for (const ddvue::Entity &e : d.entities()) {
            const auto p = d.pointsOf(e);
            if (e.kind != ddvue::EntityKind::Polyline || p.size() < 4 || p.size() > 7 || p.front() != p.back())
                continue;
            std::vector<std::pair<qint64, qint64>> corners;
            for (std::size_t i = 0; i + 1 < p.size(); ++i)
                corners.emplace_back(qRound64(p[i].x() * 1e6), qRound64(p[i].y() * 1e6));
            std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
            out.insert(corners);
        }
        return out;
    };
    const auto ofDwg = frames(dwg);
    EXPECT_EQ(ofDwg.size(), 5u);
    EXPECT_EQ(ofDwg, frames(programsDxf(dwg)));
}

// The DWGs of the second folder that have no DXF of their program to be
// compared with at least open and show something. (Those of the first
// folder are opened by the loading tests.)
TEST_F(DrawnAsCad, SecondFixturesDwgWithoutItsProgramsDxfOpens)
{
    if (!sketra::test::dwgConverterPresent())
        GTEST_SKIP() << "the DWG converter is not installed";
    QStringList dwgs;
    for (const QString &dwg : sketra::test::viewer::fixtureDrawings(QStringLiteral("drawings2")))
        if (programsDxf(dwg).isEmpty())
            dwgs << dwg;
    if (dwgs.isEmpty())
        GTEST_SKIP() << "the second fixture folder is not there";
    for (const QString &dwg : dwgs) {
        SCOPED_TRACE(QFileInfo(dwg).fileName().toStdString());
        const QImage ours = picture(dwg).image;
        EXPECT_GT(sketra::test::viewer::inkPixels(ours), 0);
        keep(QFileInfo(dwg).fileName(), ours, {});
    }
}

TEST_F(DrawnAsCad, OurOwnDrawingsAsciiAndBinary)
{
    const QString folder = m_dir.mkdir(QStringLiteral("made"));
    const QStringList names = makeDrawings(folder);
    ASSERT_GE(names.size(), 20);
    // A drawing's twin in reference/, where there is one, is what the
    // reference tool can draw of it (makedrawings.py says why).
    std::vector<std::pair<QString, QString>> drawings;
    for (const QString &name : names) {
        const QString twin = folder + QStringLiteral("/reference/") + name;
        drawings.emplace_back(folder + u'/' + name, QFileInfo::exists(twin) ? twin : folder + u'/' + name);
    }
    expectAsCad(drawings);
}

// MTEXT in columns as releases 2000 (an entity a column), 2007 (columns in
// the extension data, each after the first an entity of its own) and 2018
// (an "Embedded Object") write it. The reference is drawn from a twin whose
// layer table holds the layers the texts are on: the reference tool leaves
// out what lies on a layer the table does not name.
TEST_F(DrawnAsCad, MTextColumnsOfEachRelease)
{
    const QString folder = sketra::test::fixturesDir() + QStringLiteral("drawings2/");
    std::vector<std::pair<QString, QString>> drawings;
    std::vector<QStringList> twins;
    for (const char *release : {"R2000", "R2007", "R2018"}) {
        const QString name = QStringLiteral("ez_mtext_columns_%1.dxf").arg(QLatin1String(release));
        drawings.emplace_back(folder + name, m_dir.path(name));
        twins.push_back({QStringLiteral(SKETRA_SOURCE_DIR "/tests/ddvue/drawings/definelayers.py"), folder + name,
                         m_dir.path(name)});
    }
    for (const Outcome &o : runAll(twins, referenceTool().environment))
        ASSERT_TRUE(o.ok) << o.said.toStdString();
    expectAsCad(drawings);
}

// Drawings the reference tool draws wrongly (makedrawings.py's byeye/):
// columns, which it places its own way, and Chinese in SHX shapes with a
// big font, which it draws as boxes a TrueType em wide. Judged by a
// screenshot; here, where the reader puts their texts.
TEST_F(DrawnAsCad, ParagraphsJudgedByEye)
{
    const QString folder = m_dir.mkdir(QStringLiteral("made"));
    makeDrawings(folder);
    for (const QString &kind : {QStringLiteral(".dxf"), QStringLiteral("_binary.dxf")}) {
        SCOPED_TRACE(kind.toStdString());
        const auto texts = [&](const QString &name) {
            ddvue::Document document;
            EXPECT_FALSE(ddvue::loadNow(document, folder + QStringLiteral("/byeye/") + name + kind,
                                        sketra::test::viewer::patient(sketra::test::viewer::realSetup()),
                                        ddvue::DxfCache(m_dir.path(QStringLiteral("cache")))));
            std::vector<std::pair<ddvue::TextItem, QRectF>> out;
            if (document.hasDrawing())
                for (const ddvue::Entity &e : document.drawing().entities())
                    if (e.kind == ddvue::EntityKind::Text)
                        out.emplace_back(document.drawing().textOf(e), e.bounds);
            return out;
        };
        // The title in its frame 100 wide, 房间 at 10 on one line in its box
        // 25 wide: each character a square of its height.
        int rooms = 0;
        for (const auto &[text, bounds] : texts(QStringLiteral("chinese_title_block"))) {
            EXPECT_EQ(text.face.kind, ddvue::FaceKind::BigFont) << text.text.toStdString();
            if (text.text.startsWith(u'某'))
                EXPECT_NEAR(bounds.width(), 11 * 7, 1e-6);
            if (text.text == QStringLiteral("房间") && text.height == 10) {
                ++rooms;
                EXPECT_NEAR(text.position.x(), 0, 1e-6);
                EXPECT_NEAR(bounds.width(), 20, 1e-6);
            }
        }
        EXPECT_EQ(rooms, 1);
        // The static columns, 20 wide and 1 apart, start at 0, 21 and 42;
        // the lines broken by \N stand under each other at 0.
        std::map<int, double> columnStarts;
        std::map<double, std::pair<double, QString>> broken; // by -y: the line's start and text
        for (const auto &[text, bounds] : texts(QStringLiteral("mtext_columns"))) {
            const QPointF p = text.position;
            if (p.x() < 65 && p.y() < 1) {
                const int column = int(p.x() / 21);
                columnStarts[column] = columnStarts.contains(column) ? std::min(columnStarts[column], p.x()) : p.x();
            }
            if (p.y() > 1) {
                auto &[start, line] = broken.try_emplace(-p.y(), p.x(), QString()).first->second;
                start = std::min(start, p.x());
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + text.text;
            }
        }
        EXPECT_EQ(columnStarts, (std::map<int, double>{{0, 0.0}, {1, 21.0}, {2, 42.0}}));
        QStringList lines;
        for (const auto &[y, line] : broken) {
            EXPECT_NEAR(line.first, 0, 1e-6);
            lines << line.second;
        }
        EXPECT_EQ(lines, QStringList({QStringLiteral("first line"), QStringLiteral("second line"),
                                      QStringLiteral("LIBER"), QStringLiteral("ECO")}));
    }
}

// The Chinese drawings' texts as the reader finds them.
TEST_F(DrawnAsCad, ChineseTextOfGbkAndUtf8Drawings)
{
    const QString folder = m_dir.mkdir(QStringLiteral("made"));
    makeDrawings(folder);
    for (const QString &name : {QStringLiteral("chinese_gbk"), QStringLiteral("chinese_utf8")})
        for (const QString &kind : {QStringLiteral(".dxf"), QStringLiteral("_binary.dxf")}) {
            SCOPED_TRACE((name + kind).toStdString());
            ddvue::Document document;
            ASSERT_FALSE(ddvue::loadNow(document, QDir(folder).filePath(name + kind),
                                        sketra::test::viewer::patient(sketra::test::viewer::realSetup(sketra::test::viewer::missingHelper())),
                                        ddvue::DxfCache(m_dir.path(QStringLiteral("cache")))));
            // Each baseline's texts, top line first.
            std::map<double, QString> lines;
            QStringList texts;
            for (const ddvue::Entity &e : document.drawing().entities())
                if (e.kind == ddvue::EntityKind::Text) {
                    const ddvue::TextItem &t = document.drawing().textOf(e);
                    texts << t.text;
                    lines[-t.position.y()] += t.text;
                }
            EXPECT_TRUE(texts.contains(QStringLiteral("中文图纸标题"))) << texts.join(u'|').toStdString();
            // The paragraph is wrapped at its width of 40 units, 3 high, in
            // SimSun's cells of one height: thirteen characters a line.
            QStringList paragraph;
            for (const auto &[y, line] : lines)
                if (line.startsWith(u'设') || !paragraph.isEmpty())
                    paragraph << line;
            EXPECT_EQ(paragraph, QStringList({QStringLiteral("设计说明：本图尺寸以毫米计"), QStringLiteral("，标高以米计。")}));
        }
}

} // namespace
