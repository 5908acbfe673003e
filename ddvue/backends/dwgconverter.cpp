// SPDX-License-Identifier: MIT
#include "dwgconverter.h"

#include "childprocess.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/heldfolder.h"
#include "platform/filenames/ownfiles.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace ddvue {

namespace {

ConverterSetup setupFor(const QString &programFolder, const char *variable, const QString &script)
{
    ConverterSetup setup;
    setup.node = qEnvironmentVariable("SKETRA_DDVUE_NODE");
    if (setup.node.isEmpty())
        setup.node = QStandardPaths::findExecutable(QStringLiteral("node"));
    setup.script = qEnvironmentVariable(variable);
    if (setup.script.isEmpty())
        setup.script = programFolder + QStringLiteral("/dwg2dxf/") + script;
    return setup;
}

QString base64Name(const QString &path)
{
    return QString::fromLatin1(filenames::encodeName(path).toBase64());
}

} // namespace

ConverterSetup ConverterSetup::fromEnvironment(const QString &programFolder)
{
    return setupFor(programFolder, "SKETRA_DDVUE_HELPER", QStringLiteral("dwg2dxf.mjs"));
}

ConverterSetup ConverterSetup::secondFromEnvironment(const QString &programFolder)
{
    return setupFor(programFolder, "SKETRA_DDVUE_HELPER2", QStringLiteral("dxfrw2dxf.mjs"));
}

DwgConverter::DwgConverter(ConverterSetup setup) : m_setup(std::move(setup))
{
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, &m_context, [this] {
        stop();
        finish({ConversionStatus::TimedOut, QStringLiteral("no answer within the time limit")});
    });
}

DwgConverter::~DwgConverter()
{
    cancel();
    stop();
}

void DwgConverter::setSetup(ConverterSetup setup)
{
    cancel();
    m_setup = std::move(setup);
}

bool DwgConverter::available() const
{
    return !m_setup.node.isEmpty() && filenames::isProgramFile(m_setup.node) && filenames::isFile(m_setup.script);
}

qint64 DwgConverter::helperPid() const
{
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

void DwgConverter::stop()
{
    m_limit.stop();
    m_state = State::Idle;
    endProcess(m_process, &m_context);
}

void DwgConverter::cancel()
{
    m_id = m_nextId++;
    m_done = {};
    if (m_state != State::Idle)
        stop();
}

void DwgConverter::convert(const QString &dwg, const QString &dxf, Done done)
{
    cancel();
    m_done = std::move(done);
    m_dwg = dwg;
    m_dxf = dxf;
    if (!available()) {
        finish({ConversionStatus::Unavailable, QStringLiteral("no Node or no helper script")});
        return;
    }
    m_limit.start(m_setup.limit);
    if (helperPid())
        send();
    else
        startHelper();
}

void DwgConverter::startHelper()
{
    m_process = std::make_unique<QProcess>();
    QProcess &process = *m_process;
    // What the helper says on stderr is its own business; nothing reads it.
    process.setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &m_context, [this] { takeLines(); });
    QObject::connect(&process, &QProcess::finished, &m_context, [this] { ended(); });
    QObject::connect(&process, &QProcess::errorOccurred, &m_context, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    m_state = State::Starting;
    // Liftoff alone compiles the converter's WebAssembly in a fraction of the
    // time and memory that the optimising tier needs for it.
    QStringList arguments{QStringLiteral("--liftoff-only")};
    // Node takes paths for UTF-8 text: a script in a program folder named in
    // GBK is handed over through the folder held open, and Node is told to
    // keep that path as it is (its files and packages are found beside it)
    // instead of resolving it back into the GBK name it cannot carry.
    const filenames::HeldFolder folder(filenames::folderOf(m_setup.script));
    const QString script = folder.pathFor(QStringView(m_setup.script).mid(m_setup.script.lastIndexOf(u'/') + 1));
    if (script != m_setup.script)
        arguments << QStringLiteral("--preserve-symlinks") << QStringLiteral("--preserve-symlinks-main");
    process.setChildProcessModifier(folder.keepInChild());
    process.start(m_setup.node, arguments << script);
}

void DwgConverter::send()
{
    m_state = State::Converting;
    m_id = m_nextId++;
    QJsonObject request;
    request.insert(QStringLiteral("id"), m_id);
    request.insert(QStringLiteral("in"), base64Name(m_dwg));
    request.insert(QStringLiteral("out"), base64Name(m_dxf));
    m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
}

void DwgConverter::takeLines()
{
    while (m_process && m_process->canReadLine()) {
        const QByteArray line = m_process->readLine().trimmed();
        if (line.isEmpty())
            continue;
        switch (m_state) {
        case State::Starting:
            if (QJsonDocument::fromJson(line).object().value(QStringLiteral("ready")).toBool()) {
                send();
            } else {
                stop();
                finish({ConversionStatus::Failed, QStringLiteral("the helper did not start: ") + QString::fromUtf8(line)});
            }
            break;
        case State::Converting:
            answered(line);
            break;
        case State::Idle:
            // Talk out of turn: this helper is not to be trusted any more.
            stop();
            break;
        }
    }
}

void DwgConverter::answered(const QByteArray &line)
{
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (answer.value(QStringLiteral("id")).toInteger(-1) != m_id) {
        stop();
        finish({ConversionStatus::Failed, QString::fromUtf8(line)});
        return;
    }
    m_limit.stop();
    m_state = State::Idle;
    if (answer.value(QStringLiteral("ok")).toBool()) {
        finish({ConversionStatus::Converted, answer.value(QStringLiteral("detail")).toString(),
                qint64(answer.value(QStringLiteral("left_out")).toInteger(0))});
        return;
    }
    // The helper gives every drawing a fresh converter: one that failed on a
    // drawing serves the next one.
    const bool damaged = answer.value(QStringLiteral("damaged")).toBool();
    finish({damaged ? ConversionStatus::Damaged : ConversionStatus::Failed,
            answer.value(QStringLiteral("error")).toString(QString::fromUtf8(line))});
}

void DwgConverter::ended()
{
    const bool working = m_state != State::Idle;
    const QString why = m_process ? m_process->errorString() : QString();
    stop();
    if (working)
        finish({ConversionStatus::Failed, QStringLiteral("the helper ended: ") + why});
}

// The caller hears of it from the event loop, never from inside one of the
// process's signals: it may well start the next conversion or end this one.
void DwgConverter::finish(Conversion conversion)
{
    m_limit.stop();
    auto result = std::make_shared<Conversion>(std::move(conversion));
    QTimer::singleShot(0, &m_context, [this, result, done = std::exchange(m_done, {}), id = m_id] {
        // A conversion started or cancelled since then has its own answer.
        if (done && id == m_id)
            done(std::move(*result));
    });
}

Conversion DwgConverter::convertNow(const QString &dwg, const QString &dxf)
{
    std::optional<Conversion> done;
    QEventLoop loop;
    convert(dwg, dxf, [&](Conversion c) {
        done = std::move(c);
        loop.quit();
    });
    if (!done)
        loop.exec();
    if (!done) { // the application is ending
        cancel();
        return {ConversionStatus::Failed, QStringLiteral("the event loop ended before the helper")};
    }
    return std::move(*done);
}

} // namespace ddvue
