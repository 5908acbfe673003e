// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where a table's block goes. A table is a block reference of its "*T"
// block: like an insert, it holds an insertion point, a rotation, a scale
// and an extrusion, and a CAD program draws the table as that block so
// placed. Its own horizontal direction is another matter: LibreDWG decodes
// it as garbage for tables of 2004 and 2007 ((-2, 1, 8.7e-304) in
// example_2007.dwg), and where a table's block is drawn turned already, it
// would turn it twice. The block reference's part comes first in the
// table's data and decodes right in every release we have (its insertion
// point is the one the program's own DXF gives); it is used where it is
// plainly valid, and the table is drawn unturned and unscaled otherwise.

import { field } from './decodeddrawing.mjs';

function finite(p) {
  return p && Number.isFinite(p.x) && Number.isFinite(p.y) && Number.isFinite(p.z ?? 0);
}

// {at, rotation (radians), scale {x, y, z}, extrusion} of the table
// `object`; null without a usable insertion point.
export function tablePlacement(wasm, object) {
  const tio = wasm.dwg_object_to_entity_tio(object);
  const at = field(wasm, tio, 'ins_pt');
  if (!finite(at))
    return null;
  const place = { at: { x: at.x, y: at.y, z: at.z ?? 0 }, rotation: 0, scale: { x: 1, y: 1, z: 1 }, extrusion: null };
  const extrusion = field(wasm, tio, 'extrusion');
  const unitExtrusion = finite(extrusion) && Math.abs(Math.hypot(extrusion.x, extrusion.y, extrusion.z) - 1) < 1e-9;
  if (!unitExtrusion)
    return place; // the block reference's part did not decode: unturned
  place.extrusion = extrusion;
  const rotation = field(wasm, tio, 'rotation');
  if (Number.isFinite(rotation) && Math.abs(rotation) <= 4 * Math.PI)
    place.rotation = rotation;
  const scale = field(wasm, tio, 'scale');
  const sane = (v) => Number.isFinite(v) && Math.abs(v) > 1e-9 && Math.abs(v) < 1e9;
  if (finite(scale) && sane(scale.x) && sane(scale.y) && sane(scale.z))
    place.scale = { x: scale.x, y: scale.y, z: scale.z };
  return place;
}
