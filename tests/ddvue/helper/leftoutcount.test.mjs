// SPDX-License-Identifier: GPL-3.0-or-later
//
// The count of what the picture of a converted drawing does not show.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { leftOutCount } from '../../../ddvue/helper/leftoutcount.mjs';
import { dxfRecords, heldHandles, spliceDxf } from '../../../ddvue/helper/dxfrecords.mjs';
import { convert, fixture, packageInstalled } from './helperrun.mjs';

test('an entity counts as left out when the DXF holds neither it nor what was written for it', () => {
  const cases = [
    { why: 'held whole', kind: 'LINE', held: true, placed: false, counted: 0 },
    { why: 'not held', kind: 'LINE', held: false, placed: false, counted: 1 },
    { why: 'written in its place', kind: 'ACAD_TABLE', held: false, placed: true, counted: 0 },
    { why: 'an add-on entity without graphics', kind: 'TCH_TEXT', held: false, placed: false, counted: 1 },
    { why: 'a picture held but not framed', kind: 'IMAGE', held: true, placed: false, counted: 1 },
    { why: 'a picture framed', kind: 'IMAGE', held: false, placed: true, counted: 0 },
    { why: 'a viewport draws nothing', kind: 'VIEWPORT', held: false, placed: false, counted: 0 },
  ];
  for (const c of cases) {
    const { count, kinds } = leftOutCount([{ handle: 'A1', kind: c.kind }], new Set(c.held ? ['A1'] : []),
      new Set(c.placed ? ['A1'] : []));
    assert.equal(count, c.counted, c.why);
    assert.equal(kinds.get(c.kind) ?? 0, c.counted, c.why);
  }
});

test('a bare kind, as the writer leaves a table, holds no entity and is taken out', () => {
  const dxf = ['  0', 'SECTION', '  2', 'ENTITIES', '  0', 'LINE', '  5', '1F', '  8', '0', '  0', 'ACAD_TABLE',
    '  0', 'ENDSEC', '  0', 'EOF', ''].join('\r\n');
  assert.deepEqual([...heldHandles(dxfRecords(dxf).records)], ['1F']);
  const { text, placed } = spliceDxf(dxf, new Map(), new Map([['', [[[0, 'INSERT'], [5, '2A'], [2, '*T1']]]]]), '');
  assert.ok(!text.includes('ACAD_TABLE'));
  assert.ok(text.includes('  0\r\nINSERT\r\n  5\r\n2A\r\n  2\r\n*T1\r\n  0\r\nENDSEC'), text);
  assert.deepEqual([...placed], ['2A']);
});

const skip = !packageInstalled() ? 'the converter package is not installed'
  : !process.env.SKETRA_FIXTURES ? 'no shared fixtures' : false;

// Each drawing's count is what its picture does not show: before, the
// table written as a bare kind counted as held (example_2010.dwg said 0
// with the table missing), and the entities of blocks that model space
// does not show counted (AecObjects.dwg).
test('the count of the fixtures is what their pictures leave out', { skip }, async () => {
  for (const [drawing, expected] of [['drawings/example_2010.dwg', 0], ['drawings/example_r14.dwg', 0],
    ['drawings/AecObjects.dwg', 0], ['drawings/export_sample.dwg', 0]]) {
    const { answer } = await convert(fixture(drawing));
    assert.equal(answer.ok, true, `${drawing}: ${answer.error}`);
    assert.equal(answer.left_out, expected, `${drawing}: ${answer.detail}`);
  }
});
