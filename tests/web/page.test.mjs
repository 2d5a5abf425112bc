// The web build in headless Chromium, against the page served on 127.0.0.1:
//   node page.test.mjs BASE_URL OUT_DIR
// 1. A fresh browser profile: an autoplay run of endless:0 for 600 frames ends with a summary
//    whose distance is above 0, and the page's screenshot is not blank.
// 2. The browser again with the same profile: the game finds the first run's saved profile, and
//    a swipe dispatched to the canvas changes lane (with the swipe scheme chosen, ?controls=swipe),
//    and hiding the page writes the profile back to the page's storage.
// Waits are on the game's own progress (frames run, the summary written), never on a clock;
// the only bound is a generous limit that turns a hung page into a failure.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

// playwright-core is installed outside the clone (scripts/web-test); KORVANE_NODE_MODULES names it.
const require = createRequire(path.join(process.env.KORVANE_NODE_MODULES || '.', 'x.js'));
const { chromium } = require('playwright-core');

const [base, outDir] = process.argv.slice(2);
if (!base || !outDir) {
  console.error('usage: node page.test.mjs BASE_URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const LIMIT_MS = Number(process.env.KORVANE_WEB_TEST_LIMIT_MS || 15 * 60 * 1000);
const VIEW = { width: 360, height: 640 };  // a phone, portrait

function findChromium() {
  if (process.env.KORVANE_CHROMIUM) return process.env.KORVANE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set KORVANE_CHROMIUM)');
}

// Chromium refuses to start as root without its sandbox off; nobody else needs that.
const args = ['--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');

async function launch(profileDir) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: findChromium(), headless: true, args, viewport: VIEW, deviceScaleFactor: 1,
    hasTouch: true, chromiumSandbox: process.getuid?.() !== 0,
  });
}

async function open(context, query) {
  const page = context.pages()[0] || await context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  await page.goto(base + 'index.html?' + query);
  return { page, logs };
}

async function summaryOf(page, logs) {
  try {
    await page.waitForFunction(() => document.getElementById('summary').textContent.length > 0,
      null, { timeout: LIMIT_MS, polling: 250 });
  } catch (e) {
    throw new Error('the run did not end: ' + e.message + '\n' + logs.slice(-30).join('\n'));
  }
  const text = await page.$eval('#summary', (el) => el.textContent);
  const code = await page.$eval('#summary', (el) => el.dataset.exitCode);
  return { summary: JSON.parse(text), code: Number(code) };
}

async function waitFrames(page, n) {
  await page.waitForFunction((k) => window.Module && Module.calledRun && Module._kv_web_frames() >= k,
    n, { timeout: LIMIT_MS, polling: 'raf' });
}

// A PNG screenshot (8-bit RGB or RGBA, not interlaced) to its pixels.
function decodePng(buf) {
  const w = buf.readUInt32BE(16), h = buf.readUInt32BE(20), type = buf[25];
  if (buf[24] !== 8 || (type !== 2 && type !== 6) || buf[28] !== 0) throw new Error('unexpected PNG format');
  const bpp = type === 6 ? 4 : 3;
  const idat = [];
  for (let o = 8; o < buf.length;) {
    const len = buf.readUInt32BE(o), kind = buf.toString('ascii', o + 4, o + 8);
    if (kind === 'IDAT') idat.push(buf.subarray(o + 8, o + 8 + len));
    o += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * bpp, px = Buffer.alloc(stride * h);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { w, h, bpp, px };
}

// Not blank: many colours, and no single colour covering almost all of the picture.
function blankness(png) {
  const counts = new Map();
  for (let i = 0; i < png.px.length; i += png.bpp) {
    const k = (png.px[i] >> 3) << 10 | (png.px[i + 1] >> 3) << 5 | png.px[i + 2] >> 3;
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  const top = Math.max(...counts.values()) / (png.w * png.h);
  return { colours: counts.size, topShare: top };
}

let failures = 0, passes = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (ok) passes++; else failures++;
}

const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-profile-'));
try {
  // 1. Autoplay, from a fresh browser profile.
  let context = await launch(profileDir);
  let { page, logs } = await open(context, 'autoplay&seed=11&frames=600&level=endless:0');
  await waitFrames(page, 1);
  const t0 = Date.now();
  // The picture while the car drives (once the run ends the page stops drawing).
  await waitFrames(page, 450);
  const shotFile = path.join(outDir, 'autoplay.png');
  const shot = await page.screenshot({ path: shotFile });
  const first = await summaryOf(page, logs);
  const seconds = (Date.now() - t0) / 1000;
  const s1 = first.summary;
  check(first.code === 0, 'the autoplay run ends with status 0', 'status ' + first.code);
  check(s1.frames === 600 && s1.level === 'endless:0', 'it ran endless:0 for 600 frames', `${s1.level}, ${s1.frames}`);
  check(s1.distance > 0, 'the car drove', `distance ${s1.distance}`);
  check(s1.profile_found === false, 'a fresh browser profile holds no saved profile');
  check(s1.profile_written === true, 'the run saved the profile');
  check(s1.log_errors === 0, 'the run logged no error', `${s1.log_errors} errors`);
  const b = blankness(decodePng(shot));
  check(b.colours >= 40 && b.topShare < 0.8, 'the screenshot is not blank',
    `${b.colours} colours, the commonest covers ${(100 * b.topShare).toFixed(0)} %`);
  console.log(`web: ${s1.frames} frames in ${seconds.toFixed(1)} s in headless Chromium: ` +
    `${(s1.frames / seconds).toFixed(1)} fps at ${VIEW.width}x${VIEW.height}`);
  fs.writeFileSync(path.join(outDir, 'autoplay.json'), JSON.stringify({ ...s1, web_seconds: seconds }) + '\n');
  await context.close();

  // 2. The same browser profile again; a swipe on the canvas.
  context = await launch(profileDir);
  ({ page, logs } = await open(context, 'controls=swipe&seed=11&frames=420&level=endless:0'));
  await waitFrames(page, 150);
  const cdp = await context.newCDPSession(page);
  const y = VIEW.height * 0.6, x0 = VIEW.width * 0.7, x1 = VIEW.width * 0.2;
  const touch = (type, x) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 0 }] });
  // A finger down, moved over a few frames, and lifted: the game sees a swipe to the left.
  let at = await page.evaluate(() => Module._kv_web_frames());
  await touch('touchStart', x0);
  for (let i = 1; i <= 4; i++) {
    await waitFrames(page, at + i);
    await touch('touchMove', x0 + (x1 - x0) * i / 4);
  }
  await waitFrames(page, at + 6);
  await touch('touchEnd', x1);
  // The page hidden, as a phone does on leaving the browser: the game saves and the profile is
  // written back to the page's storage while it is away; shown again, the run goes on.
  const synced = await page.evaluate(() => Module.korvaneSyncs || 0);
  const visibility = (state) => page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => v });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await visibility('hidden');
  let hiddenSynced = true;
  try {
    await page.waitForFunction((n) => (Module.korvaneSyncs || 0) > n, synced, { timeout: 60000, polling: 100 });
  } catch {
    hiddenSynced = false;
  }
  check(hiddenSynced, 'hiding the page writes the profile back to the page storage');
  await visibility('visible');
  const second = await summaryOf(page, logs);
  const s2 = second.summary;
  check(second.code === 0, 'the second run ends with status 0', 'status ' + second.code);
  check(s2.profile_found === true, 'the second page load finds the saved profile');
  check(s2.lane_changes >= 1, 'the swipe changed lane', `lane changes ${s2.lane_changes}`);
  check(s2.log_errors === 0, 'the second run logged no error', `${s2.log_errors} errors`);
  await page.screenshot({ path: path.join(outDir, 'swipe.png') });
  await context.close();
} catch (e) {
  console.error(e.stack || String(e));
  failures++;
} finally {
  fs.rmSync(profileDir, { recursive: true, force: true });
}
console.log(`web: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
