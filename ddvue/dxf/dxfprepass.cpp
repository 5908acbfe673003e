// SPDX-License-Identifier: MIT
#include "dxfprepass.h"

#include "dxfgroups.h"
#include "prepasscopy.h"
#include "prepassscan.h"

#include <QAtomicInteger>

#include <unistd.h>

namespace ddvue::dxf {

// Prepares a drawing for GDAL in up to two passes. The first scans the groups; the second, run for
// binary files, converted DWGs and drawings whose scan asks for it, writes an ASCII copy in
// memory. The result owns that copy and unlinks it when destroyed, so it must outlive the use of
// gdalName.
PrePass::PrePass(PrePass &&other) noexcept { *this = std::move(other); }

PrePass &PrePass::operator=(PrePass &&other) noexcept
{
    if (this != &other) {
        if (!m_copy.isEmpty())
            VSIUnlink(m_copy.constData());
        error = std::move(other.error);
        gdalName = std::move(other.gdalName);
        utf8 = other.utf8;
        setAside = other.setAside;
        entities = other.entities;
        expanded = other.expanded;
        notes = std::move(other.notes);
        m_copy = std::move(other.m_copy);
        // Emptied so that the other's destructor does not unlink the copy now held here.
        other.m_copy.clear();
    }
    return *this;
}

PrePass::~PrePass()
{
    if (!m_copy.isEmpty())
        VSIUnlink(m_copy.constData());
}

const Note *PrePass::noteOf(const char *linetype) const
{
    const std::optional<std::size_t> index = noteIndex(linetype);
    return index && *index < notes.size() ? &notes[*index] : nullptr;
}

namespace {

// Names under /vsimem/ are shared by the whole process, so an atomic counter keeps drawings opened
// at the same time apart.
QByteArray memoryName()
{
    static QAtomicInteger<quint64> next = 0;
    return "/vsimem/ddvue-" + QByteArray::number(qint64(::getpid())) + "-" + QByteArray::number(next.fetchAndAddRelaxed(1))
           + ".dxf";
}

} // namespace

PrePass prePass(const QByteArray &gdalName, bool convertedDwg)
{
    PrePass out;
    Scan scan(mostExpanded);
    bool binary = false;
    {
        // The reader only moves forward, so the second pass opens the file anew.
        GroupReader reader(gdalName);
        if (!reader.isOpen()) {
            out.error = QStringLiteral("the file cannot be opened");
            return out;
        }
        binary = reader.isBinary();
        if (!scan.run(reader)) {
            out.error = scan.error();
            return out;
        }
    }
    const ScanFindings &found = scan.findings();
    out.utf8 = found.tables.utf8;
    out.setAside = found.setAside;
    out.entities = found.entities;
    out.expanded = found.expanded;
    if (!binary && !convertedDwg && !found.needsCopy) {
        out.gdalName = gdalName;
        return out;
    }
    const QByteArray name = memoryName();
    GroupReader reader(gdalName);
    GroupWriter writer(name);
    // The copy is ours to remove from here on.
    out.m_copy = name;
    if (!reader.isOpen() || !writer.isOpen()) {
        out.error = QStringLiteral("no room for the copy of the drawing");
        return out;
    }
    Copy copy(found, convertedDwg, writer, out.notes);
    const bool ok = copy.run(reader);
    // close() stands first so that it runs even when the copying failed.
    if (!writer.close() || !ok) {
        out.error = copy.error().isEmpty() ? QStringLiteral("the copy of the drawing could not be written") : copy.error();
        return out;
    }
    // Set last, so a failed copy leaves no name to open.
    out.gdalName = name;
    return out;
}

} // namespace ddvue::dxf
