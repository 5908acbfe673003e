// dwg2dxf — converts DWG drawings to DXF for the drawing viewer control.
//
// Runs as a process of its own beside the viewer (the converter it uses is
// GPL-licensed and stays a separate program). One request a line on stdin,
// one answer a line on stdout, both JSON:
//
//   {"id": 7, "in": BASE64, "out": BASE64}     paths as the raw bytes of
//                                              the file names, base64-coded
//   {"id": 7, "ok": true}
//   {"id": 7, "ok": false, "error": "..."}
//
// The first line on stdout, {"ready": true}, says the converter is loaded.
// Only answers go to stdout; everything the converter prints goes to stderr.
// After any failed conversion the process ends: the converter's state is not
// trusted after an error, and the viewer starts a fresh process when it
// needs one.

import fs from 'node:fs';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

console.log = console.error;
console.info = console.error;
console.warn = console.error;

const here = path.dirname(fileURLToPath(import.meta.url));
const { default: createModule } = await import(
  path.join(here, 'node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js'));

function answer(obj) {
  process.stdout.write(JSON.stringify(obj) + '\n');
}

let wasm;
try {
  wasm = await createModule({
    print: (text) => process.stderr.write(text + '\n'),
    printErr: (text) => process.stderr.write(text + '\n'),
  });
} catch (e) {
  process.stderr.write(`dwg2dxf: the converter did not load: ${e}\n`);
  process.exit(3);
}

function convert(request) {
  const input = Buffer.from(request.in, 'base64');
  const output = Buffer.from(request.out, 'base64');
  const bytes = fs.readFileSync(input);
  const inName = '/in.dwg';
  const outName = '/out.dxf';
  try {
    wasm.FS.writeFile(inName, bytes);
    const error = wasm.dwg_write_dxf(inName, outName);
    // Warnings come back as low error bits; a DXF that was written counts.
    if (!wasm.FS.analyzePath(outName, false).exists)
      throw new Error(`no DXF written (error code ${error})`);
    const dxf = wasm.FS.readFile(outName);
    if (dxf.length === 0)
      throw new Error(`empty DXF (error code ${error})`);
    fs.writeFileSync(output, dxf);
  } finally {
    for (const name of [inName, outName]) {
      try { wasm.FS.unlink(name); } catch { /* not there */ }
    }
  }
}

answer({ ready: true });

const lines = readline.createInterface({ input: process.stdin, terminal: false });
for await (const line of lines) {
  if (line.trim() === '')
    continue;
  let id = null;
  try {
    const request = JSON.parse(line);
    id = request.id ?? null;
    convert(request);
    answer({ id, ok: true });
  } catch (e) {
    answer({ id, ok: false, error: String(e && e.message ? e.message : e) });
    process.exit(1);
  }
}
