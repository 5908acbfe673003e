// SPDX-License-Identifier: MIT
#include "blockcolour.h"

#include "dxfgroups.h"

namespace ddvue::dxf {

namespace {

// The groups every entity starts with; after them, an entity that named no
// colour of its own is by layer.
bool opening(int code, const QByteArray &value)
{
    switch (code) {
    case 5: case 102: case 330: case 360: case 67: case 410: case 8: case 6: case 347: case 430: case 440: case 370:
    case 48: case 60: case 390: case 284:
        return true;
    case 100:
        return value.trimmed() == "AcDbEntity";
    default:
        return false;
    }
}

} // namespace

BlockEntityColour::Place BlockEntityColour::placeAt(int code, const QByteArray &value)
{
    if (code == 8) {
        const QByteArray layer = value.trimmed().toUpper();
        const auto found = m_tables.layers.find(layer);
        m_own = layer != "0" && found != m_tables.layers.end() ? &found->second : nullptr;
        return Place::None;
    }
    if (!m_own)
        return Place::None;
    if (code == 62 || code == 420) {
        const bool byLayer = code == 62 && integer(value) == 256;
        if (!byLayer) {
            m_own = nullptr;
            return Place::None;
        }
    } else if (opening(code, value)) {
        return Place::None;
    }
    m_written = *m_own;
    m_own = nullptr;
    return code == 62 || code == 420 ? Place::Instead : Place::Before;
}

} // namespace ddvue::dxf
