// The project's serve command (scripts/serve.py) on a small folder of its own: precompressed
// copies sent with the encoding they are in, cache headers by name, revalidation, and nothing
// outside the folder, whatever the request path says.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdtempSync, mkdirSync, writeFileSync, symlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gzipSync, gunzipSync } from 'node:zlib';
import { startServer } from './support.mjs';

const work = mkdtempSync(join(tmpdir(), 'hoophop-serve-test-'));
const page = join(work, 'page');
const HASHED = 'game.0123456789ab.js';
const body = Buffer.from('console.log("the game");\n'.repeat(200));
let server;

before(async () => {
  mkdirSync(join(page, 'icons'), { recursive: true });
  writeFileSync(join(page, 'index.html'), '<!doctype html><title>t</title>');
  writeFileSync(join(page, HASHED), body);
  writeFileSync(join(page, HASHED + '.br'), brotliCompressSync(body));
  writeFileSync(join(page, HASHED + '.gz'), gzipSync(body));
  writeFileSync(join(page, 'sw.js'), '// worker');
  writeFileSync(join(page, 'icons', 'only-raw.png'), 'png bytes');
  writeFileSync(join(page, '.hidden'), 'not for the web');
  writeFileSync(join(work, 'secret.txt'), 'outside the page');
  symlinkSync(join(work, 'secret.txt'), join(page, 'link.txt'));
  server = await startServer(page);
});
after(async () => {
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

// A raw request (no path normalising, unlike fetch): status, headers and body bytes.
function get(path, headers = {}, method = 'GET') {
  const { hostname, port } = new URL(server.url);
  return new Promise((ok, fail) => {
    const req = request({ hostname, port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

describe('the serve command', () => {
  it('sends the copy in the best encoding the browser takes, labelled as such', async () => {
    const cases = [
      ['br, gzip, deflate', 'br'],
      ['gzip, br', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip;q=0.5', 'gzip'],
      ['BR', 'br'],
      ['deflate', undefined],
      ['', undefined],
    ];
    for (const [accept, encoding] of cases) {
      const res = await get('/' + HASHED, accept ? { 'Accept-Encoding': accept } : {});
      assert.equal(res.status, 200, accept);
      assert.equal(res.headers['content-encoding'], encoding, accept);
      assert.equal(res.headers.vary, 'Accept-Encoding', accept);
      assert.equal(Number(res.headers['content-length']), res.body.length, accept);
      assert.deepEqual(decode[encoding](res.body), body, accept);
      assert.equal(res.headers['content-type'], 'text/javascript; charset=utf-8');
    }
    // A file without copies goes as it is, whatever is accepted.
    const raw = await get('/icons/only-raw.png', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(raw.headers['content-encoding'], undefined);
    assert.equal(raw.body.toString(), 'png bytes');
  });

  it('caches hashed names for good and has the fixed names revalidated, answering 304 to a matching tag', async () => {
    for (const [path, cache] of [['/' + HASHED, 'public, max-age=31536000, immutable'], ['/', 'no-cache'],
      ['/index.html', 'no-cache'], ['/sw.js', 'no-cache'], ['/icons/only-raw.png', 'no-cache']]) {
      const first = await get(path, { 'Accept-Encoding': 'br' });
      assert.equal(first.headers['cache-control'], cache, path);
      assert.ok(first.headers.etag, path);
      const again = await get(path, { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
      assert.equal(again.status, 304, path);
      assert.equal(again.body.length, 0, path);
    }
    // Another encoding is another entity: its tag differs, so a cache never mixes them.
    const br = await get('/' + HASHED, { 'Accept-Encoding': 'br' });
    const gz = await get('/' + HASHED, { 'Accept-Encoding': 'gzip' });
    assert.notEqual(br.headers.etag, gz.headers.etag);
    assert.equal((await get('/' + HASHED, { 'Accept-Encoding': 'gzip', 'If-None-Match': br.headers.etag })).status, 200);
    const head = await get('/' + HASHED, { 'Accept-Encoding': 'br' }, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(Number(head.headers['content-length']), br.body.length);
  });

  it('serves nothing outside its folder, no dot files, no copies by their own names, only GET and HEAD', async () => {
    for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/icons/../../secret.txt', '/icons/%2E%2E%2F%2E%2E%2Fsecret.txt',
      '/..%5csecret.txt', '/link.txt', '/.hidden', '/' + HASHED + '.br', '/' + HASHED + '.gz', '/nothing.js',
      '/icons', '//etc/passwd', '/%00']) {
      const res = await get(path);
      assert.equal(res.status, 404, path);
      assert.ok(!res.body.toString().includes('outside the page'), path);
    }
    assert.equal((await get('/index.html', {}, 'POST')).status, 501);
    assert.equal((await get('/index.html', {}, 'PUT')).status, 501);
  });

  it('writes one line per response, which the tests add up', async () => {
    // A line is written once its response is out: let the earlier requests' lines come in.
    await new Promise((ok) => setTimeout(ok, 200));
    const before = server.log.length;
    const res = await get('/' + HASHED, { 'Accept-Encoding': 'gzip' });
    await get('/nothing.js');
    await new Promise((ok) => setTimeout(ok, 200));
    assert.deepEqual(server.log.slice(before), [
      { method: 'GET', path: '/' + HASHED, status: 200, encoding: 'gzip', bytes: res.body.length },
      { method: 'GET', path: '/nothing.js', status: 404, encoding: '-', bytes: 0 }]);
  });
});
