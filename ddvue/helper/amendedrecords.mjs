// SPDX-License-Identifier: GPL-3.0-or-later
//
// Records that LibreDWG's DXF writer writes whole but for groups that it
// leaves out, where a reader takes their absence for another value and so
// draws the entity otherwise than the drawing holds it:
//
//   LEADER      its hook line direction (74), left out when it is 0:
//               with it absent, GDAL (as ezdxf) takes the hook line, or
//               for a curved leader the direction it ends in, as running
//               the same way as the leader's horizontal direction rather
//               than against it, and the curve bends back on itself at
//               the text.
//   ACAD_TABLE  the rotation (50) and scale (41, 42, 43) its block is
//               inserted with (tableplacement.mjs), which the writer
//               leaves out; the DXF road inserts the block as the block
//               reference part of the record says.
//
// The amended record is the writer's with the missing groups written after
// the subclass marker they belong to.

import { field } from './decodeddrawing.mjs';
import { num } from './dxfrecords.mjs';
import { tablePlacement } from './tableplacement.mjs';

const AMENDED = new Map([
  ['LEADER', {
    subclass: 'AcDbLeader',
    groups: (wasm, object) => [[74, flag(field(wasm, wasm.dwg_object_to_entity_tio(object), 'hookline_dir'))]],
  }],
  ['ACAD_TABLE', { subclass: 'AcDbBlockReference', groups: tableGroups }],
]);

// Only what differs from an insert's defaults.
function tableGroups(wasm, object) {
  const place = tablePlacement(wasm, object);
  if (!place)
    return [];
  const groups = [];
  for (const [code, value] of [[41, place.scale.x], [42, place.scale.y], [43, place.scale.z]])
    if (value !== 1)
      groups.push([code, num(value)]);
  if (place.rotation !== 0)
    groups.push([50, num((place.rotation * 180) / Math.PI)]);
  return groups;
}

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
  const own = amendment.groups(wasm, object)
    .filter(([code]) => !groups.some(([c]) => Number(c) === code));
  const marker = groups.findIndex(([code, value]) => Number(code) === 100 && value.trim() === amendment.subclass);
  if (own.length === 0 || marker < 0)
    return null;
  return [...groups.slice(0, marker + 1), ...own, ...groups.slice(marker + 1)];
}
