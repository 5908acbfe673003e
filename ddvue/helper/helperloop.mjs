// SPDX-License-Identifier: GPL-2.0-or-later
//
// What the two DWG → DXF helpers share: the conversation with the viewer
// control on stdin and stdout, and the checks on the paths it sends.
//
// One request a line on stdin, one answer a line on stdout, both JSON:
//
//   {"id": 7, "in": BASE64, "out": BASE64}     paths as the raw bytes of
//                                              the file names, base64-coded
//   {"id": 7, "ok": true, "left_out": 2, "detail": "..."}
//   {"id": 7, "ok": false, "damaged": true, "error": "..."}
//
// The first line on stdout, {"ready": true}, says the converter is loaded.
// Only answers go to stdout; everything the converter prints goes to stderr.
// "left_out" counts the drawing's entities that the DXF does not hold;
// "damaged" says the converter found the file itself broken (rather than
// failing on a file it should have read).

import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath, pathToFileURL } from 'node:url';

// Whatever a converter prints must not reach the answers.
export function quietConsole() {
  console.log = console.error;
  console.info = console.error;
  console.warn = console.error;
}

// A converter's WebAssembly module, compiled once from `wasmFile` beside
// `loaderFile` (Emscripten's loader); returns a function that makes a fresh
// instance of it, with memory of its own, for every drawing. That function
// takes an optional `watch(imports)`, which may wrap the functions the
// module imports (the system calls it makes) before the instance is made.
// Ends the process when the module cannot be loaded.
export async function compiledConverter(name, loaderFile, wasmFile) {
  const { default: createModule } = await import(pathToFileURL(loaderFile).href);
  let compiled;
  try {
    compiled = await WebAssembly.compile(fs.readFileSync(wasmFile));
  } catch (e) {
    process.stderr.write(`${name}: the converter did not load: ${e}\n`);
    process.exit(3);
  }
  return (watch) => createModule({
    print: (text) => process.stderr.write(text + '\n'),
    printErr: (text) => process.stderr.write(text + '\n'),
    instantiateWasm: (imports, receive) => {
      if (watch)
        watch(imports);
      return WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
    },
  });
}

// The folder a package's files sit in, beside the script that asks.
export function packageFolder(scriptUrl, relative) {
  return path.join(path.dirname(fileURLToPath(scriptUrl)), 'node_modules', relative);
}

export class ConversionError extends Error {
  constructor(message, damaged) {
    super(message);
    this.damaged = damaged;
  }
}

function answer(obj) {
  process.stdout.write(JSON.stringify(obj) + '\n');
}

// The drawing's bytes; never waits on a FIFO or a device named like a
// drawing.
export function readDrawing(name) {
  const fd = fs.openSync(name, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  try {
    if (!fs.fstatSync(fd).isFile())
      throw new ConversionError('not a regular file', false);
    return fs.readFileSync(fd);
  } finally {
    fs.closeSync(fd);
  }
}

// Writes the DXF under a name that must not exist yet.
export function writeDxf(name, bytes) {
  fs.writeFileSync(name, bytes, { flag: 'wx' });
}

// Answers requests until stdin ends. `convert(input, output)` gets the two
// names as Buffers and returns {leftOut, detail}; it throws on failure.
export async function serve(convert) {
  answer({ ready: true });
  const lines = readline.createInterface({ input: process.stdin, terminal: false });
  for await (const line of lines) {
    if (line.trim() === '')
      continue;
    let id = null;
    try {
      const request = JSON.parse(line);
      id = request.id ?? null;
      const done = await convert(Buffer.from(request.in, 'base64'), Buffer.from(request.out, 'base64'));
      answer({ id, ok: true, left_out: done.leftOut ?? 0, detail: done.detail ?? '' });
    } catch (e) {
      answer({ id, ok: false, damaged: e instanceof ConversionError && e.damaged,
               error: String(e && e.message ? e.message : e) });
    }
  }
}
