// Where the page's code goes: the biggest functions of a WebAssembly file, by the bytes of their bodies in
// the code section, and each section's bytes. The names come from the file's name section, so the wasm
// must be linked with them kept (emcc --profiling-funcs, or -g2); without it the functions are numbered.
//   node tools/wasm_size/wasm_size.mjs build/web-names/page/problemas.wasm [how many, 40] [name filter]
import fs from 'node:fs';

const [file, countArg = '40', filter = ''] = process.argv.slice(2);
if (!file) {
  console.error('usage: node wasm_size.mjs FILE.wasm [COUNT] [NAME-FILTER]');
  process.exit(2);
}
const bytes = fs.readFileSync(file);
let at = 8;
const u32 = () => {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return value;
};
const text = () => {
  const length = u32();
  const value = bytes.toString('utf8', at, at + length);
  at += length;
  return value;
};

const sections = [];
let importedFunctions = 0;
const bodies = [];
const names = new Map();
while (at < bytes.length) {
  const id = bytes[at++];
  const size = u32();
  const end = at + size;
  const start = at;
  let name = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start',
    'element', 'code', 'data', 'datacount'][id];
  if (id === 0) name = `custom "${text()}"`;
  sections.push([name, size]);
  if (id === 2) {
    for (let n = u32(); n > 0; --n) {
      text();
      text();
      const kind = bytes[at++];
      if (kind === 0) { u32(); ++importedFunctions; }
      else if (kind === 1) { at++; const flags = u32(); u32(); if (flags & 1) u32(); }
      else if (kind === 2) { const flags = u32(); u32(); if (flags & 1) u32(); }
      else if (kind === 3) { at += 2; }
    }
  } else if (id === 10) {
    for (let n = u32(), index = importedFunctions; n > 0; --n, ++index) {
      const length = u32();
      bodies.push([index, length]);
      at += length;
    }
  } else if (name === 'custom "name"') {
    while (at < end) {
      const kind = bytes[at++];
      const length = u32();
      const next = at + length;
      if (kind === 1) {
        for (let n = u32(); n > 0; --n) {
          const index = u32();
          names.set(index, text());
        }
      }
      at = next;
    }
  }
  at = start + size;
}

const code = bodies.reduce((sum, [, length]) => sum + length, 0);
console.log(`${file}: ${bytes.length} B, ${bodies.length} functions, code ${code} B`);
for (const [name, size] of sections) console.log(`  section ${name}: ${size} B`);
const shown = bodies.map(([index, length]) => [names.get(index) ?? `function ${index}`, length])
  .filter(([name]) => name.includes(filter))
  .sort((a, b) => b[1] - a[1]);
const total = shown.reduce((sum, [, length]) => sum + length, 0);
if (filter) console.log(`  "${filter}": ${shown.length} functions, ${total} B`);
for (const [name, length] of shown.slice(0, Number(countArg))) console.log(`${String(length).padStart(8)}  ${name}`);
