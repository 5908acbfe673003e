// SPDX-License-Identifier: GPL-3.0-or-later
//
// The drawing as LibreDWG decoded it: its entities, which block each
// belongs to, and the look every DXF record of ours repeats (layer,
// colour, handle). Read through the binding's own functions.

// Handles as the DXF writes them: upper-case hex.
export function handleOf(wasm, object) {
  return wasm.dwg_obj_get_handle_value(object).toString(16).toUpperCase();
}

// A field of an entity's own structure, or undefined.
export function field(wasm, tio, name) {
  try {
    const value = wasm.dwg_dynapi_entity_value(tio, name);
    return value && value.success ? value.data : undefined;
  } catch {
    return undefined;
  }
}

// A field of a structure inside an entity (a multileader's context, a
// leader line), or undefined.
export function subfield(wasm, pointer, subclass, name) {
  try {
    const value = wasm.dwg_dynapi_subclass_value(pointer, subclass, name);
    return value && value.success ? value.data : undefined;
  } catch {
    return undefined;
  }
}

// The object a reference field points at, or 0.
export function referenced(wasm, ref) {
  if (!ref)
    return 0;
  try {
    return wasm.dwg_ref_get_object(ref) || 0;
  } catch {
    return 0;
  }
}

function nameOf(wasm, object) {
  if (!object)
    return '';
  const name = field(wasm, wasm.dwg_object_to_object_tio(object), 'name');
  return typeof name === 'string' ? name : '';
}

// LibreDWG's code page numbers → the names TextDecoder knows, for texts of
// drawings before 2007 (later ones keep UTF-16).
const CODEPAGES = new Map([[2, 'iso-8859-1'], [3, 'iso-8859-2'], [6, 'iso-8859-5'], [22, 'shift_jis'], [24, 'big5'],
  [25, 'euc-kr'], [27, 'ibm866'], [28, 'windows-1250'], [29, 'windows-1251'], [30, 'windows-1252'], [31, 'gbk'],
  [32, 'windows-1253'], [33, 'windows-1254'], [34, 'windows-1255'], [35, 'windows-1256'], [36, 'windows-1257'],
  [37, 'windows-874'], [38, 'shift_jis'], [39, 'gbk'], [40, 'euc-kr'], [41, 'big5'], [44, 'windows-1258']]);

export class DecodedDrawing {
  // `release`: the drawing's first six bytes ("AC1021"…).
  constructor(wasm, data, release) {
    this.wasm = wasm;
    this.data = data;
    this.wide = /^AC10(\d\d)$/.test(release) && Number(release.slice(4)) >= 21;
    let codepage = 'windows-1252';
    try {
      codepage = CODEPAGES.get(wasm.dwg_get_codepage(data)) ?? codepage;
    } catch { /* the default */ }
    this.decoder = new TextDecoder(codepage);
    this.modelSpace = wasm.dwg_model_space_object(data);
    // Entity handle → the handle of the block header that holds it.
    this.owners = new Map();
    // Block header handle → its object.
    this.blocks = new Map();
    this.dxfNames = new Map();
    const count = wasm.dwg_get_num_objects(data);
    for (let i = 0; i < count; ++i) {
      const object = wasm.dwg_get_object(data, i);
      if (wasm.dwg_object_get_dxfname(object) !== 'BLOCK_HEADER')
        continue;
      const block = handleOf(wasm, object);
      this.blocks.set(block, object);
      for (const entity of this.entitiesOf(object))
        this.owners.set(handleOf(wasm, entity), block);
    }
  }

  // Every object of the drawing with its index and handle, entities and
  // others.
  *objects() {
    const wasm = this.wasm;
    const count = wasm.dwg_get_num_objects(this.data);
    for (let index = 0; index < count; ++index) {
      const object = wasm.dwg_get_object(this.data, index);
      yield { index, object, handle: handleOf(wasm, object), kind: wasm.dwg_object_get_dxfname(object),
              entity: wasm.dwg_object_get_supertype(object) === 0 };
    }
  }

  // The entities a block header lists, in its order.
  entitiesOf(block) {
    const out = [];
    const seen = new Set();
    for (let e = this.wasm.get_first_owned_entity(block); e && !seen.has(e);
      e = this.wasm.get_next_owned_entity(block, e)) {
      seen.add(e);
      out.push(e);
    }
    return out;
  }

  // The text a structure keeps at `pointer` + `offset` (a pointer to it):
  // UTF-16 from release 2007 on, the drawing's code page before. The
  // binding reads the texts of structures inside entities as UTF-16 in
  // every release.
  textAt(pointer, offset) {
    const m = new DataView(this.wasm.HEAPU8.buffer);
    if (offset < 0 || pointer + offset + 4 > m.byteLength)
      return '';
    const at = m.getUint32(pointer + offset, true);
    if (at === 0 || at >= m.byteLength)
      return '';
    const bytes = this.wasm.HEAPU8;
    let end = at;
    if (this.wide) {
      while (end + 1 < bytes.length && (bytes[end] !== 0 || bytes[end + 1] !== 0) && end - at < 1 << 20)
        end += 2;
      return Buffer.from(bytes.subarray(at, end)).toString('utf16le');
    }
    while (end < bytes.length && bytes[end] !== 0 && end - at < 1 << 20)
      ++end;
    return this.decoder.decode(bytes.subarray(at, end));
  }

  modelSpaceHandle() {
    return this.modelSpace ? handleOf(this.wasm, this.modelSpace) : '';
  }

  // The name of the block whose header has `handle`: the DXF's, where
  // `useNames` gave them (the writer numbers anonymous blocks), else the
  // drawing's own.
  blockName(handle) {
    return this.dxfNames.get(handle) ?? nameOf(this.wasm, this.blocks.get(handle));
  }

  blockNameOf(header) {
    return header ? this.blockName(handleOf(this.wasm, header)) : '';
  }

  useNames(names) {
    this.dxfNames = names;
  }

  // The entities a picture of model space shows: model space's own and
  // those of every block that an insert there inserts, and so on down; a
  // block counts once however often it is inserted.
  shownEntities() {
    const wasm = this.wasm;
    const shown = [];
    if (!this.modelSpace)
      return shown;
    const done = new Set();
    const pending = [this.modelSpace];
    while (pending.length > 0) {
      const block = pending.pop();
      const key = handleOf(wasm, block);
      if (done.has(key))
        continue;
      done.add(key);
      for (const object of this.entitiesOf(block)) {
        const kind = wasm.dwg_object_get_dxfname(object);
        shown.push({ object, handle: handleOf(wasm, object), kind });
        if (kind === 'INSERT' || kind === 'MINSERT') {
          const inserted = referenced(wasm, field(wasm, wasm.dwg_object_to_entity_tio(object), 'block_header'));
          if (inserted)
            pending.push(inserted);
        }
      }
    }
    return shown;
  }

  // The groups every entity record starts with: handle, layer, colour,
  // line type scale and visibility as the decoded entity has them.
  common(object) {
    const wasm = this.wasm;
    const entity = wasm.dwg_object_to_entity(object);
    const groups = [[5, handleOf(wasm, object)], [100, 'AcDbEntity']];
    let layer = '0';
    try {
      const ref = wasm.dwg_object_entity_get_layer_object_ref(entity);
      layer = nameOf(wasm, ref && ref.obj) || '0';
    } catch { /* layer 0 */ }
    groups.push([8, layer]);
    groups.push(...colourGroups(wasm, entity));
    return groups;
  }
}

// Groups 62 and 420 of an entity's colour.
function colourGroups(wasm, entity) {
  let colour;
  try {
    colour = wasm.dwg_object_entity_get_color_object(entity);
  } catch {
    return [];
  }
  if (!colour)
    return [];
  const groups = [];
  const index = colour.index;
  if (Number.isInteger(index) && index >= 0 && index <= 257 && index !== 256)
    groups.push([62, String(index === 257 ? 7 : index)]);
  const method = colour.method || ((colour.rgb >>> 24) & 0xff);
  if (method === 0xc2)
    groups.push([420, String(colour.rgb & 0xffffff)]);
  return groups;
}
