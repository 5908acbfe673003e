// SPDX-License-Identifier: MIT
#pragma once
// An insert's attributes lie in the insert's space. GDAL takes an
// attribute's space (model or paper) from the attribute's own group 67,
// and the DWG converter writes the attributes of an insert in paper space
// without one: a title block's values would stand in model space, at
// their paper coordinates, and widen the drawing's extents to them.
//
// Told of the records in turn (an INSERT, then its ATTRIBs up to its
// SEQEND), it gives an attribute that names no space of its own the space
// of its insert.

#include "dxfgroups.h"

#include <QByteArray>

#include <vector>

namespace ddvue::dxf {

class AttributeSpace {
public:
    void startRecord(const QByteArray &type);
    // A group of the record being read.
    void take(int code, const QByteArray &value);
    // An ATTRIB's groups, from its group 0 on: its insert's space where it
    // names none and the insert lies in paper space. True when it changed.
    bool settle(std::vector<Group> &attribute) const;

private:
    bool m_insert = false;   // an INSERT's own groups are being read
    QByteArray m_space;      // the insert's group 67; empty: model space
};

} // namespace ddvue::dxf
