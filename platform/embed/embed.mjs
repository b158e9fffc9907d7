#!/usr/bin/env node
// Turns a front end's build output into C++ sources linked into the program:
// every file Brotli-compressed into one blob (identical contents stored once),
// looked up by exact path ("/index.html") through a gperf perfect hash. The
// SHA-256 of every file and of every inline <script> of each HTML file is kept
// beside the table for the content security policy.
//
//   node embed.mjs --dist DIR --out DIR --name NAME
//
// Writes NAME_files.h, NAME_files.cpp and NAME_files.bin into --out, each only
// when its content changed, so an unchanged front end rebuilds nothing.
//
// Compressed files are kept by their SHA-256 in TOLVAR_EMBED_CACHE (./tolvar sets it
// to a folder shared by every checkout), else in --out/cache: a fresh build of an
// unchanged front end compresses nothing. Entries unused for 30 days are removed.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { join, relative, resolve, sep } from 'node:path';
import { brotliCompressSync, constants as zc } from 'node:zlib';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []),
);
for (const key of ['dist', 'out', 'name']) {
  if (!args[key]) {
    console.error('usage: embed.mjs --dist DIR --out DIR --name NAME');
    process.exit(2);
  }
}
if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(args.name)) {
  console.error(`embed.mjs: --name must be a C identifier, got "${args.name}"`);
  process.exit(2);
}
const dist = resolve(args.dist);
const out = resolve(args.out);
const name = args.name;
if (!existsSync(dist) || !statSync(dist).isDirectory()) {
  console.error(`embed.mjs: no build output at ${dist}; build the front end first`);
  process.exit(1);
}
const cacheDir = process.env.TOLVAR_EMBED_CACHE ? resolve(process.env.TOLVAR_EMBED_CACHE) : join(out, 'cache');
mkdirSync(out, { recursive: true });
mkdirSync(cacheDir, { recursive: true });
const CACHE_DAYS = 30;

const CONTENT_TYPES = {
  html: 'text/html; charset=utf-8',
  js: 'text/javascript; charset=utf-8',
  mjs: 'text/javascript; charset=utf-8',
  css: 'text/css; charset=utf-8',
  json: 'application/json',
  map: 'application/json',
  wasm: 'application/wasm',
  svg: 'image/svg+xml',
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  webp: 'image/webp',
  ico: 'image/x-icon',
  woff2: 'font/woff2',
  woff: 'font/woff',
  ttf: 'font/ttf',
  otf: 'font/otf',
  txt: 'text/plain; charset=utf-8',
  yml: 'application/yaml',
  yaml: 'application/yaml',
  xml: 'application/xml',
  pdf: 'application/pdf',
  onnx: 'application/octet-stream',
};
const contentType = (path) => CONTENT_TYPES[(path.match(/\.([^./]+)$/) || [])[1]?.toLowerCase()] || 'application/octet-stream';

// Every regular file below dist, except dot files (the build stamp among them).
function walk(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const full = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...walk(full));
    else if (entry.isFile()) found.push(full);
  }
  return found;
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest();

// Inline classic and module scripts of an HTML page (no src attribute): their
// hashes go into script-src so they run under a policy without 'unsafe-inline'.
function inlineScriptHashes(html) {
  const hashes = [];
  for (const m of html.toString('utf8').matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi)) {
    if (/\bsrc\s*=/i.test(m[1])) continue;
    if (m[2].length === 0) continue;
    hashes.push(`'sha256-${sha256(Buffer.from(m[2], 'utf8')).toString('base64')}'`);
  }
  return hashes;
}

// Brotli settings are part of the name: a change of them never reads an old entry.
function compress(bytes, digestHex) {
  // Highest quality for ordinary assets; large ones (models, WebAssembly) at 9,
  // which decodes just as fast and keeps the build quick.
  const quality = bytes.length <= 2 * 1024 * 1024 ? 11 : 9;
  const cached = join(cacheDir, `${digestHex}-q${quality}.br`);
  try {
    const packed = readFileSync(cached);
    const now = new Date();
    utimesSync(cached, now, now);
    return packed;
  } catch {
    // Not kept yet, or removed by another build's pruning meanwhile.
  }
  const packed = brotliCompressSync(bytes, {
    params: { [zc.BROTLI_PARAM_QUALITY]: quality, [zc.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  // Written under a name of its own, then renamed: a build running beside this one
  // reads a whole entry or none.
  const partial = `${cached}.${process.pid}.partial`;
  writeFileSync(partial, packed);
  renameSync(partial, cached);
  return packed;
}

// Entries (and copies a killed build left) older than CACHE_DAYS; this build's own were
// touched above.
function pruneCache() {
  const before = Date.now() - CACHE_DAYS * 24 * 3600 * 1000;
  for (const entry of readdirSync(cacheDir)) {
    if (!/\.br$|\.partial$/.test(entry)) continue;
    const path = join(cacheDir, entry);
    try {
      if (statSync(path).mtimeMs < before) rmSync(path, { force: true });
    } catch {
      // Gone already.
    }
  }
}

const files = walk(dist)
  .map((full) => ({ full, path: '/' + relative(dist, full).split(sep).join('/') }))
  .sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));

const blobParts = [];
let blobSize = 0;
const stored = new Map(); // content digest -> {offset, size}
const entries = [];
const htmlHashes = [];
for (const { full, path } of files) {
  const bytes = readFileSync(full);
  if (bytes.length > 0xffffffff) throw new Error(`${path} is larger than 4 GiB`);
  const digest = sha256(bytes);
  const key = digest.toString('hex');
  let where = stored.get(key);
  if (!where) {
    const packed = compress(bytes, key);
    // 16-byte alignment keeps each stored copy on its own boundary.
    const pad = (16 - (blobSize % 16)) % 16;
    if (pad) blobParts.push(Buffer.alloc(pad));
    blobSize += pad;
    where = { offset: blobSize, size: packed.length };
    blobParts.push(packed);
    blobSize += packed.length;
    stored.set(key, where);
  }
  const hashes = path.endsWith('.html') ? inlineScriptHashes(bytes) : [];
  entries.push({
    path,
    offset: where.offset,
    storedSize: where.size,
    size: bytes.length,
    type: contentType(path),
    sha256: `sha256-${digest.toString('base64')}`,
    hashBegin: htmlHashes.length,
    hashCount: hashes.length,
  });
  htmlHashes.push(...hashes);
}
if (blobSize > 0xffffffff) throw new Error('embedded files exceed 4 GiB');
const blob = Buffer.concat(blobParts);
pruneCache();

const cString = (text) => '"' + Buffer.from(text, 'utf8').toString('binary').replace(/[\\"]/g, '\\$&').replace(/[^\x20-\x7e]/g, (c) => '\\' + c.charCodeAt(0).toString(8).padStart(3, '0')) + '"';

function gperfLookup() {
  if (entries.length === 0) {
    return `namespace {\nconst tolvar::embed::FileEntry* find_entry(const char*, std::size_t) { return nullptr; }\n}\n`;
  }
  const keyword = (e) =>
    [cString(e.path), e.offset, e.storedSize, e.size, cString(e.type), cString(e.sha256), e.hashBegin, e.hashCount].join(', ');
  const input = [
    '%language=C++',
    '%struct-type',
    '%readonly-tables',
    '%global-table',
    '%compare-lengths',
    '%define slot-name path',
    `%define class-name ${name}_perfect_hash`,
    '%define hash-function-name hash',
    '%define lookup-function-name find',
    'struct tolvar::embed::FileEntry;',
    '%%',
    ...entries.map(keyword),
    '%%',
    '',
  ].join('\n');
  const generated = execFileSync('gperf', [], { input, maxBuffer: 256 * 1024 * 1024 }).toString('utf8');
  return [
    '#if defined(__GNUC__)',
    '#pragma GCC diagnostic push',
    '#pragma GCC diagnostic ignored "-Wmissing-field-initializers"',
    '#pragma GCC diagnostic ignored "-Wunused-parameter"',  // a one-file table hashes nothing
    '#pragma GCC diagnostic ignored "-Wregister"',
    '#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"',
    '#endif',
    'namespace {',
    generated.replace(/^#line .*$/gm, '').replace(/^struct tolvar::embed::FileEntry;$/m, ''),
    'const tolvar::embed::FileEntry* find_entry(const char* path, std::size_t length) {',
    `  return ${name}_perfect_hash::find(path, length);`,
    '}',
    '}  // namespace',
    '#if defined(__GNUC__)',
    '#pragma GCC diagnostic pop',
    '#endif',
    '',
  ].join('\n');
}

const blobPath = join(out, `${name}_files.bin`);
const blobDigest = sha256(blob).toString('hex');
const header = `// Generated by platform/embed/embed.mjs from ${relative(process.cwd(), dist) || '.'}; do not edit.
#pragma once
#include "embed/file_table.h"

namespace tolvar::embedded {
// The front end's files, looked up by exact path ("/index.html").
const tolvar::embed::FileTable& ${name}_files();
}  // namespace tolvar::embedded
`;
const source = `// Generated by platform/embed/embed.mjs; do not edit.
// ${entries.length} files, ${stored.size} stored contents, ${blob.length} bytes stored; blob ${blobDigest}
#include "${name}_files.h"

#include <stddef.h>
#include <string.h>

// The compressed blob, assembled straight from ${name}_files.bin.
__asm__(
    ".section .rodata\\n"
    ".balign 16\\n"
    ".global tolvar_embed_${name}_blob\\n"
    "tolvar_embed_${name}_blob:\\n"
    ".incbin ${JSON.stringify(blobPath).replace(/\\/g, '\\\\').replace(/"/g, '\\"')}\\n"
    ".byte 0\\n"
    ".previous\\n");
extern "C" const unsigned char tolvar_embed_${name}_blob[];

${gperfLookup()}
namespace {
constexpr const char* kInlineScriptHashes[] = {${htmlHashes.map(cString).join(', ')}${htmlHashes.length ? ', ' : ''}nullptr};
}  // namespace

namespace tolvar::embedded {
const tolvar::embed::FileTable& ${name}_files() {
  static const tolvar::embed::FileTable table(&find_entry, tolvar_embed_${name}_blob, ${blob.length}u, kInlineScriptHashes, ${entries.length}u);
  return table;
}
}  // namespace tolvar::embedded
`;

function writeIfChanged(path, content) {
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(content))) return;
  writeFileSync(path, content);
}
writeIfChanged(blobPath, blob);
writeIfChanged(join(out, `${name}_files.h`), header);
writeIfChanged(join(out, `${name}_files.cpp`), source);
