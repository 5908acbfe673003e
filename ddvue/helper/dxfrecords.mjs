// SPDX-License-Identifier: GPL-3.0-or-later
//
// The records of the DXF that LibreDWG wrote (ASCII: a group code and its
// value a line each), and that DXF with records of ours put in: each where
// its entity belongs, model space's in the ENTITIES section, a block's
// before the end of its block.
//
// The text is taken as Latin-1, byte for byte, so that the converter's own
// bytes come out as they went in; what we add is ASCII (texts with other
// characters are written as \U+XXXX, which DXF readers take in any code
// page).

// Records whose kind only gives the drawing its structure.
const STRUCTURE = new Set(['SECTION', 'ENDSEC', 'EOF', 'BLOCK', 'ENDBLK', 'SEQEND', 'TABLE', 'ENDTAB']);

// Each record (a group 0 and the groups up to the next one): its lines
// [start, end), kind, section, handle (group 5), owner (group 330), name
// (group 2) and number of groups after the 0.
export function dxfRecords(text) {
  const lines = text.split('\n');
  const records = [];
  let section = '';
  let record = null;
  for (let i = 0; i + 1 < lines.length; i += 2) {
    const code = lines[i].trim();
    const value = lines[i + 1].replace(/\r$/, '');
    if (code === '0') {
      if (record)
        record.end = i;
      if (value.trim() === 'SECTION')
        section = (lines[i + 3] ?? '').trim();
      record = { start: i, end: lines.length, kind: value.trim(), section, handle: '', owner: '', name: null, groups: 0 };
      records.push(record);
    } else if (record) {
      ++record.groups;
      if (code === '5' && record.handle === '')
        record.handle = value.trim().toUpperCase();
      else if (code === '330' && record.owner === '')
        record.owner = value.trim().toUpperCase();
      else if (code === '2' && record.name === null)
        record.name = value.trim();
    }
  }
  if (record && record.end === lines.length)
    record.end = lines.length - (lines.length % 2);
  return { lines, records };
}

// Entity records in the ENTITIES and BLOCKS sections.
export function entityRecords(records) {
  return records.filter((r) => (r.section === 'ENTITIES' || r.section === 'BLOCKS') && !STRUCTURE.has(r.kind));
}

// The handles of the entities the DXF holds whole: a record that is a bare
// kind (a group 0 and nothing else, as the writer leaves the kinds it
// cannot write) holds nothing.
export function heldHandles(records) {
  const held = new Set();
  for (const r of entityRecords(records))
    if (r.handle !== '' && r.groups > 1)
      held.add(r.handle);
  return held;
}

// Block header handle → the name the DXF gives its block (the writer
// numbers anonymous blocks that the drawing names "*T" or "*D").
export function blockNames(records) {
  const names = new Map();
  for (const r of records)
    if (r.section === 'BLOCKS' && r.kind === 'BLOCK' && r.owner !== '' && r.name)
      names.set(r.owner, r.name);
  return names;
}

function groupLines(groups, eol) {
  let out = '';
  for (const [code, value] of groups)
    out += `${String(code).padStart(3)}${eol}${value}${eol}`;
  return out;
}

// The DXF with `replaced` (handle → the records that take its record's
// place; none drops it) and `added` (block header handle, or '' for model
// space → lists of groups, each a record starting with its group 0) put
// in. Bare entity records are dropped. Records for a block the DXF does not
// hold are not written; returns {text, placed} with the handles written.
export function spliceDxf(text, replaced, added, modelSpace) {
  const { lines, records } = dxfRecords(text);
  const eol = lines.length > 1 && lines[0].endsWith('\r') ? '\r\n' : '\n';
  const placed = new Set();
  const out = [];
  let copied = 0;
  const copyUpTo = (line) => {
    if (line > copied)
      out.push(lines.slice(copied, line).join('\n') + '\n');
    copied = Math.max(copied, line);
  };
  const put = (list) => {
    for (const groups of list ?? []) {
      out.push(groupLines(groups, eol));
      const handle = groups.find(([code]) => code === 5);
      if (handle)
        placed.add(String(handle[1]));
    }
  };
  let block = null; // the block header handle of the block being copied
  for (const r of records) {
    const entity = (r.section === 'ENTITIES' || r.section === 'BLOCKS') && !STRUCTURE.has(r.kind);
    if (r.section === 'BLOCKS' && r.kind === 'BLOCK')
      block = r.owner;
    if (r.section === 'BLOCKS' && r.kind === 'ENDBLK') {
      copyUpTo(r.start);
      if (block && block !== modelSpace)
        put(added.get(block));
      block = null;
    } else if (r.section === 'ENTITIES' && r.kind === 'ENDSEC') {
      copyUpTo(r.start);
      put(added.get(''));
    } else if (entity && r.handle !== '' && replaced.has(r.handle)) {
      copyUpTo(r.start);
      copied = r.end;
      put(replaced.get(r.handle));
    } else if (entity && r.groups === 0) {
      copyUpTo(r.start);
      copied = r.end;
    }
  }
  out.push(lines.slice(copied).join('\n'));
  return { text: out.join(''), placed };
}

// A number as a DXF value; null for one that is not finite.
export function num(value) {
  return Number.isFinite(value) ? String(value) : null;
}

// A text for a DXF value: other than ASCII as \U+XXXX, line ends out.
export function textValue(text) {
  let out = '';
  for (const ch of String(text ?? '')) {
    const code = ch.codePointAt(0);
    if (code === 13 || code === 10)
      out += ' ';
    else if (code < 32)
      continue;
    else if (code < 128)
      out += ch;
    else if (code <= 0xffff)
      out += `\\U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
  }
  return out;
}
