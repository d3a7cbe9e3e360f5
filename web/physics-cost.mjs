// The physics cost per step at one level, in the browser and natively, measured one after the other
// in the same run, over the same game time: the page plays it with the autoplay and --physics-stats (its report is printed to
// the console when the frame budget ends), the native game the same level headless.
// Usage: node physics-cost.mjs URL NATIVE_BINARY [LEVEL] [FRAMES]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, native, level = '106', frames = '900'] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spinfall-physics-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, args, userDataDir: profile });
let report = null;
let web;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.on('console', (m) => { if (m.text().startsWith('{"balls"')) report = JSON.parse(m.text()); });
  const t0 = Date.now();
  await page.goto(`${url}?level=${level}&autoplay&physics-stats&region=other&frames=${frames}`);
  await page.waitForFunction(() => window.spinfall && window.spinfall.exitCode !== null, { timeout: 600000, polling: 500 });
  web = { ...report, seconds: (Date.now() - t0) / 1000 };
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'spinfall-physics-native-'));
// The same game time natively: its frames are 1/60 s and a physics step 0.02 s.
const nativeFrames = String(Math.ceil(web.steps * 0.02 * 60));
const out = execFileSync(native, ['--headless', '--level', level, '--autoplay', '--physics-stats', '--frames',
  nativeFrames, '--data-dir', data], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
fs.rmSync(data, { recursive: true, force: true });
const nat = JSON.parse(out.trim().split('\n').pop());
const row = (name, r) => `${name.padEnd(8)} steps ${String(r.steps).padStart(5)}  balls ${r.balls.mean.toFixed(0)}  ` +
  `mean ${r.cpuMs.mean.toFixed(2)} ms  median ${r.cpuMs.median.toFixed(2)} ms  p95 ${r.cpuMs.p95.toFixed(2)} ms`;
console.log(`physics cost per step at level ${level}:`);
console.log(row('browser', web));
console.log(row('native', nat));
console.log(`browser / native: mean ${(web.cpuMs.mean / nat.cpuMs.mean).toFixed(2)}x, median ${(web.cpuMs.median / nat.cpuMs.median).toFixed(2)}x`);
