// SPDX-License-Identifier: GPL-3.0-or-later
//
// DXF records for the entities that LibreDWG's DXF writer leaves out (or
// writes as a bare kind), made from the decoded objects:
//
//   ACAD_TABLE      an insert of the table's block at its insertion point
//                   and direction, as the DXF road draws a table;
//   MULTILEADER     its leader lines, arrowheads, landing and its text or
//                   block content;
//   WIPEOUT         a wipeout record of its boundary, which the DXF road
//                   draws;
//   IMAGE, and the  the frame of the picture (its clipping boundary where
//   underlays       it has one); the picture itself is not drawn;
//   anything else   the proxy graphics the entity carries (add-on programs'
//                   entities: AutoCAD Architecture walls, doors and
//                   windows, TArch walls and openings, and entities of
//                   later releases), as an ACAD_PROXY_ENTITY whose groups
//                   92 and 310 the DXF road draws.
//
// A table or multileader whose decoded object gives nothing to draw by
// falls back on its proxy graphics too. An entity none of these serve is
// left out (and counted by leftoutcount.mjs).

import { field, referenced, subfield } from './decodeddrawing.mjs';
import { num, textValue } from './dxfrecords.mjs';
import { proxyGraphics } from './dwglayout.mjs';

const UNDERLAYS = new Set(['PDFUNDERLAY', 'DWFUNDERLAY', 'DGNUNDERLAY']);

// The records that stand for `object` of `kind`: a list of group lists
// (the first carries the entity's handle), or null when none can be made.
// `how` names the way they were made, for the helper's detail.
export function recordsFor(drawing, object, kind) {
  const made = kindRecords(drawing, object, kind);
  if (made)
    return made;
  const graphics = proxyGraphics(drawing.wasm, object);
  return graphics ? { how: 'graphics', records: [proxyRecord(drawing.common(object), graphics)] } : null;
}

function kindRecords(drawing, object, kind) {
  try {
    if (kind === 'ACAD_TABLE')
      return wrap('insert', tableRecord(drawing, object));
    if (kind === 'WIPEOUT')
      return wrap('boundary', wipeoutRecord(drawing, object));
    if (kind === 'IMAGE')
      return wrap('frame', imageFrame(drawing, object));
    if (UNDERLAYS.has(kind))
      return wrap('frame', underlayFrame(drawing, object));
    if (kind === 'MULTILEADER')
      return wrap('leader', multileaderRecords(drawing, object));
  } catch {
    // A field the binding would not give: the graphics, if any.
  }
  return null;
}

function wrap(how, records) {
  if (!records)
    return null;
  const list = Array.isArray(records[0][0]) ? records : [records];
  return list.every((groups) => groups.every(([, value]) => value !== null)) ? { how, records: list } : null;
}

function point(p) {
  return p && Number.isFinite(p.x) && Number.isFinite(p.y) ? { x: p.x, y: p.y, z: Number.isFinite(p.z) ? p.z : 0 } : null;
}

function pointGroups(code, p) {
  return [[code, num(p.x)], [code + 10, num(p.y)], [code + 20, num(p.z)]];
}

function extrusionGroups(e) {
  if (!e || (Math.abs(e.x) < 1e-12 && Math.abs(e.y) < 1e-12 && e.z > 0) || !(Math.hypot(e.x, e.y, e.z) > 0))
    return [];
  return pointGroups(210, e);
}

// Graphics as the DXF keeps them: their size, then hex lines of 127 bytes.
export function proxyRecord(common, graphics) {
  const groups = [[0, 'ACAD_PROXY_ENTITY'], ...common, [92, String(graphics.length)]];
  for (let at = 0; at < graphics.length; at += 127)
    groups.push([310, Buffer.from(graphics.subarray(at, at + 127)).toString('hex').toUpperCase()]);
  groups.push([100, 'AcDbProxyEntity'], [90, '498']);
  return groups;
}

function tableRecord(drawing, object) {
  const wasm = drawing.wasm;
  const tio = wasm.dwg_object_to_entity_tio(object);
  const name = drawing.blockNameOf(referenced(wasm, field(wasm, tio, 'block_header')));
  const at = point(field(wasm, tio, 'ins_pt'));
  if (!name || !at)
    return null;
  // A direction that is no unit vector in the table's plane is one the
  // decoder did not read: the table's own axis then.
  const d = point(field(wasm, tio, 'horiz_direction'));
  const unit = d && Math.abs(Math.hypot(d.x, d.y) - 1) < 1e-6 && Math.abs(d.z) < 1e-6;
  const rotation = unit ? (Math.atan2(d.y, d.x) * 180) / Math.PI : 0;
  return [[0, 'INSERT'], ...drawing.common(object), [100, 'AcDbBlockReference'], [2, textValue(name)],
    ...pointGroups(10, at), [50, num(rotation)], ...extrusionGroups(point(field(wasm, tio, 'extrusion')))];
}

function clipVertices(wasm, tio) {
  const count = field(wasm, tio, 'num_clip_verts');
  const pointer = field(wasm, tio, 'clip_verts');
  if (!count || !pointer || count > 100000)
    return [];
  return wasm.dwg_ptr_to_point2d_array(pointer, count).map(point).filter(Boolean);
}

function wipeoutRecord(drawing, object) {
  const wasm = drawing.wasm;
  const tio = wasm.dwg_object_to_entity_tio(object);
  const at = point(field(wasm, tio, 'pt0'));
  const u = point(field(wasm, tio, 'uvec'));
  const v = point(field(wasm, tio, 'vvec'));
  const size = field(wasm, tio, 'image_size');
  const boundary = clipVertices(wasm, tio);
  if (!at || !u || !v || !size || boundary.length < 2)
    return null;
  const groups = [[0, 'WIPEOUT'], ...drawing.common(object), [100, 'AcDbWipeout'], [90, '0'],
    ...pointGroups(10, at), ...pointGroups(11, u), ...pointGroups(12, v), [13, num(size.x)], [23, num(size.y)],
    [70, '7'], [280, '1'], [281, '50'], [282, '50'], [283, '0'], [71, boundary.length === 2 ? '1' : '2'],
    [91, String(boundary.length)]];
  for (const p of boundary)
    groups.push([14, num(p.x)], [24, num(p.y)]);
  return groups;
}

// A closed polyline through `corners` (world points of the entity's
// plane, given as x and y: frames lie in the drawing's plan).
function framePolyline(drawing, object, corners, elevation) {
  if (corners.length < 3)
    return null;
  const groups = [[0, 'LWPOLYLINE'], ...drawing.common(object), [100, 'AcDbPolyline'],
    [90, String(corners.length)], [70, '1'], [38, num(elevation)]];
  for (const c of corners)
    groups.push([10, num(c.x)], [20, num(c.y)]);
  return groups;
}

// A clipping boundary's corners: two give a rectangle; a closing repeat
// of the first is dropped.
function rectangle(boundary) {
  const first = boundary[0], last = boundary[boundary.length - 1];
  if (boundary.length > 3 && first.x === last.x && first.y === last.y)
    return boundary.slice(0, -1);
  if (boundary.length !== 2)
    return boundary;
  const [a, b] = boundary;
  return [a, { x: b.x, y: a.y }, b, { x: a.x, y: b.y }];
}

function imageFrame(drawing, object) {
  const wasm = drawing.wasm;
  const tio = wasm.dwg_object_to_entity_tio(object);
  const at = point(field(wasm, tio, 'pt0'));
  const u = point(field(wasm, tio, 'uvec'));
  const v = point(field(wasm, tio, 'vvec'));
  const size = field(wasm, tio, 'image_size');
  if (!at || !u || !v || !size || !(size.x > 0) || !(size.y > 0))
    return null;
  // Clipping boundaries are in pixels from the top left pixel's centre;
  // without one, the frame is the whole picture.
  const clipped = field(wasm, tio, 'clipping') ? rectangle(clipVertices(wasm, tio)) : [];
  const pixels = clipped.length >= 3
    ? clipped.map((p) => ({ across: p.x + 0.5, up: size.y - p.y - 0.5 }))
    : [{ across: 0, up: 0 }, { across: size.x, up: 0 }, { across: size.x, up: size.y }, { across: 0, up: size.y }];
  const corners = pixels.map(({ across, up }) => ({ x: at.x + u.x * across + v.x * up, y: at.y + u.y * across + v.y * up }));
  return framePolyline(drawing, object, corners, at.z);
}

function underlayFrame(drawing, object) {
  const wasm = drawing.wasm;
  const tio = wasm.dwg_object_to_entity_tio(object);
  const at = point(field(wasm, tio, 'ins_pt'));
  const scale = point(field(wasm, tio, 'scale')) ?? { x: 1, y: 1 };
  const angle = field(wasm, tio, 'angle') ?? 0;
  // Without a clipping boundary the frame is the underlay's page, which
  // only its file knows.
  const boundary = rectangle(clipVertices(wasm, tio));
  if (!at || boundary.length < 3)
    return null;
  const c = Math.cos(angle), s = Math.sin(angle);
  const corners = boundary.map((p) => {
    const x = p.x * scale.x, y = p.y * scale.y;
    return { x: at.x + x * c - y * s, y: at.y + x * s + y * c };
  });
  return framePolyline(drawing, object, corners, at.z);
}

// ---- Multileaders ---------------------------------------------------------

function colourOf(colour) {
  if (!colour || typeof colour !== 'object')
    return [];
  const method = colour.method || ((colour.rgb >>> 24) & 0xff);
  if (method === 0xc2)
    return [[420, String(colour.rgb & 0xffffff)]];
  // By block, by layer: the multileader's own colour.
  if (Number.isInteger(colour.index) && colour.index > 0 && colour.index < 256)
    return [[62, String(colour.index)]];
  return [];
}

// The common groups with the colour `colour` (a decoded colour) where it
// names one, else the entity's own; with or without the handle.
function withColour(common, colour, handle) {
  const own = colourOf(colour);
  return common.filter(([code]) => (handle || code !== 5) && !(own.length > 0 && (code === 62 || code === 420)))
    .concat(own);
}

function multileaderRecords(drawing, object) {
  const wasm = drawing.wasm;
  const tio = wasm.dwg_object_to_entity_tio(object);
  const ctx = tio + wasm.dwg_dynapi_entity_field_offset(tio, 'ctx');
  const context = (name) => subfield(wasm, ctx, 'MLEADER_AnnotContext', name);
  const common = drawing.common(object);
  const records = [];
  const lineColour = field(wasm, tio, 'line_color');
  const arrowSize = context('arrow_size') || field(wasm, tio, 'arrow_size') || 0;
  const lineType = field(wasm, tio, 'type');
  const landing = field(wasm, tio, 'has_dogleg') !== 0;
  const numLeaders = context('num_leaders') ?? 0;
  const leaders = context('leaders');
  const nodeSize = wasm.dwg_dynapi_subclass_size('LEADER_Node');
  const lineSize = wasm.dwg_dynapi_subclass_size('LEADER_Line');
  for (let i = 0; lineType !== 0 && leaders && i < Math.min(numLeaders, 1000); ++i) {
    const node = leaders + i * nodeSize;
    const nodeField = (name) => subfield(wasm, node, 'LEADER_Node', name);
    const last = nodeField('has_lastleaderlinepoint') ? point(nodeField('lastleaderlinepoint')) : null;
    const numLines = nodeField('num_lines') ?? 0;
    const lines = nodeField('lines');
    for (let j = 0; lines && j < Math.min(numLines, 1000); ++j) {
      const line = lines + j * lineSize;
      const count = subfield(wasm, line, 'LEADER_Line', 'num_points') ?? 0;
      const pointer = subfield(wasm, line, 'LEADER_Line', 'points');
      const points = count > 0 && pointer ? wasm.dwg_ptr_to_point3d_array(pointer, Math.min(count, 10000)).map(point) : [];
      if (last)
        points.push(last);
      if (points.length < 2 || points.some((p) => !p))
        continue;
      records.push(polylineRecord(withColour(common, lineColour, records.length === 0), points));
      const head = arrowhead(points[0], points[1], arrowSize);
      if (head)
        records.push(solidRecord(withColour(common, lineColour, false), head));
    }
    if (last && landing && nodeField('has_dogleg') !== 0) {
      const d = point(nodeField('dogleg_vector'));
      const length = nodeField('dogleg_length') ?? field(wasm, tio, 'landing_dist') ?? 0;
      if (d && length > 0)
        records.push(polylineRecord(withColour(common, lineColour, records.length === 0),
          [last, { x: last.x + d.x * length, y: last.y + d.y * length, z: last.z + d.z * length }]));
    }
  }
  const content = ctx + wasm.dwg_dynapi_subclass_field_offset('MLEADER_AnnotContext', 'content');
  if (context('has_content_txt'))
    records.push(...textContent(drawing, tio, content, withColour(common, field(wasm, tio, 'text_color'), records.length === 0),
      context('text_height')));
  else if (context('has_content_blk'))
    records.push(...blockContent(drawing, content, withColour(common, null, records.length === 0)));
  return records.length > 0 ? records : null;
}

function polylineRecord(common, points) {
  const vertexCommon = common.filter(([code]) => code !== 5);
  const groups = [[0, 'POLYLINE'], ...common, [100, 'AcDb3dPolyline'], [66, '1'], [10, '0'], [20, '0'], [30, '0'],
    [70, '8']];
  for (const p of points)
    groups.push([0, 'VERTEX'], ...vertexCommon, [100, 'AcDbVertex'], [100, 'AcDb3dPolylineVertex'],
      ...pointGroups(10, p), [70, '32']);
  groups.push([0, 'SEQEND'], ...vertexCommon);
  return groups;
}

// A closed filled arrow, its tip at `tip`, pointing away from `from`.
function arrowhead(tip, from, size) {
  const dx = tip.x - from.x, dy = tip.y - from.y;
  const length = Math.hypot(dx, dy);
  if (!(size > 0) || !(length > 0))
    return null;
  const ux = dx / length, uy = dy / length;
  const back = { x: tip.x - ux * size, y: tip.y - uy * size };
  const half = size / 6;
  return [tip, { x: back.x - uy * half, y: back.y + ux * half, z: tip.z }, { x: back.x + uy * half, y: back.y - ux * half, z: tip.z }];
}

function solidRecord(common, corners) {
  const [a, b, c] = corners;
  return [[0, 'SOLID'], ...common, [100, 'AcDbTrace'], [10, num(a.x)], [20, num(a.y)], [30, num(a.z)],
    [11, num(b.x)], [21, num(b.y)], [31, num(a.z)], [12, num(c.x)], [22, num(c.y)], [32, num(a.z)],
    [13, num(c.x)], [23, num(c.y)], [33, num(a.z)]];
}

function textContent(drawing, tio, content, common, height) {
  const wasm = drawing.wasm;
  const text = (name) => subfield(wasm, content, 'MLEADER_Content_MText', name);
  const at = point(text('location'));
  const value = drawing.textAt(content, wasm.dwg_dynapi_subclass_field_offset('MLEADER_Content_MText', 'default_text'));
  if (!at || typeof value !== 'string' || value === '' || !(height > 0))
    return [];
  const direction = point(text('direction'));
  const alignment = text('alignment');
  const justification = field(wasm, tio, 'justification');
  const attachment = alignment >= 1 && alignment <= 3 ? alignment
    : justification >= 1 && justification <= 9 ? justification : 1;
  const groups = [[0, 'MTEXT'], ...common, [100, 'AcDbMText'], ...pointGroups(10, at), [40, num(height)],
    [41, num(Math.max(text('width') ?? 0, 0))], [71, String(attachment)], [72, '5'], [1, textValue(value)]];
  if (direction && Math.hypot(direction.x, direction.y) > 0)
    groups.push(...pointGroups(11, direction));
  return [groups];
}

function blockContent(drawing, content, common) {
  const wasm = drawing.wasm;
  const block = (name) => subfield(wasm, content, 'MLEADER_Content_Block', name);
  const name = drawing.blockNameOf(referenced(wasm, block('block_table')));
  const at = point(block('location'));
  if (!name || !at)
    return [];
  const scale = point(block('scale')) ?? { x: 1, y: 1, z: 1 };
  return [[[0, 'INSERT'], ...common, [100, 'AcDbBlockReference'], [2, textValue(name)], ...pointGroups(10, at),
    [41, num(scale.x || 1)], [42, num(scale.y || 1)], [43, num(scale.z || 1)],
    [50, num(((block('rotation') ?? 0) * 180) / Math.PI)]]];
}
