// SPDX-License-Identifier: MIT
#pragma once
// GDAL gives an entity inside a block the colour of the insert's layer
// where the entity says "by layer"; CAD programs give it its own layer's,
// unless that is layer 0. Such an entity goes to GDAL with its layer's
// colour written out: this finds where, group by group.

#include "drawingtables.h"

namespace ddvue::dxf {

class BlockEntityColour {
public:
    explicit BlockEntityColour(const DrawingTables &tables) : m_tables(tables) {}

    // An entity (or any record) starts.
    void start() { m_own = nullptr; }

    // At a group of an entity inside a block, after its group 0: hands the
    // groups of its layer's colour to `take(code, value)` where they go,
    // before this group or in its place (a colour "by layer"); true for the
    // latter.
    template <typename Take> bool putAt(int code, const QByteArray &value, Take &&take)
    {
        const Place place = placeAt(code, value);
        if (place == Place::None)
            return false;
        take(62, m_written.index);
        if (!m_written.trueColour.isEmpty())
            take(420, m_written.trueColour);
        return place == Place::Instead;
    }

private:
    enum class Place { None, Before, Instead };
    Place placeAt(int code, const QByteArray &value);

    const DrawingTables &m_tables;
    const LayerColour *m_own = nullptr; // the colour of the entity's layer, while it may go in
    LayerColour m_written;
};

} // namespace ddvue::dxf
