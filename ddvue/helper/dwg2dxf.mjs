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
// Besides the DXF, the answer says how many of the drawing's entities the
// DXF leaves out: the converter drops what it cannot write (the proxies of
// older releases, such as multileaders and tables, or objects of add-on
// programs), and the viewer tells the user so.

import { ConversionError, compiledConverter, packageFolder, quietConsole, readDrawing, serve, writeDxf }
  from './helperloop.mjs';

quietConsole();

const folder = packageFolder(import.meta.url, '@mlightcad/libredwg-web/wasm');
const freshInstance = await compiledConverter('dwg2dxf', `${folder}/libredwg-web.js`, `${folder}/libredwg-web.wasm`);

// LibreDWG's error bits that mean the file itself is broken: classes,
// sections or pages missing, or no DWG at all.
const DAMAGED = 128 | 256 | 512 | 2048;

// Entity kinds as the DXF names them; kinds that only give a drawing its
// structure, or that nothing draws in model space, are not counted.
function kindOf(name) {
  for (const family of ['DIMENSION', 'POLYLINE', 'VERTEX'])
    if (name.startsWith(family) && name !== 'ARC_DIMENSION')
      return family;
  return name;
}
const NOT_COUNTED = new Set(['BLOCK', 'ENDBLK', 'SEQEND', 'VERTEX', 'VIEWPORT', 'LIGHT']);

// Entities of each kind in the DXF's blocks and entities sections.
function dxfKinds(dxf) {
  const lines = dxf.toString('latin1').split('\n');
  const counts = new Map();
  let section = '';
  for (let i = 0; i + 1 < lines.length; i += 2) {
    if (lines[i].trim() !== '0')
      continue;
    const value = lines[i + 1].trim();
    if (value === 'SECTION') {
      section = (lines[i + 3] ?? '').trim();
    } else if ((section === 'ENTITIES' || section === 'BLOCKS') && value !== 'ENDSEC') {
      counts.set(value, (counts.get(value) ?? 0) + 1);
    }
  }
  return counts;
}

// Entities of each kind in the drawing itself.
function dwgKinds(wasm, name) {
  const read = wasm.dwg_read_file(name);
  const counts = new Map();
  if (!read || !read.data)
    return counts;
  const objects = wasm.dwg_get_num_objects(read.data);
  for (let i = 0; i < objects; ++i) {
    const object = wasm.dwg_get_object(read.data, i);
    if (wasm.dwg_object_get_supertype(object) !== 0) // not an entity
      continue;
    const kind = kindOf(wasm.dwg_object_get_dxfname(object));
    counts.set(kind, (counts.get(kind) ?? 0) + 1);
  }
  return counts;
}

function leftOut(wasm, inName, dxf) {
  try {
    const written = dxfKinds(dxf);
    let count = 0;
    const kinds = [];
    for (const [kind, n] of dwgKinds(wasm, inName)) {
      const missing = n - (written.get(kind) ?? 0);
      if (missing > 0 && !NOT_COUNTED.has(kind)) {
        count += missing;
        kinds.push(`${kind} ${missing}`);
      }
    }
    return { leftOut: count, detail: kinds.join(', ') };
  } catch (e) {
    // The DXF is there; only the count could not be made.
    return { leftOut: 0, detail: `not counted: ${e}` };
  }
}

async function convert(input, output) {
  const bytes = readDrawing(input);
  const wasm = await freshInstance();
  const inName = '/in.dwg';
  const outName = '/out.dxf';
  wasm.FS.writeFile(inName, bytes);
  const error = wasm.dwg_write_dxf(inName, outName);
  // Warnings come back as low error bits; a DXF that was written counts.
  if (!wasm.FS.analyzePath(outName, false).exists)
    throw new ConversionError(`no DXF written (error code ${error})`, (error & DAMAGED) !== 0);
  const dxf = Buffer.from(wasm.FS.readFile(outName));
  if (dxf.length === 0)
    throw new ConversionError(`empty DXF (error code ${error})`, (error & DAMAGED) !== 0);
  writeDxf(output, dxf);
  return leftOut(wasm, inName, dxf);
}

await serve(convert);
