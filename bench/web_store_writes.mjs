// What a bot's run in the page costs the browser's store: how many times the page copied its
// files to IndexedDB (finished copies), how many entries were put there and how many bytes they
// carried, and how long each level took. The page is the built one (build/web/page, or
// HOOPHOP_WEB_PAGE); the bot plays on the player's store (?save=player), as a player's own
// progress would be kept.
//
//     node bench/web_store_writes.mjs [LEVELS] [RUNS]      (12 levels, 1 run by default)
//
// Needs tests/web's packages (npm ci there) and the page (bash scripts/web.sh --build).
import { startServer, launchBrowser, phonePage, until } from '../tests/web/support.mjs';

const levels = Number(process.argv[2] || 12);
const runs = Number(process.argv[3] || 1);

// Counts every put into IndexedDB before the page's own scripts run.
function countPuts() {
  window.storePuts = { count: 0, bytes: 0 };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    window.storePuts.count++;
    const contents = value && value.contents;
    if (contents && contents.byteLength !== undefined) window.storePuts.bytes += contents.byteLength;
    return put.call(this, value, key);
  };
}

const server = await startServer();
const browser = await launchBrowser();
try {
  for (let run = 0; run < runs; run++) {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await page.evaluateOnNewDocument(countPuts);
    const started = Date.now();
    await page.goto(server.url + `?autoplay=${levels}&save=player`);
    // The levels as they are won, so a long run shows where it is.
    page.on('console', (msg) => { if (/^level \d+\b.*: won in /.test(msg.text())) console.log('# ' + msg.text()); });
    await until(page, () => window.Module !== undefined && Module.exitCode !== undefined, null, levels * 180000,
      'the end of the run');
    await until(page, () => Module.storeSettled(), null, 20000, 'the store to settle');
    const seconds = (Date.now() - started) / 1000;
    const result = await page.evaluate(() => ({ copies: Module.storeWrites, puts: window.storePuts,
      code: Module.exitCode, frames: Module.framesRun }));
    const won = page.lines.find((l) => l.startsWith('autoplay: won')) || '(no verdict line)';
    console.log(`run ${run + 1}: ${won}; exit ${result.code}, ${result.frames} frames in ${seconds.toFixed(1)} s; ` +
      `${result.copies} copies to IndexedDB, ${result.puts.count} entries put, ${result.puts.bytes} bytes`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
