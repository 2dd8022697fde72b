// Figures of the browser page, measured and printed, never asserted: the compressed size of
// its code, the time from loading to the start picture, the menu's response to a click and to
// a key, and a screenshot. Run by hand: GRAFMESS_SITE=... npm run measure [-- SCREENSHOT.png]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const site = process.env.GRAFMESS_SITE;
const screenshot = process.argv[2] || 'grafmess-page.png';

function gzipSize(name) {
  return zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
}
const code = ['grafmess.wasm', 'grafmess.js', 'page.js'];
const sizes = code.map((name) => [name, gzipSize(name)]);
for (const [name, size] of sizes) console.log(`${name}: ${(size / 1024).toFixed(0)} KiB gzip`);
const total = sizes.reduce((sum, [, size]) => sum + size, 0);
console.log(`code in all: ${(total / 1024).toFixed(0)} KiB gzip`);
console.log(`sample pictures (grafmess.data): ${(gzipSize('grafmess.data') / 1024).toFixed(0)} KiB gzip`);

const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '-d', site],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const origin = await new Promise((resolve) => server.stdout.on('data', (data) => {
  const match = /port (\d+)/.exec(String(data));
  if (match) resolve(`http://127.0.0.1:${match[1]}`);
}));
const asRoot = process.getuid && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
                                        args: asRoot ? ['--no-sandbox'] : [] });
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 560 } });
  await page.goto(`${origin}/?textlog`, { waitUntil: 'domcontentloaded' });
  // The start picture counts as shown when the program has drawn its status line and the
  // canvas shows the line's white bar.
  const shownMs = await page.evaluate(async () => {
    const context = document.getElementById('screen').getContext('2d');
    for (;;) {
      let log = '';
      try {
        log = Module.FS.readFile('/tmp/text.log', { encoding: 'utf8' });
      } catch {}
      const bar = context.getImageData(8, 472, 1, 1).data;
      if (log.includes('464 22 Zeigen') && bar[0] === 255) return performance.now();
      await new Promise((resolve) => setTimeout(resolve, 2));
    }
  });
  console.log(`load to start picture: ${shownMs.toFixed(0)} ms`);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: screenshot });
  console.log(`screenshot: ${screenshot}`);

  // From the input event to the canvas showing its answer.
  await page.evaluate(() => {
    const page = Module.grafmessPage;
    const present = page.present;
    page.presents = [];
    page.present = (...frame) => {
      page.presents.push(performance.now());
      present(...frame);
    };
    const canvas = document.getElementById('screen');
    for (const type of ['mousedown', 'keydown']) {
      canvas.addEventListener(type, () => { page.inputMs = performance.now(); }, true);
    }
  });
  const response = async (act) => {
    await page.waitForTimeout(1000);
    await act();
    await page.waitForTimeout(500);
    // The first change shown, and the last one of the answer (the screen then rests).
    return page.evaluate(() => {
      const page = Module.grafmessPage;
      const after = page.presents.filter((ms) => ms >= page.inputMs).map((ms) => ms - page.inputMs);
      return `first change ${after[0].toFixed(1)} ms, last ${after[after.length - 1].toFixed(1)} ms`;
    });
  };
  const box = await page.locator('#screen').boundingBox();
  const key = await response(() => page.keyboard.press('ArrowRight'));
  console.log(`menu response to a key: ${key}`);
  await page.keyboard.press('Escape');
  // "Tools" on the menu bar (text columns 24 to 28).
  const tools = { x: box.x + 204 * box.width / 640, y: box.y + 8 * box.height / 480 };
  await page.mouse.move(tools.x, tools.y);
  const click = await response(() => page.mouse.click(tools.x, tools.y));
  console.log(`menu response to a click: ${click}`);
} finally {
  await browser.close();
  server.kill();
}
