// The browser build played as a phone would: headless chromium at a phone's viewport (412x915, pixel
// ratio 2, touch), real touch events through the DevTools protocol, and the game's own state read
// through window.spinfall.state(). Usage: node web-test.mjs URL SCREENSHOT_DIR
// The browser is found on PATH (chromium, chromium-browser, google-chrome) or in $CHROMIUM.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const url = process.argv[2] || 'http://127.0.0.1:8080/';
const shots = process.argv[3] || 'web-shots';
fs.mkdirSync(shots, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (install Debian package chromium, or set CHROMIUM)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spinfall-web-test-'));
const args = [
  '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--lang=de-DE', '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows',
];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses to start as root without it
const env = { ...process.env, TZ: 'Europe/Berlin', LANGUAGE: 'de_DE', LANG: 'de_DE.UTF-8' };

let browser;
async function launch() {
  browser = await puppeteer.launch({ executablePath: findChromium(), args, env, userDataDir: profile, headless: true });
  const page = await browser.newPage();
  await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.emulateTimezone('Europe/Berlin');
  const cdp = await page.createCDPSession();
  // navigator.language follows the emulated Accept-Language (the --lang flag does not, headless).
  const userAgent = (await browser.userAgent()).replace('HeadlessChrome', 'Chrome') + ' Mobile';
  await cdp.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: 'de-DE' });
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.WEB_TEST_VERBOSE) console.log(`  console.${m.type()}: ${m.text()}`);
  });
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('error', (e) => errors.push(`page crashed: ${e.message}`));
  return { page, cdp, errors };
}

const state = (page) => page.evaluate(() => window.spinfall && window.spinfall.state());
async function waitFor(page, what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && test(last)) return last;
    await sleep(100);
  }
  console.log(`  (waited ${timeoutMs} ms for ${what}; last state ${JSON.stringify(last)})`);
  return null;
}
const button = (s, ...names) =>
  s && s.buttons.find((b) => names.some((n) => b.name.toLowerCase() === n.toLowerCase()));

async function touch(cdp, type, x, y) {
  const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}
// A tap at the centre of a button's rectangle, held for a few frames as a finger is.
async function tap(cdp, b) {
  const x = b.x + b.w / 2;
  const y = b.y + b.h / 2;
  await touch(cdp, 'touchStart', x, y);
  await sleep(200);
  await touch(cdp, 'touchEnd', x, y);
  await sleep(200);
}

try {
  // --- First visit: the consent gate with an EEA time zone and language ----------------------------
  let { page, cdp, errors } = await launch();
  await page.goto(url, { waitUntil: 'load' });
  const consent = await waitFor(page, 'the consent screen', (s) => s.scene === 'GDPR' && button(s, 'accept'), 60000);
  check(consent, 'the consent screen shows with an EEA time zone and language');
  await page.screenshot({ path: path.join(shots, 'consent-412x915.png') });
  if (consent) await tap(cdp, button(consent, 'accept'));
  const start = await waitFor(page, 'the game', (s) => s.screen === 'start', 20000);
  check(start && start.level === 1, 'Accept, tapped by its rectangle, opens the game at level 1');
  await sleep(500);
  await page.screenshot({ path: path.join(shots, 'start-412x915.png') });

  // --- A finger circling the centre finishes the first maze, then the level --------------------------
  // One finger, down once, moving round the centre a step every frame or so: a turn per 32 steps.
  const cx = 206, cy = 457, r = 130;
  async function circle(until, timeoutMs, onState) {
    let angle = 0;
    let steps = 0;
    let s = await state(page);
    await touch(cdp, 'touchStart', cx + r, cy);
    const end = Date.now() + timeoutMs;
    while (s && !until(s) && Date.now() < end) {
      for (let i = 0; i < 8; ++i) {
        angle += Math.PI / 16;
        await touch(cdp, 'touchMove', cx + r * Math.cos(angle), cy + r * Math.sin(angle));
        await sleep(16);
        ++steps;
      }
      s = await state(page);
      if (s && onState) await onState(s);
    }
    await touch(cdp, 'touchEnd', cx + r * Math.cos(angle), cy + r * Math.sin(angle));
    if (process.env.WEB_TEST_VERBOSE) console.log(`  after ${steps} steps: ${JSON.stringify(s)}`);
    return s;
  }
  let s = start;
  if (start) {
    let shot = false;
    s = await circle((x) => x.subLevel >= 1, 90000, async (x) => {
      if (!shot && x.screen === 'play' && x.ballsLeft < 90) {
        await page.screenshot({ path: path.join(shots, 'play-412x915.png') });
        shot = true;
      }
    });
    check(s && s.level === 1 && s.subLevel >= 1, "a finger circling the centre finishes level 1's first maze");
  }

  // --- The settings menu stores another level ------------------------------------------------------
  // The pause card's restart goes back to the level's start screen, where the settings menu opens.
  s = await state(page);
  if (button(s, 'pause')) {
    await tap(cdp, button(s, 'pause'));
    s = await waitFor(page, 'the pause card', (x) => x.screen === 'pause' && button(x, 'restart'), 5000);
    if (s) await tap(cdp, button(s, 'restart'));
  }
  s = await waitFor(page, 'the start screen', (x) => x.screen === 'start' && button(x, 'settings'), 10000);
  if (check(s, 'the pause card restarts the level, back on its start screen')) {
    await tap(cdp, button(s, 'settings'));
    s = await waitFor(page, 'the settings menu', (x) => x.screen === 'settings', 5000);
    const del = button(s, 'delete');
    const three = button(s, 'digit3');
    const save = button(s, 'save');
    if (check(del && three && save, 'the settings menu has its digit keys and save')) {
      for (let i = 0; i < 3; ++i) await tap(cdp, del);
      await tap(cdp, three);
      await page.screenshot({ path: path.join(shots, 'settings-412x915.png') });
      await tap(cdp, save);
      s = await waitFor(page, 'level 3', (x) => x.level === 3 && x.screen === 'start', 10000);
      check(s, 'saving level 3 in the settings menu opens level 3');
    }
  }

  // --- The stored level and the consent answer survive a reload ------------------------------------
  // At once, without waiting for the copy to IndexedDB: a save is never lost to a quick reload.
  await page.reload({ waitUntil: 'load' });
  const reloaded = await waitFor(page, 'the game after a reload', (x) => x.scene !== 'Startup', 60000);
  check(reloaded && reloaded.scene !== 'GDPR', 'the consent answer survives a reload');
  check(reloaded && reloaded.level === 3, `the stored level survives a reload (level ${reloaded && reloaded.level})`);

  // --- Hidden: saved and paused; back: the pause card, and its resume button plays on --------------
  s = await waitFor(page, 'the start screen', (x) => x.screen === 'start', 10000);
  await touch(cdp, 'touchStart', cx + 100, cy);
  for (let i = 0; i < 6; ++i) {
    await touch(cdp, 'touchMove', cx + 100 * Math.cos(i / 4), cy + 100 * Math.sin(i / 4));
    await sleep(20);
  }
  await touch(cdp, 'touchEnd', 0, 0);
  await waitFor(page, 'play', (x) => x.screen === 'play', 5000);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  const hiddenState = await page.evaluate(() => document.visibilityState);
  await page.bringToFront();
  await other.close();
  const paused = await waitFor(page, 'the pause card', (x) => x.screen === 'pause', 5000);
  check(hiddenState === 'hidden' && paused, `hiding the page pauses the game (it was ${hiddenState})`);
  const resume = button(paused, 'resume');
  check(paused && !button(paused, 'quit'), 'the pause card offers no Quit, which a page cannot do');
  await page.screenshot({ path: path.join(shots, 'pause-412x915.png') });
  if (check(resume, 'the pause card has a resume button')) {
    await tap(cdp, resume);
    check(await waitFor(page, 'play', (x) => x.screen === 'play', 5000), 'its button resumes the game');
  }
  // --- Landscape: the canvas follows the page, the buttons stay on it ---------------------------
  await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  s = await waitFor(page, 'the landscape layout', (x) => x.buttons.length > 0 &&
    x.buttons.every((b) => b.x >= 0 && b.y >= 0 && b.x + b.w <= 915.5 && b.y + b.h <= 412.5), 10000);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(s && canvas[0] === 1830 && canvas[1] === 824,
    `turned to landscape, the canvas fills the page at its pixel ratio (${canvas.join('x')}) with the buttons on it`);
  await sleep(500);
  await page.screenshot({ path: path.join(shots, 'play-915x412.png') });
  check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length ? `web-test: ${failures.length} check(s) failed` : 'web-test: all checks passed');
process.exit(failures.length ? 1 : 0);
