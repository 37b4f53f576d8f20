// The web version in a real browser: Debian's Chromium, headless, driven by Playwright. The page
// loads, the title comes up, a tap on its play button leads to level selection (read from the
// trace the page keeps), and the screenshot at that moment matches the native --gl shot of the
// same moment within a small tolerance.
//
//   node web/browser_test.mjs BUILD_WEB_DIR NATIVE_SHOT.png [OUT_DIR]
//
// The native shot comes from `salon --headless --gl` running web/level_selection.script. The
// browser's shot and a difference picture are written to OUT_DIR (default: BUILD_WEB_DIR).
import { createServer } from 'node:http';
import { readFile, writeFile, mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, delimiter } from 'node:path';
import { createRequire } from 'node:module';

const [buildDir, nativeShot, outDir = buildDir] = process.argv.slice(2);
if (!buildDir || !nativeShot) {
  console.error('usage: node web/browser_test.mjs BUILD_WEB_DIR NATIVE_SHOT.png [OUT_DIR]');
  process.exit(2);
}
// Playwright and pngjs are installed into the build folder (web/build.sh --test does it).
const require = createRequire(join(resolve(buildDir), 'package.json'));
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

// The same moments as web/level_selection.script: the tap 2.5 s into the game, the shot 3.7 s later.
const TAP_AT = 2.5, SHOT_AFTER = 3.7;
const TAP = { x: 607, y: 397 }; // the title's play button, design points from the bottom left
// A pixel differs when a channel is off by more than this; the browser's and Mesa's sampling and
// blending round differently by a step or two.
const CHANNEL_TOLERANCE = 24;
const MAX_DIFFERING = 0.02; // share of the pixels that may differ
const TIMEOUT_MS = 60000;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };

function serve(root) {
  const server = createServer(async (req, res) => {
    const path = new URL(req.url, 'http://localhost').pathname;
    const file = join(root, path === '/' ? 'index.html' : path.replace(/^\/+/, ''));
    if (!file.startsWith(resolve(root)) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    res.end(await readFile(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

function findChromium() {
  if (process.env.SALON_CHROMIUM) return process.env.SALON_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (set SALON_CHROMIUM to its path)');
}

function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sizeMismatch: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  }
  const diff = new PNG({ width: a.width, height: a.height });
  let differing = 0, total = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      total += d;
      worst = Math.max(worst, d);
    }
    const off = worst > CHANNEL_TOLERANCE;
    if (off) ++differing;
    diff.data[i] = off ? 255 : a.data[i] / 3;
    diff.data[i + 1] = off ? 0 : a.data[i + 1] / 3;
    diff.data[i + 2] = off ? 0 : a.data[i + 2] / 3;
    diff.data[i + 3] = 255;
  }
  const pixels = a.width * a.height;
  return { differing: differing / pixels, meanChannelDifference: total / (pixels * 3), diff };
}

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok' : 'FAILED'} - ${name}${detail ? ': ' + detail : ''}`);
}

const server = await serve(resolve(buildDir));
const profile = await mkdtemp(join(tmpdir(), 'salon-chromium-'));
let browser;
try {
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // No network but this machine's loopback; WebGL through SwiftShader, Chromium's own software GL.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const page = await browser.newPage({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1 });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  const trace = () => page.evaluate(() => (window.Module && Module.salonTrace) || []);
  const gameTime = () => page.evaluate(() => (window.Module && Module._salon_game_time ? Module._salon_game_time() : -1));
  const waitFor = (what, test) => page.waitForFunction(test, null, { timeout: TIMEOUT_MS, polling: 16 })
    .then(() => true, (e) => { console.log(`# waiting for ${what}: ${e.message.split('\n')[0]}`); return false; });

  const port = server.address().port;
  await page.goto(`http://127.0.0.1:${port}/index.html?seed=1`);
  const title = await waitFor('the title', () => (Module.salonTrace || []).some((l) => / scene MainScreen$/.test(l)));
  check('the page loads and the title comes up', title, problems.join('; '));

  const tapReady = title && await waitFor('the play button', `Module._salon_game_time() >= ${TAP_AT}`);
  const box = await page.locator('canvas').boundingBox();
  // The canvas shows the design area stretched over its whole size; design y runs upwards.
  await page.mouse.click(box.x + TAP.x * box.width / 768, box.y + (1024 - TAP.y) * box.height / 1024);
  const tappedAt = await gameTime();
  const levels = tapReady && await waitFor('level selection',
    () => (Module.salonTrace || []).some((l) => / scene LevelScreen$/.test(l)));
  check('a tap on play leads to level selection', levels, `tap at ${tappedAt.toFixed(3)} s`);

  if (levels) {
    await waitFor('the moment of the shot', `Module._salon_game_time() >= ${tappedAt + SHOT_AFTER}`);
    const shot = await page.locator('canvas').screenshot();
    await writeFile(join(outDir, 'browser-level-selection.png'), shot);
    const result = compare(PNG.sync.read(shot), PNG.sync.read(await readFile(nativeShot)));
    if (result.sizeMismatch) {
      check('the screenshot matches the native one', false, result.sizeMismatch);
    } else {
      await writeFile(join(outDir, 'browser-level-selection-diff.png'), PNG.sync.write(result.diff));
      check('the screenshot matches the native one', result.differing <= MAX_DIFFERING,
        `${(result.differing * 100).toFixed(3)}% of the pixels differ by more than ${CHANNEL_TOLERANCE}, ` +
        `mean channel difference ${result.meanChannelDifference.toFixed(3)}`);
    }
  }
  if (levels) {
    // The settings the game flushed are in the browser's IndexedDB (the page's /salon folder).
    const stored = await page.evaluate(() => new Promise((done) => {
      const open = indexedDB.open('/salon');
      open.onerror = () => done(null);
      open.onsuccess = () => {
        try {
          const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/salon/settings.json');
          get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
          get.onerror = () => done(null);
        } catch (e) { done(null); }
      };
    }));
    check('the settings are kept in IndexedDB', !!stored && /"AdScaleRatio"/.test(stored), String(stored));

    // Escape is the back key: level selection goes back to the title; there the browser's own
    // back button is the back key too, and the title's back key ends the game.
    const titles = async () => (await trace()).filter((l) => / scene MainScreen$/.test(l)).length;
    await page.keyboard.press('Escape');
    const back = await waitFor('the title again', () =>
      (Module.salonTrace || []).filter((l) => / scene MainScreen$/.test(l)).length >= 2);
    check('Escape goes back from level selection to the title', back, `${await titles()} title scenes`);
    if (back) {
      await waitFor('the title to take the back key', `Module._salon_game_time() >= ${(await gameTime()) + 2.5}`);
      await page.evaluate(() => history.back());
      const ended = await waitFor('the end', () => (Module.salonTrace || []).some((l) => / exit 0$/.test(l)));
      check("the browser's back button on the title ends the game", ended);
    }
  }
  check('no errors in the page', problems.length === 0, problems.join('; '));
  console.log('# trace:\n# ' + (await trace()).join('\n# '));
} finally {
  if (browser) await browser.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}
const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
