// SPDX-License-Identifier: GPL-3.0-or-later
//
// dwg2dxf — converts DWG drawings to DXF for the drawing viewer control,
// with LibreDWG compiled to WebAssembly.
//
// Runs as a process of its own beside the viewer (the converter it uses is
// GPL-licensed and stays a separate program); the conversation is the one of
// helperloop.mjs.
//
// The WebAssembly module is compiled once; every drawing gets an instance of
// its own, with fresh memory. The converter keeps state between calls that a
// second drawing inherits: run in one instance, a drawing converted after
// another one could come out different (and unreadable) from the same
// drawing converted alone.
//
// LibreDWG's DXF writer leaves out entities it has decoded (tables as a
// bare kind, the entities of add-on programs, entities of later releases in
// an older drawing's DXF): they are written from the decoded objects
// (leftoutrecords.mjs). Where the writer traps on an object, the drawing is
// written without it (dwgwriter.mjs). Besides the DXF, the answer says how
// many of the entities model space shows the DXF does not (leftoutcount.mjs),
// and the viewer tells the user so.

import { ConversionError, compiledConverter, packageFolder, quietConsole, readDrawing, serve, writeDxf }
  from './helperloop.mjs';
import { DecodedDrawing } from './decodeddrawing.mjs';
import { blockNames, dxfRecords, heldHandles, spliceDxf } from './dxfrecords.mjs';
import { WriterTrap, writeAroundTraps, writeDxf as writeWithLibreDwg } from './dwgwriter.mjs';
import { kindsText, leftOutCount } from './leftoutcount.mjs';
import { recordsFor } from './leftoutrecords.mjs';

quietConsole();

const folder = packageFolder(import.meta.url, '@mlightcad/libredwg-web/wasm');
const freshInstance = await compiledConverter('dwg2dxf', `${folder}/libredwg-web.js`, `${folder}/libredwg-web.wasm`);

// LibreDWG's error bits that mean the file itself is broken: classes,
// sections or pages missing, or no DWG at all.
const DAMAGED = 128 | 256 | 512 | 2048;

// Kinds whose records are structure, not entities of their own.
const STRUCTURE = new Set(['BLOCK', 'ENDBLK', 'SEQEND']);
// Kinds the DXF holds but the DXF road does not draw from their records:
// their frames take the records' place.
const REPLACED_WHEN_HELD = new Set(['IMAGE', 'PDFUNDERLAY', 'DWFUNDERLAY', 'DGNUNDERLAY']);
// The kinds the second converter (dxfrw2dxf.mjs) writes: what it would
// keep of a drawing, to weigh against a DXF with trapping objects left out.
const SECOND_CONVERTER_KINDS = new Set(['LINE', 'ARC', 'CIRCLE', 'ELLIPSE', 'HATCH', 'INSERT', 'LWPOLYLINE', 'MTEXT',
  'POINT', 'POLYLINE_2D', 'POLYLINE_3D', 'SPLINE', 'TEXT', 'SOLID']);
// Time for finding the objects the writer traps on; the viewer waits a
// minute for the whole conversion.
const TRAP_SEARCH_MS = 40000;

// Handles of objects that make the writer trap, for the tests: no drawing
// we have makes it trap by itself.
function trapsForTests() {
  return (process.env.SKETRA_DWG2DXF_TRAP_ON ?? '').split(',').map((h) => h.trim().toUpperCase()).filter(Boolean);
}

// The objects to try leaving out, in the order the writer meets them:
// entities first, then other objects that are no table or its entry.
function trapCandidates(drawing) {
  const entities = [], others = [];
  for (const { index, object, kind, entity } of drawing.objects()) {
    if (entity && !STRUCTURE.has(kind) && !kind.startsWith('VERTEX'))
      entities.push(index);
    else if (!entity && kind !== 'BLOCK_HEADER' && !kind.endsWith('_CONTROL') && !isTable(drawing.wasm, object))
      others.push(index);
  }
  return [...entities, ...others];
}

function isTable(wasm, object) {
  try {
    return wasm.dwg_obj_is_table(object) !== 0 || wasm.dwg_obj_is_control(object) !== 0;
  } catch {
    return true;
  }
}

function release(bytes) {
  return bytes.subarray(0, 6).toString('latin1');
}

// LibreDWG's DXF of the drawing; where the writer traps while writing,
// without the objects it traps on.
async function libreDwgDxf(bytes) {
  const trapOn = trapsForTests();
  try {
    return { ...(await writeWithLibreDwg(freshInstance, bytes, { trapOn })), trapped: [] };
  } catch (e) {
    if (!(e instanceof WriterTrap) || !e.writing)
      throw e;
    const candidates = trapCandidates(new DecodedDrawing(e.wasm, e.data, release(bytes)));
    return writeAroundTraps(freshInstance, bytes, candidates, { trapOn, deadline: Date.now() + TRAP_SEARCH_MS });
  }
}

// The DXF with the entities the writer left out written in; returns the
// new text and the handles of the entities it holds.
function withLeftOut(drawing, text) {
  const { records } = dxfRecords(text);
  const held = heldHandles(records);
  drawing.useNames(blockNames(records));
  const modelSpace = drawing.modelSpaceHandle();
  const replaced = new Map(), added = new Map();
  for (const { object, handle, kind, entity } of drawing.objects()) {
    if (!entity || STRUCTURE.has(kind) || (held.has(handle) && !REPLACED_WHEN_HELD.has(kind)))
      continue;
    const owner = drawing.owners.get(handle);
    if (owner === undefined || (owner !== modelSpace && drawing.blockName(owner).toUpperCase().startsWith('*PAPER_SPACE')))
      continue;
    const made = recordsFor(drawing, object, kind);
    if (!made)
      continue;
    if (held.has(handle)) {
      replaced.set(handle, made.records);
    } else {
      const key = owner === modelSpace ? '' : owner;
      added.set(key, [...(added.get(key) ?? []), ...made.records]);
    }
  }
  const spliced = spliceDxf(text, replaced, added, modelSpace);
  for (const handle of replaced.keys())
    held.delete(handle);
  return { text: spliced.text, held, placed: spliced.placed };
}

async function convert(input, output) {
  const bytes = readDrawing(input);
  const done = await libreDwgDxf(bytes);
  // Warnings come back as low error bits; a DXF that was written counts.
  if (!done.dxf)
    throw new ConversionError(`no DXF written (error code ${done.writeError})`, (done.writeError & DAMAGED) !== 0);
  if (done.dxf.length === 0)
    throw new ConversionError(`empty DXF (error code ${done.writeError})`, (done.writeError & DAMAGED) !== 0);
  const drawing = new DecodedDrawing(done.wasm, done.data, release(bytes));
  const { text, held, placed } = withLeftOut(drawing, done.dxf.toString('latin1'));
  const shown = drawing.shownEntities();
  const { count, kinds } = leftOutCount(shown, held, placed);
  const details = [];
  if (done.trapped.length > 0) {
    const trappedHandles = new Set();
    for (const { index, handle } of drawing.objects())
      if (done.trapped.includes(index))
        trappedHandles.add(handle);
    details.push(`written without ${[...trappedHandles].join(', ')}, which the writer traps on`);
    // The second converter keeps fewer kinds; where it would keep more of
    // this drawing all the same, it is asked instead.
    const secondKeeps = shown.filter(({ kind }) => SECOND_CONVERTER_KINDS.has(kind)).length;
    if (shown.length - count < secondKeeps)
      throw new ConversionError(`${details[0]}: the second converter keeps more of the drawing`, false);
  }
  if (count > 0)
    details.push(`left out: ${kindsText(kinds)}`);
  writeDxf(output, Buffer.from(text, 'latin1'));
  return { leftOut: count, detail: details.join('; ') };
}

await serve(convert);
