// SPDX-License-Identifier: GPL-3.0-or-later
//
// How many of the drawing's entities the picture will not show, as far as
// the DXF decides it: the entities of model space and of the blocks it
// inserts (decodeddrawing.mjs) that the DXF does not hold, or holds in a
// form the DXF road does not draw. What the road then sets aside of what
// the DXF holds, the reader counts itself.

// Kinds that draw nothing in a picture of model space: a viewport there,
// a light.
const DRAW_NOTHING = new Set(['VIEWPORT', 'LIGHT']);
// Kinds the DXF road does not draw from their own record: a picture is
// drawn by its frame, which replaces the record where it can be made.
const NOT_DRAWN_AS_WRITTEN = new Set(['IMAGE', 'PDFUNDERLAY', 'DWFUNDERLAY', 'DGNUNDERLAY', 'OLE2FRAME']);

// `shown`: the entities as DecodedDrawing.shownEntities() gives them;
// `held`: handles of the records the converter wrote whole; `placed`:
// handles of the records written in their place. Returns {count, kinds},
// kinds a map kind → count.
export function leftOutCount(shown, held, placed) {
  const kinds = new Map();
  let count = 0;
  for (const { handle, kind } of shown) {
    if (DRAW_NOTHING.has(kind) || placed.has(handle))
      continue;
    if (held.has(handle) && !NOT_DRAWN_AS_WRITTEN.has(kind))
      continue;
    ++count;
    kinds.set(kind, (kinds.get(kind) ?? 0) + 1);
  }
  return { count, kinds };
}

// The count's kinds as the helper's detail says them: "AEC_WALL 1, …".
export function kindsText(kinds) {
  return [...kinds].map(([kind, n]) => `${kind} ${n}`).join(', ');
}
