// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where the pinned LibreDWG package keeps, in its module's memory, what its
// binding does not hand over: the list of the drawing's objects (to leave
// some out of a write, see dwgwriter.mjs) and the proxy graphics of an
// entity (the drawing an add-on program stores with its entities).
//
// The binding reads a 64-bit field with a trap ("unreachable") and a byte
// field as text cut at its first NUL, so an entity's proxy graphics
// (preview_size, preview) cannot be had through it; the bytes are in memory
// all the same. The offsets below are those of the package as pinned by
// package-lock.json; a drawing's own objects are checked against them
// before they are used (`layoutHolds`, `proxyGraphics`), so a package built
// otherwise gives no graphics and leaves nothing out rather than reading
// the wrong bytes.

// LibreDWG's Dwg_Data: the number of objects and the array of them.
const DATA_NUM_OBJECTS = 120;
const DATA_OBJECTS = 128;
// LibreDWG's Dwg_Object, one element of that array.
export const OBJECT_SIZE = 128;
const OBJECT_TYPE = 8;
const OBJECT_INDEX = 12;
const OBJECT_FIXEDTYPE = 16;
const OBJECT_TIO = 32;
const OBJECT_PARENT = 64;
// LibreDWG's Dwg_Object_Entity (the common entity data; the first word of
// an entity's own structure points at it): the graphics' size as a 64-bit
// value and the pointer to them.
const ENTITY_PREVIEW_SIZE = 24;
const ENTITY_PREVIEW = 32;

function words(wasm) {
  return new DataView(wasm.HEAPU8.buffer);
}

// True when the objects of the drawing `data` (as dwg_read_file gave it)
// lie in memory as the offsets above say.
export function layoutHolds(wasm, data) {
  const count = wasm.dwg_get_num_objects(data);
  if (count < 2)
    return false;
  const m = words(wasm);
  const first = wasm.dwg_get_object(data, 0);
  const last = wasm.dwg_get_object(data, count - 1);
  if (m.getUint32(data + DATA_NUM_OBJECTS, true) !== count || m.getUint32(data + DATA_OBJECTS, true) !== first
      || last !== first + (count - 1) * OBJECT_SIZE)
    return false;
  for (const object of [first, last]) {
    if (m.getUint32(object + OBJECT_PARENT, true) !== data
        || m.getUint32(object + OBJECT_TYPE, true) !== wasm.dwg_object_get_type(object)
        || m.getUint32(object + OBJECT_FIXEDTYPE, true) !== wasm.dwg_object_get_fixedtype(object))
      return false;
  }
  return m.getUint32(last + OBJECT_INDEX, true) === count - 1;
}

// The other drawing of `count` objects in memory besides `besides` (the
// one that dwg_write_dxf reads for itself): found by its shape, its
// objects pointing back at it in order. Zero when there is none.
export function findDrawing(wasm, count, besides) {
  const m = words(wasm);
  const end = m.byteLength - DATA_OBJECTS - 4;
  for (let at = 8; at < end; at += 8) {
    if (m.getUint32(at + DATA_NUM_OBJECTS, true) !== count || at === besides)
      continue;
    const objects = m.getUint32(at + DATA_OBJECTS, true);
    const last = objects + (count - 1) * OBJECT_SIZE;
    if (objects === 0 || objects % 4 !== 0 || last + OBJECT_SIZE > m.byteLength)
      continue;
    if (m.getUint32(objects + OBJECT_PARENT, true) === at && m.getUint32(objects + OBJECT_INDEX, true) === 0
        && m.getUint32(last + OBJECT_PARENT, true) === at && m.getUint32(last + OBJECT_INDEX, true) === count - 1)
      return at;
  }
  return 0;
}

// The `index`th object of the drawing at `data` is passed over by the
// writer: it gets a type that no writer knows.
export function leaveObjectOut(wasm, data, index) {
  const m = words(wasm);
  const object = m.getUint32(data + DATA_OBJECTS, true) + index * OBJECT_SIZE;
  m.setUint32(object + OBJECT_TYPE, 0xFFFF, true);
  m.setUint32(object + OBJECT_FIXEDTYPE, 0xFFFF, true);
}

// The `index`th object of the drawing at `data` makes the writer trap as
// it reaches it: its data lies past the end of memory. For the tests: no
// drawing we have makes the writer trap by itself.
export function makeObjectTrap(wasm, data, index) {
  const m = words(wasm);
  const object = m.getUint32(data + DATA_OBJECTS, true) + index * OBJECT_SIZE;
  m.setUint32(object + OBJECT_TIO, 0xFFFFFF00, true);
}

// The graphics an entity carries for programs that do not know it, as the
// DXF stores them in groups 92 and 310: a head of 8 bytes (their size,
// their number of commands), then the commands. Null when the entity has
// none, when they are no more than the head, or when the size kept with
// the entity and the size the bytes give disagree (a package whose layout
// differs from the one above).
export function proxyGraphics(wasm, object) {
  const found = proxyGraphicsLayout(wasm, object);
  if (!found || !found.agrees || found.size <= 8)
    return null;
  return Uint8Array.from(wasm.HEAPU8.subarray(found.pointer, found.pointer + found.size));
}

// What the layout above finds for an entity's graphics: the size kept with
// the entity, where the bytes are, and whether their own first word says
// the same size. Null when the entity says it has none.
export function proxyGraphicsLayout(wasm, object) {
  const tio = wasm.dwg_object_to_entity_tio(object);
  if (!tio)
    return null;
  const m = words(wasm);
  const common = m.getUint32(tio, true);
  if (common === 0 || common + ENTITY_PREVIEW + 4 > m.byteLength)
    return null;
  const size = m.getBigUint64(common + ENTITY_PREVIEW_SIZE, true);
  const pointer = m.getUint32(common + ENTITY_PREVIEW, true);
  if (size === 0n || pointer === 0)
    return null;
  const fits = size < BigInt(m.byteLength) && pointer + Number(size) <= m.byteLength;
  const own = fits && size >= 4n ? m.getUint32(pointer, true) : -1;
  return { size: Number(size), pointer, agrees: fits && BigInt(own) === size };
}
