// SPDX-License-Identifier: GPL-3.0-or-later
//
// LibreDWG's DXF writer, with objects of the drawing left out of the write
// where one of them makes the writer trap.
//
// dwg_write_dxf reads the drawing again for itself and writes what it read;
// nothing in the binding lets a caller take an object out in between. The
// moment between the two is seen all the same: the writer opens the DXF
// only after its read, through the module's openat system call. There its
// drawing is found in memory by its shape and each object to be left out
// gets a type no writer knows (dwglayout.mjs).
//
// Every try runs in a fresh instance, as every drawing does: a trap leaves
// an instance broken. Each try first reads the drawing itself
// (dwg_read_file), which gives the decoded objects the rest of the helper
// walks; read first, some drawings that trap the writer of a fresh
// instance while it reads (ACAD_r2004_sample.dwg) are written whole.

import { findDrawing, layoutHolds, leaveObjectOut, makeObjectTrap } from './dwglayout.mjs';

const IN = '/in.dwg';
const OUT = '/out.dxf';

// The writer stopped with a WebAssembly trap; `writing` says whether it had
// opened its DXF (had read the drawing) by then.
export class WriterTrap extends Error {
  constructor(message, writing) {
    super(message);
    this.writing = writing;
  }
}

// One try in a fresh instance. `leaveOut` are object indexes, left out of
// the write; `trapOn` are handles of objects that make it trap (for the
// tests). Returns {wasm, data, readError, writeError, dxf} (dxf null when
// the writer wrote none); throws WriterTrap, which carries the instance
// and its read drawing (`wasm`, `data`) when the trap came in the write.
export async function writeDxf(freshInstance, bytes, { leaveOut = [], trapOn = [] } = {}) {
  let wasm = null;
  let read = null;
  let writing = false;
  let marked = true;
  const instance = await freshInstance((imports) => {
    const openat = imports.env.__syscall_openat;
    imports.env.__syscall_openat = (dirfd, path, flags, varargs) => {
      if (read && !writing && wasm.UTF8ToString(path) === OUT) {
        writing = true;
        marked = mark(wasm, read.data, leaveOut, trapOn);
      }
      return openat(dirfd, path, flags, varargs);
    };
  });
  wasm = instance;
  wasm.FS.writeFile(IN, bytes);
  try {
    read = wasm.dwg_read_file(IN);
  } catch (e) {
    throw trapOrError(e, false);
  }
  if (!read || !read.data)
    return { wasm, data: 0, readError: read ? read.error : -1, writeError: -1, dxf: null };
  let writeError;
  try {
    writeError = wasm.dwg_write_dxf(IN, OUT);
  } catch (e) {
    const trap = trapOrError(e, writing);
    if (trap instanceof WriterTrap) {
      trap.wasm = wasm;
      trap.data = read.data;
    }
    throw trap;
  }
  if (!marked)
    throw new Error('the objects to leave out were not found in the writer\'s drawing');
  const dxf = wasm.FS.analyzePath(OUT, false).exists ? Buffer.from(wasm.FS.readFile(OUT)) : null;
  return { wasm, data: read.data, readError: read.error, writeError, dxf };
}

function trapOrError(e, writing) {
  return e instanceof WebAssembly.RuntimeError ? new WriterTrap(e.message, writing) : e;
}

// Marks the objects in the writer's own drawing; false when there are
// objects to mark and that drawing cannot be found.
function mark(wasm, data, leaveOut, trapOn) {
  if (leaveOut.length === 0 && trapOn.length === 0)
    return true;
  if (!layoutHolds(wasm, data))
    return false;
  const count = wasm.dwg_get_num_objects(data);
  const theirs = findDrawing(wasm, count, data);
  if (!theirs)
    return false;
  for (const index of leaveOut)
    leaveObjectOut(wasm, theirs, index);
  // An object that would trap traps only where it is written.
  if (trapOn.length > 0)
    for (let index = 0; index < count; ++index)
      if (!leaveOut.includes(index) && trapOn.includes(wasm.dwg_obj_get_handle_value(wasm.dwg_get_object(data, index)).toString(16).toUpperCase()))
        makeObjectTrap(wasm, theirs, index);
  return true;
}

// Writes the drawing; where the writer traps while writing, finds the
// objects it traps on among `candidates` (object indexes in the order the
// writer meets them) and writes the drawing without them. Returns the try
// that passed with `trapped`, the indexes left out. Gives up (throws the
// trap) when the trap is not in the write, when leaving all candidates out
// does not help, past `most` trapping objects, or past `deadline`
// (a Date.now() value).
export async function writeAroundTraps(freshInstance, bytes, candidates, { trapOn = [], most = 8, deadline = Infinity } = {}) {
  const trapped = [];
  const passes = async (leaveOut) => {
    if (Date.now() > deadline)
      throw new WriterTrap('the objects the writer traps on were not found in time', true);
    try {
      return await writeDxf(freshInstance, bytes, { leaveOut, trapOn });
    } catch (e) {
      if (e instanceof WriterTrap && e.writing)
        return null;
      throw e;
    }
  };
  for (;;) {
    let first;
    try {
      first = await writeDxf(freshInstance, bytes, { leaveOut: trapped, trapOn });
    } catch (e) {
      if (!(e instanceof WriterTrap) || !e.writing || trapped.length >= most)
        throw e;
      first = null;
    }
    if (first)
      return { ...first, trapped };
    // The writer writes in the objects' order: with a single object it
    // traps on, leaving out a run of candidates from the start passes once
    // the run holds it. The shortest such run ends with an object it traps
    // on; with several, with the last of them.
    const rest = candidates.filter((index) => !trapped.includes(index));
    if (!(await passes([...trapped, ...rest])))
      throw new WriterTrap('the writer traps with every entity left out', true);
    let low = 1, high = rest.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (await passes([...trapped, ...rest.slice(0, middle)]))
        high = middle;
      else
        low = middle + 1;
    }
    trapped.push(rest[low - 1]);
  }
}
