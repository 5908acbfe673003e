// SPDX-License-Identifier: GPL-3.0-or-later
//
// The pinned converter package and the layout of its memory that the
// helper reads past the binding (dwglayout.mjs): a package built otherwise
// must fail here, not draw wrong bytes.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

import { layoutHolds, proxyGraphicsLayout } from '../../../ddvue/helper/dwglayout.mjs';
import { fixture, helperFolder, packageInstalled } from './helperrun.mjs';

const skip = !packageInstalled() ? 'the converter package is not installed' : false;

test('the converter package is pinned, and the installed one is the pinned one', { skip }, () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(helperFolder, 'package.json'), 'utf8'));
  const lock = JSON.parse(fs.readFileSync(path.join(helperFolder, 'package-lock.json'), 'utf8'));
  for (const [name, version] of Object.entries(manifest.dependencies)) {
    assert.match(version, /^\d+\.\d+\.\d+$/, `${name} is named by an exact version`);
    const locked = lock.packages[`node_modules/${name}`];
    assert.equal(locked?.version, version, name);
    assert.ok(locked.integrity, name);
    const installed = JSON.parse(fs.readFileSync(path.join(helperFolder, 'node_modules', name, 'package.json'), 'utf8'));
    assert.equal(installed.version, version, name);
  }
  assert.equal(manifest.dependencies['@mlightcad/libredwg-web'], '0.7.14');
});

async function readDrawing(file) {
  const folder = path.join(helperFolder, 'node_modules/@mlightcad/libredwg-web/wasm');
  const { default: createModule } = await import(pathToFileURL(path.join(folder, 'libredwg-web.js')).href);
  const wasm = await createModule({ print: () => {}, printErr: () => {} });
  wasm.FS.writeFile('/in.dwg', fs.readFileSync(file));
  return { wasm, data: wasm.dwg_read_file('/in.dwg').data };
}

test('the graphics of add-on entities lie where the layout says: the size kept with the entity is the one the bytes give',
  { skip: skip || (!fixture('drawings/AecObjects.dwg') && 'no shared fixtures') }, async () => {
    const { wasm, data } = await readDrawing(fixture('drawings/AecObjects.dwg'));
    assert.ok(layoutHolds(wasm, data), 'the objects lie as the layout says');
    const sizes = [];
    for (let i = 0; i < wasm.dwg_get_num_objects(data); ++i) {
      const object = wasm.dwg_get_object(data, i);
      const kind = wasm.dwg_object_get_dxfname(object);
      if (!kind.startsWith('AEC_') || wasm.dwg_object_get_supertype(object) !== 0)
        continue;
      const found = proxyGraphicsLayout(wasm, object);
      assert.ok(found, kind);
      // The size at byte 24 of the common entity data and the first word of
      // the data it points at.
      assert.ok(found.agrees, `${kind}: the size at byte 24 and the graphics' own first word disagree`);
      assert.equal(new DataView(wasm.HEAPU8.buffer).getUint32(found.pointer + 4, true) > 0, true, `${kind} has commands`);
      sizes.push(`${kind} ${found.size}`);
    }
    assert.deepEqual(sizes.sort(), ['AEC_DOOR 676', 'AEC_WALL 304', 'AEC_WINDOW 308', 'AEC_WINDOW 308']);
  });
