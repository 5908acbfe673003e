// SPDX-License-Identifier: MIT
#include "viewertest.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>

#include <cerrno>

namespace sketra::test::viewer {

// Builds the converter and reader setups that the viewer tests load drawings with, and finds
// fixtures and counts ink for them. realHelper() is the base: the second, missing and scripted
// converters start from its Node program and replace only the script path. realSetup() joins two
// converters and a reader, and patient() then sets their limits.
ddvue::ConverterSetup realHelper()
{
    ddvue::ConverterSetup setup;
    setup.node = nodeProgram();
    setup.script = binDir() + QStringLiteral("dwg2dxf/dwg2dxf.mjs");
    return setup;
}

ddvue::ConverterSetup secondHelper()
{
    ddvue::ConverterSetup setup = realHelper();
    setup.script = binDir() + QStringLiteral("dwg2dxf/dxfrw2dxf.mjs");
    return setup;
}

ddvue::ReaderSetup realReader()
{
    ddvue::ReaderSetup setup;
    setup.program = binDir() + QStringLiteral("ddvueread");
    return setup;
}

ddvue::LoadSetup realSetup(ddvue::ConverterSetup converter)
{
    return {std::move(converter), secondHelper(), realReader()};
}

ddvue::LoadSetup patient(ddvue::LoadSetup setup)
{
    setup.converter.limit = setup.secondConverter.limit = setup.reader.limit = std::chrono::minutes(5);
    return setup;
}

bool helperPresent()
{
    return dwgConverterPresent();
}

bool nodeMissing()
{
    return nodeProgram().isEmpty();
}

ddvue::ConverterSetup missingHelper()
{
    ddvue::ConverterSetup setup = realHelper();
    // Node stays the real one, so the script is the only thing replaced.
    setup.script = runRoot() + QStringLiteral("/no-such-helper/dwg2dxf.mjs");
    return setup;
}

ddvue::ConverterSetup scriptedHelper(const QString &folder, const QByteArray &script, const QString &name)
{
    ddvue::ConverterSetup setup = realHelper();
    setup.script = QDir(folder).filePath(name);
    QFile file(setup.script);
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
    return setup;
}

ddvue::ReaderSetup scriptedReader(const QString &folder, const QString &name, const QByteArray &body)
{
    ddvue::ReaderSetup setup;
    setup.program = QDir(folder).filePath(name);
    QFile file(setup.program);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\n" + body + "\n");
    // Linux refuses to execute a file that is still open for writing; closing also flushes the
    // script.
    file.close();
    QFile::setPermissions(setup.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return setup;
}

bool processGone(qint64 pid)
{
    // Signal 0 only probes. An unreaped child still exists, and EPERM also means a process is
    // there, so just ESRCH counts as gone. Ids of 0 or below would address process groups, so they
    // never reach kill().
    return pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

QStringList fixtureDrawings(const QString &folder)
{
    const QString root = fixturesDir();
    if (root.isEmpty())
        return {};
    QStringList paths;
    for (const QString &name : QDir(root + folder).entryList({QStringLiteral("*.dwg")}, QDir::Files))
        paths << root + folder + u'/' + name;
    return paths;
}

QString fixture(const QString &name)
{
    const QString root = fixturesDir();
    // "a.dwg" becomes "dwg/a.dwg" under the root; "drawings/a.dwg" stays as given.
    const QString path = root + (name.contains(u'/') ? name : QStringLiteral("dwg/") + name);
    return !root.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

int inkPixels(const QImage &image)
{
    // Gives each pixel 32 bits, which the QRgb cast below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // The mask drops the top byte: 0xFFFFFFFF is white, 0xFFFEFFFF already counts.
        for (int x = 0; x < rgb.width(); ++x)
            count += (row[x] & 0xFFFFFF) != 0xFFFFFF;
    }
    return count;
}

} // namespace sketra::test::viewer
