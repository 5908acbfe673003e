// SPDX-License-Identifier: MIT
#include "dgnfixture.h"

#include <QFile>
#include <QProcess>

namespace sketra::test::dgn {

namespace {

// Turns rows of shapes into a temporary CSV table that ogr2ogr converts to a drawing, and
// separately makes a bare compound-document header by hand.
QString csvField(QString text) { return '"' + text.replace('"', "\"\"") + '"'; }

} // namespace

QString write(const QString &dgn, const std::vector<Row> &rows)
{
    const QString csv = dgn + ".csv";
    QFile table(csv);
    if (!table.open(QIODevice::WriteOnly))
        return "cannot write " + csv;
    QByteArray text = "WKT,OGR_STYLE\n";
    // Geometry such as "LINESTRING (0 0, 10 0)" holds a comma itself, so both fields go through
    // csvField() to stay in their columns.
    for (const auto &[wkt, style] : rows)
        text += (csvField(wkt) + ',' + csvField(style) + '\n').toUtf8();
    table.write(text);
    table.close();

    // Whole units, so that drawings of any size fit the file's coordinates.
    QProcess ogr2ogr;
    ogr2ogr.start("ogr2ogr", {"-f", "DGN", "-dsco", "UOR_PER_SUB_UNIT=1", "-dsco", "SUB_UNITS_PER_MASTER_UNIT=1",
                              "-select", "", dgn, csv});
    const bool ran = ogr2ogr.waitForFinished(60000);
    // The table is removed before the outcome is examined, so neither a failure nor a timeout
    // leaves it beside the drawing.
    QFile::remove(csv);
    if (!ran)
        return "ogr2ogr did not run (install gdal-bin with scripts/setup)";
    if (ogr2ogr.exitStatus() != QProcess::NormalExit || ogr2ogr.exitCode() != 0 || !QFile::exists(dgn))
        return "ogr2ogr failed: " + QString::fromLocal8Bit(ogr2ogr.readAllStandardError());
    return {};
}

QByteArray version8()
{
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += QByteArray(16, '\0');
    header += QByteArray("\x3E\x00\x03\x00\xFE\xFF\x09\x00", 8); // minor version, version 3, byte order, sector shift
    // Sector shift 9 means sectors of 512 bytes: the 32 bytes above are padded to a header sector
    // and two more of zeros.
    return header.leftJustified(1536, '\0');
}

} // namespace sketra::test::dgn
