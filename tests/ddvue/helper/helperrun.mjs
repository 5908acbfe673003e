// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the DWG helper tests share: the helper's folder, the shared
// fixtures (absent: the tests skip), and a conversion through the real
// helper process, as the viewer asks for one.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const helperFolder = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ddvue/helper');

export function packageInstalled() {
  return fs.existsSync(path.join(helperFolder, 'node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.wasm'));
}

// A shared fixture's path, or '' without the fixtures.
export function fixture(relative) {
  const folder = process.env.SKETRA_FIXTURES ?? '';
  const file = folder ? path.join(folder, relative) : '';
  return file && fs.existsSync(file) ? file : '';
}

export function tempFolder() {
  return fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'dwg2dxf-test-'));
}

// Converts `dwg` with the helper (a process of its own, with `env` added
// to its environment); the answer and the DXF's text.
export async function convert(dwg, env = {}) {
  const out = path.join(tempFolder(), 'out.dxf');
  const child = spawn(process.execPath, [path.join(helperFolder, 'dwg2dxf.mjs')], {
    env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'ignore'] });
  let said = '';
  child.stdout.on('data', (d) => { said += d; });
  const ended = new Promise((resolve) => child.on('close', resolve));
  child.stdin.end(JSON.stringify({ id: 1, in: Buffer.from(dwg).toString('base64'),
                                   out: Buffer.from(out).toString('base64') }) + '\n');
  await ended;
  const answer = JSON.parse(said.trim().split('\n').pop());
  const dxf = fs.existsSync(out) ? fs.readFileSync(out, 'latin1') : '';
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return { answer, dxf };
}
