// SPDX-License-Identifier: GPL-2.0-or-later
//
// dxfrw2dxf — the second DWG → DXF helper of the drawing viewer control,
// with LibreCAD's libdxfrw compiled to WebAssembly (GPL-2.0). The viewer
// asks it only for drawings on which the first helper (dwg2dxf.mjs) failed:
// it reads some drawings that the first one traps on. The conversation is
// the one of helperloop.mjs; every drawing gets a fresh instance of the
// module, which is compiled once.
//
// libdxfrw reads a drawing's tables, blocks and entities before its other
// objects; a drawing whose later objects it cannot read still gives the
// entities read by then. A drawing that gives no entity at all is refused.
// The DXF it writes ends some names with a NUL byte, which DXF readers take
// as the end of the file's text; those bytes are taken out.

import { ConversionError, compiledConverter, packageFolder, quietConsole, readDrawing, serve, writeDxf }
  from './helperloop.mjs';

quietConsole();

const folder = packageFolder(import.meta.url, '@mlightcad/libdxfrw-web/dist');
const freshInstance = await compiledConverter('dxfrw2dxf', `${folder}/libdxfrw.js`, `${folder}/libdxfrw.wasm`);

// libdxfrw's reading errors, by their numbers.
const ERRORS = ['BAD_NONE', 'BAD_UNKNOWN', 'BAD_OPEN', 'BAD_VERSION', 'BAD_READ_METADATA',
  'BAD_READ_FILE_HEADER', 'BAD_READ_HEADER', 'BAD_READ_HANDLES', 'BAD_READ_CLASSES', 'BAD_READ_TABLES',
  'BAD_READ_BLOCKS', 'BAD_READ_ENTITIES', 'BAD_READ_OBJECTS', 'BAD_READ_SECTION', 'BAD_CODE_PARSED'];
// Errors that say the file is no DWG, or broken before its drawing starts.
const DAMAGED = new Set(['BAD_VERSION', 'BAD_READ_METADATA', 'BAD_READ_FILE_HEADER', 'BAD_READ_HEADER']);

function withoutNul(text) {
  const bytes = Buffer.from(text, 'utf8');
  return bytes.includes(0) ? Buffer.from(bytes.filter((b) => b !== 0)) : bytes;
}

async function convert(input, output) {
  const bytes = readDrawing(input);
  const lib = await freshInstance();
  const database = new lib.DRW_Database();
  const handler = new lib.DRW_FileHandler();
  handler.database = database;
  const reader = new lib.DRW_DwgR(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
  try {
    const whole = reader.read(handler, false);
    const error = ERRORS[reader.getError().value] ?? 'BAD_UNKNOWN';
    const entities = database.mBlock ? database.mBlock.entities.size() : 0;
    if (!whole && entities === 0)
      throw new ConversionError(`no entity read (${error})`, DAMAGED.has(error));
    const dxf = withoutNul(handler.fileExport(lib.DRW_Version.AC1021, false, database, false));
    writeDxf(output, dxf);
    return { leftOut: 0, detail: whole ? '' : `read up to ${error}` };
  } finally {
    reader.delete();
    handler.delete();
    database.delete();
  }
}

await serve(convert);
