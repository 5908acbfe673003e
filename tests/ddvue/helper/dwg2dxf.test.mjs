// SPDX-License-Identifier: GPL-3.0-or-later
//
// The DWG helper on the shared fixtures: what LibreDWG's DXF writer leaves
// out is written from the decoded objects, kind by kind; the count of what
// is left out; a writer that traps on an object.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { dxfRecords, entityRecords } from '../../../ddvue/helper/dxfrecords.mjs';
import { convert, fixture, packageInstalled } from './helperrun.mjs';

const skip = !packageInstalled() ? 'the converter package is not installed'
  : !process.env.SKETRA_FIXTURES ? 'no shared fixtures' : false;

// The DXF's entity records: kind, handle and their groups as [code, value].
function entities(dxf) {
  const { lines, records } = dxfRecords(dxf);
  return entityRecords(records).map((r) => {
    const groups = [];
    for (let i = r.start + 2; i + 1 < r.end; i += 2)
      groups.push([Number(lines[i].trim()), lines[i + 1].replace(/\r$/, '').trim()]);
    return { kind: r.kind, handle: r.handle, section: r.section, groups };
  });
}

function value(record, code) {
  const g = record.groups.find(([c]) => c === code);
  return g ? g[1] : undefined;
}

function byHandle(dxf, handle) {
  return entities(dxf).find((r) => r.handle === handle);
}

test('a table the writer leaves out is an insert of its block at its insertion point', { skip }, async () => {
  // example_r14.dwg: the writer of an R14 DXF leaves the table out.
  const { answer, dxf } = await convert(fixture('drawings/example_r14.dwg'));
  assert.equal(answer.ok, true, answer.error);
  const table = byHandle(dxf, '4F2');
  assert.equal(table?.kind, 'INSERT');
  assert.equal(value(table, 2), '*T14');
  assert.ok(Math.abs(Number(value(table, 10)) - 3298.7947769117454) < 1e-9);
  assert.ok(Math.abs(Number(value(table, 20)) - 839.6133480853896) < 1e-9);
  assert.match(dxf, /AcDbBlockBegin\r?\n {2}2\r?\n\*T14\r?\n/, 'the block is there to insert');
});

test('a table written as a bare kind is drawn by the graphics it carries', { skip }, async () => {
  // example_2010.dwg: LibreDWG decodes no table of 2010 (no block, no
  // point) and writes "0/ACAD_TABLE" alone.
  const { answer, dxf } = await convert(fixture('drawings/example_2010.dwg'));
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.left_out, 0);
  const table = byHandle(dxf, '4F2');
  assert.equal(table?.kind, 'ACAD_PROXY_ENTITY');
  assert.equal(value(table, 92), '5568');
  assert.equal(value(table, 8), 'Tavolo 3');
  assert.ok(!entities(dxf).some((r) => r.groups.length === 0 && r.kind === 'ACAD_TABLE'), 'the bare record is gone');
});

test('a multileader the writer leaves out is its leader line, arrowhead and text', { skip }, async () => {
  const { dxf } = await convert(fixture('drawings/example_r14.dwg'));
  const all = entities(dxf).filter((r) => r.kind !== 'VERTEX' && r.kind !== 'SEQEND');
  const at = all.findIndex((r) => r.handle === '640');
  assert.equal(all[at]?.kind, 'POLYLINE');
  const pieces = all.slice(at, at + 4).map((r) => r.kind);
  assert.ok(pieces.includes('SOLID'), pieces.join(' '));
  const text = all.slice(at, at + 5).find((r) => r.kind === 'MTEXT');
  assert.ok(text, pieces.join(' '));
  assert.equal(value(text, 1), 'xx\\P\\pxt1;xx');
  assert.equal(value(text, 40), '4');
});

test('a wipeout the writer leaves out is a wipeout of its boundary', { skip }, async () => {
  const { dxf } = await convert(fixture('drawings/example_r14.dwg'));
  for (const handle of ['258', '75A']) {
    const wipeout = byHandle(dxf, handle);
    assert.equal(wipeout?.kind, 'WIPEOUT', handle);
    assert.ok(wipeout.groups.filter(([c]) => c === 14).length >= 2, handle);
  }
});

test('an image is drawn by its frame', { skip }, async () => {
  // r2004_Leader.dwg: five images, written by the writer as IMAGE records,
  // which the DXF road does not draw.
  const { answer, dxf } = await convert(fixture('drawings2/r2004_Leader.dwg'));
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.left_out, 0);
  const all = entities(dxf);
  assert.equal(all.filter((r) => r.kind === 'IMAGE').length, 0);
  // The first is clipped by a pentagon: its frame is that boundary.
  const frame = byHandle(dxf, '81B');
  assert.equal(frame?.kind, 'LWPOLYLINE');
  assert.equal(value(frame, 70), '1');
  assert.equal(frame.groups.filter(([c]) => c === 10).length, 5);
  assert.ok(Math.abs(Number(value(frame, 10)) - 19.43106016160436) < 1e-9);
});

test('entities of add-on programs are proxies with their own graphics, layer and colour', { skip }, async () => {
  // AecObjects.dwg: a wall, a door and two windows of AutoCAD
  // Architecture. (No fixture holds TArch entities; they take the same
  // road.)
  const { answer, dxf } = await convert(fixture('drawings/AecObjects.dwg'));
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.left_out, 0);
  const proxies = entities(dxf).filter((r) => r.kind === 'ACAD_PROXY_ENTITY');
  assert.deepEqual(proxies.map((r) => value(r, 92)).sort(), ['304', '308', '308', '676']);
  for (const p of proxies) {
    assert.ok(value(p, 8) !== undefined);
    const hex = p.groups.filter(([c]) => c === 310).map(([, v]) => v).join('');
    assert.equal(hex.length / 2, Number(value(p, 92)));
    // The graphics begin with their own size.
    assert.equal(Buffer.from(hex, 'hex').readUInt32LE(0), Number(value(p, 92)));
  }
});

test('meshes the writer writes are kept as written', { skip }, async () => {
  const { answer, dxf } = await convert(fixture('drawings2/r2004_Surface.dwg'));
  assert.equal(answer.ok, true, answer.error);
  assert.equal(entities(dxf).filter((r) => r.kind === 'MESH' && r.groups.length > 10).length, 2);
});

test('a drawing that traps a fresh writer is written whole by the first converter', { skip }, async () => {
  // ACAD_r2004_sample.dwg: dwg_write_dxf traps ("table index is out of
  // bounds") in a fresh instance; read first, it writes the drawing whole.
  const { answer, dxf } = await convert(fixture('dwg/ACAD_r2004_sample.dwg'));
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.left_out, 0);
  const kinds = new Set(entities(dxf).map((r) => r.kind));
  for (const kind of ['XLINE', 'RAY', 'SPLINE', 'DIMENSION', 'MULTILEADER', 'INSERT', 'WIPEOUT'])
    assert.ok(kinds.has(kind), kind);
});

test('an object the writer traps on is left out, counted and named; the rest is written', { skip }, async () => {
  // The helper's seam makes the writer trap on the insert 1D5 and the
  // wipeout 258: the drawing is written without them; the wipeout is then
  // written from its decoded object, the insert is left out.
  const { answer, dxf } = await convert(fixture('drawings/example_2010.dwg'), { SKETRA_DWG2DXF_TRAP_ON: '1D5,258' });
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.left_out, 1);
  assert.match(answer.detail, /1D5/);
  assert.match(answer.detail, /INSERT 1/);
  assert.equal(byHandle(dxf, '1D5'), undefined);
  assert.equal(byHandle(dxf, '258')?.kind, 'WIPEOUT');
  assert.equal(byHandle(dxf, '1D6')?.kind, 'INSERT');
});
