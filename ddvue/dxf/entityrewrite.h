// SPDX-License-Identifier: MIT
#pragma once
// How our pass gives GDAL an entity that GDAL cannot read as it stands, or
// reads otherwise than CAD programs draw it: each kind of entity the pass
// looks into has a rewrite of its own (a function in a file of its own),
// from the entity's groups and the drawing's tables to the groups GDAL is
// to read in its place and the note of what GDAL would still drop.
//
// The pass reads a file twice. The scan asks a rewrite only for its verdict
// (whether GDAL needs a copy of the file, and whether the entity is left
// out); the copy asks for the groups.

#include "dxfgroups.h"
#include "dxfsubstitutes.h"
#include "entitynote.h"

#include <optional>
#include <vector>

namespace ddvue::dxf {

enum class Aim {
    Judge, // only the outcome; the groups may be left empty
    Write, // the outcome and the groups
};

struct Rewrite {
    enum class Outcome {
        Same,     // the entity goes to GDAL as it is (`groups` are its own)
        Replaced, // `groups` go in its place (none: nothing of it is drawn)
        LeftOut,  // nothing to draw it by: left out, and counted
    };
    Outcome outcome = Outcome::Same;
    std::vector<Group> groups; // whole entities, each from its group 0
    // What GDAL drops of the last entity of `groups`: that entity gets the
    // note's name as its linetype.
    std::optional<Note> note;
    // An insert's attribute written as its frame: GDAL takes nothing but
    // attributes between an insert and its SEQEND, so the frame goes after.
    bool afterInsert = false;
};

inline Rewrite same(std::vector<Group> entity) { return {Rewrite::Outcome::Same, std::move(entity), {}, false}; }
inline Rewrite replaced(std::vector<Group> groups = {}, std::optional<Note> note = {})
{
    return {Rewrite::Outcome::Replaced, std::move(groups), std::move(note), false};
}
inline Rewrite leftOut() { return {Rewrite::Outcome::LeftOut, {}, {}, false}; }
// The entity as it is, with a note.
inline Rewrite noted(std::vector<Group> entity, Note note) { return replaced(std::move(entity), std::move(note)); }

// An entity that dxfsubstitutes.h writes as others: `entity` goes on as it
// is where the substitute says so.
Rewrite substitutedBy(Substitute substitute, std::vector<Group> &entity);

// The entities the pass looks into, by type; all others go through as they
// are. `Proxy` are proxies and the entities of kinds that neither GDAL nor
// the pass draws from their own groups, which may carry the graphics a CAD
// program drew them with.
enum class Kind { Other, Text, MText, Spline, Hatch, Unbounded, Proxy, Polyline, Mesh, Wipeout, Table, Dimension };
Kind kindOf(const QByteArray &type);

} // namespace ddvue::dxf
