// SPDX-License-Identifier: GPL-3.0-or-later
//
// A table from a DWG is placed as its block reference says (rotation and
// scale), never by the horizontal direction that LibreDWG decodes as
// garbage for tables of 2004 and 2007. No fixture holds a turned table:
// the decoded table's rotation is set in memory, as a turned table would
// have it.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

import { amendedRecord } from '../../../ddvue/helper/amendedrecords.mjs';
import { DecodedDrawing, handleOf } from '../../../ddvue/helper/decodeddrawing.mjs';
import { recordsFor } from '../../../ddvue/helper/leftoutrecords.mjs';
import { fixture, helperFolder, packageInstalled } from './helperrun.mjs';

const skip = !packageInstalled() ? 'the converter package is not installed'
  : !fixture('drawings/example_2007.dwg') ? 'no shared fixtures' : false;

// The decoded drawing and its table `handle`.
async function tableOf(file, handle) {
  const folder = path.join(helperFolder, 'node_modules/@mlightcad/libredwg-web/wasm');
  const { default: createModule } = await import(pathToFileURL(path.join(folder, 'libredwg-web.js')).href);
  const wasm = await createModule({ print: () => {}, printErr: () => {} });
  const bytes = fs.readFileSync(file);
  wasm.FS.writeFile('/in.dwg', bytes);
  const drawing = new DecodedDrawing(wasm, wasm.dwg_read_file('/in.dwg').data, bytes.subarray(0, 6).toString('latin1'));
  for (const { object, handle: h } of drawing.objects())
    if (h === handle)
      return { drawing, wasm, object };
  throw new Error(`no object ${handle}`);
}

// Sets the decoded table's field `name` (doubles, one or three) in memory.
function setField(wasm, object, name, ...values) {
  const tio = wasm.dwg_object_to_entity_tio(object);
  const at = tio + wasm.dwg_dynapi_entity_field_offset(tio, name);
  const memory = new DataView(wasm.HEAPU8.buffer);
  values.forEach((v, i) => memory.setFloat64(at + 8 * i, v, true));
}

function value(groups, code) {
  const g = groups.find(([c]) => c === code);
  return g ? Number(g[1]) : undefined;
}

// The table record as the writer writes it for example_2007.dwg: its block
// reference part without rotation or scale, its direction garbage.
const written = [[0, 'ACAD_TABLE'], [5, '4F2'], [100, 'AcDbEntity'], [8, 'Tavolo 3'], [100, 'AcDbBlockReference'],
  [10, '3298.794776911745'], [20, '839.6133480853896'], [30, '0.0'], [2, '*T14'], [100, 'AcDbTable'],
  [11, '-2.000000000009161'], [21, '1.0'], [31, '8.658207398223617E-304']];

test('a table of 2007 is turned and scaled as its block reference says', { skip }, async () => {
  const { drawing, wasm, object } = await tableOf(fixture('drawings/example_2007.dwg'), '4F2');
  assert.equal(handleOf(wasm, object), '4F2');
  // As decoded: unturned, unscaled; the record stays as written.
  assert.equal(amendedRecord(drawing, object, 'ACAD_TABLE', written), null);
  setField(wasm, object, 'rotation', Math.PI / 6);
  setField(wasm, object, 'scale', 2, 2, 1);
  const amended = amendedRecord(drawing, object, 'ACAD_TABLE', written);
  assert.ok(amended);
  // In the block reference's part, before the table's own.
  const part = amended.slice(amended.findIndex(([c, v]) => c === 100 && v === 'AcDbBlockReference'),
    amended.findIndex(([c, v]) => c === 100 && v === 'AcDbTable'));
  assert.ok(Math.abs(value(part, 50) - 30) < 1e-9);
  assert.equal(value(part, 41), 2);
  assert.equal(value(part, 42), 2);
  assert.equal(value(part, 43), undefined);
  assert.deepEqual(amended.filter(([c]) => c === 11), [[11, '-2.000000000009161']], 'the rest as written');
});

test('a table the writer leaves out is turned as its block reference says, not by its direction', { skip }, async () => {
  // example_r14.dwg: the table's direction decodes as (1, 0, 0).
  const { drawing, wasm, object } = await tableOf(fixture('drawings/example_r14.dwg'), '4F2');
  const insert = () => recordsFor(drawing, object, 'ACAD_TABLE').records[0];
  assert.equal(insert()[0][1], 'INSERT');
  assert.equal(value(insert(), 50), 0);
  setField(wasm, object, 'rotation', Math.PI / 2);
  assert.ok(Math.abs(value(insert(), 50) - 90) < 1e-9);
  // A rotation or a placement that did not decode: unturned.
  for (const [name, values] of [['rotation', [Number.NaN]], ['extrusion', [0, 0, 0]]]) {
    setField(wasm, object, 'rotation', Math.PI / 2);
    setField(wasm, object, 'extrusion', 0, 0, 1);
    setField(wasm, object, name, ...values);
    assert.equal(value(insert(), 50), 0, name);
    assert.equal(value(insert(), 10), 3298.7947769117454, name);
  }
});
