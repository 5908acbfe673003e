// SPDX-License-Identifier: GPL-3.0-or-later
//
// Records that LibreDWG's DXF writer writes whole but for a group that it
// leaves out when its value is 0, where a reader takes the group's absence
// for 1 and so draws the entity otherwise than the drawing holds it:
//
//   LEADER  its hook line direction (74): with it absent, GDAL (as ezdxf)
//           takes the hook line, or for a curved leader the direction it
//           ends in, as running the same way as the leader's horizontal
//           direction rather than against it, and the curve bends back on
//           itself at the text.
//
// The amended record is the writer's with the missing group written after
// the entity's own subclass marker.

import { field } from './decodeddrawing.mjs';

const AMENDED = new Map([
  ['LEADER', { subclass: 'AcDbLeader', groups: (wasm, tio) => [[74, flag(field(wasm, tio, 'hookline_dir'))]] }],
]);

function flag(value) {
  return value === 1 || value === true ? '1' : '0';
}

export function amendedKinds() {
  return new Set(AMENDED.keys());
}

// `groups`: the record as the writer wrote it ([code, value], its group 0
// first). The record with the groups it lacks; null when it lacks none.
export function amendedRecord(drawing, object, kind, groups) {
  const amendment = AMENDED.get(kind);
  if (!amendment)
    return null;
  const wasm = drawing.wasm;
  const own = amendment.groups(wasm, wasm.dwg_object_to_entity_tio(object))
    .filter(([code]) => !groups.some(([c]) => Number(c) === code));
  const marker = groups.findIndex(([code, value]) => Number(code) === 100 && value.trim() === amendment.subclass);
  if (own.length === 0 || marker < 0)
    return null;
  return [...groups.slice(0, marker + 1), ...own, ...groups.slice(marker + 1)];
}
