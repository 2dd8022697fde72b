// The browser page in Debian's chromium: a session that calibrates a sample chart, measures and
// saves gives the headless run's table byte for byte, and so does a trace started from the
// panel, whose table the clipboard and the CSV download get; the folder is stored between
// visits; the idle tab uses next to no processor time; a bad picture from disk gets the
// program's refusal.
//
// Needs GRAFMESS_SITE (the built site), GRAFMESS_BINARY (the native grafmess) and
// GRAFMESS_SAMPLES (the sample pictures the site was built with).
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import { chartBmp, chartPdf, chartPng } from './images.mjs';
import { pagePoint, playScript } from './session.mjs';

const site = process.env.GRAFMESS_SITE;
const binary = process.env.GRAFMESS_BINARY;
const samples = process.env.GRAFMESS_SAMPLES;
const SAMPLE_PICTURES = ['grafmess.pic', 'INDIKAT.PCX', 'LINE2.PCX', 'LINEAR.PCX', 'LOGX.PCX',
                         'SLANTED.PCX'];
const START_LINE = '464 22 Zeigen eines Einführungsbildschirmes';

let server, browser, origin;

before(async () => {
  for (const [name, value] of Object.entries({ site, binary, samples })) {
    assert.ok(value, `GRAFMESS_${name.toUpperCase()} is not set`);
  }
  server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '-d', site],
                 { stdio: ['ignore', 'pipe', 'ignore'] });
  origin = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const match = /port (\d+)/.exec(String(data));
      if (match) resolve(`http://127.0.0.1:${match[1]}`);
    });
    server.on('exit', () => reject(new Error('the web server ended')));
  });
  const asRoot = process.getuid && process.getuid() === 0;
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: asRoot ? ['--no-sandbox'] : [],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A fresh visitor (storage of its own) at the page, with the text log of the program's runs.
async function openPage(locale = 'en-GB') {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 },
                                             acceptDownloads: true, locale });
  return openTab(context);
}

// One more tab of the visitor of `context`.
async function openTab(context, { started = true } = {}) {
  const page = await context.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto(`${origin}/?textlog`);
  if (started) await waitForLog(page, START_LINE);
  return page;
}

function textLog(page) {
  return page.evaluate(() => {
    try {
      return Module.FS.readFile('/tmp/text.log', { encoding: 'utf8' });
    } catch {
      return '';
    }
  });
}

async function waitForLog(page, line) {
  for (let tries = 0; tries < 200; ++tries) {
    if ((await textLog(page)).split('\n').includes(line)) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`the page never drew "${line}"`);
}

// The folder's listing: every file as a link whose download name is its DOS name.
function listedNames(page) {
  return page.$$eval('#files a[download]', (links) => links.map((link) => link.download));
}

async function download(page, name) {
  const link = page.locator(`#files a[download="${name}"]`);
  await link.waitFor();
  const [file] = await Promise.all([page.waitForEvent('download'), link.click()]);
  return fs.readFileSync(await file.path());
}

function readSample(name) {
  const sample = { refs: {}, points: [] };
  for (const line of fs.readFileSync(path.join(samples, `${name}.txt`), 'utf8').split('\n')) {
    const fields = line.trim().split(/\s+/);
    if (fields[0] === 'ref') sample.refs[fields[1]] = fields.slice(2).map(Number);
    if (fields[0] === 'point') sample.points.push(fields.slice(1).map(Number));
  }
  return sample;
}

const click = ([x, y]) => `click ${x} ${y}\n`;

// Datei, "Diagramm einlesen", LINEAR.PCX (third in the list), Kalibrieren on its reference
// points, and Messen begun.
function calibrateAndMeasure(sample) {
  const { origin: o, abscissa: a, ordinate: u } = sample.refs;
  let script = 'key Right\nkey Enter\nkey Down\nkey Down\nkey Enter\n';
  script += 'key Right\nkey Enter\nkey Enter\npace 1\n' + click(o) + click(a) + click(u);
  script += 'pace 0.2\n';
  for (const value of [o[2], a[2], o[3], u[3]]) script += `type ${value}\nkey Del\nkey Enter\n`;
  script += 'key Enter\nkey Enter\nkey Enter\npace 0.5\n';
  return script + 'key Down\nkey Enter\npace 1\n';
}

// The same with three points measured and saved as MESSUNG1.DAT.
function calibrateMeasureSave(sample) {
  return calibrateAndMeasure(sample) + sample.points.slice(0, 3).map(click).join('') +
         'key Esc\npace 0.3\ntype messung1\nkey Enter\nkey Enter\n';
}

function runHeadless(script) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'grafmess-web-'));
  for (const name of SAMPLE_PICTURES) {
    fs.copyFileSync(path.join(samples, name), path.join(folder, name));
  }
  fs.writeFileSync(path.join(folder, 's.txt'), script);
  const run = spawnSync(binary, ['--headless', '--script', 's.txt'], { cwd: folder });
  assert.equal(run.status, 0, String(run.stderr));
  return folder;
}

test('a calibrated, measured and saved session downloads the headless run\'s table', async () => {
  const script = calibrateMeasureSave(readSample('LINEAR'));
  const folder = runHeadless(script);
  const expected = fs.readFileSync(path.join(folder, 'MESSUNG1.DAT'));
  assert.equal(String(expected).trim().split('\r\n').length, 3);

  const page = await openPage();
  assert.deepEqual((await listedNames(page)).sort(), SAMPLE_PICTURES.map((n) => n.toUpperCase())
    .sort());
  await playScript(page, script);
  await waitForLog(page, '336 23 gesichert unter: MESSUNG1.DAT');
  // The keys went to the canvas and moved nothing on the page.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  assert.deepEqual(await download(page, 'MESSUNG1.DAT'), expected);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');

  // The folder is still there at the next visit; clearing it leaves only the samples.
  await page.reload();
  await page.locator('#files a[download="MESSUNG1.DAT"]').waitFor();
  page.once('dialog', (dialog) => dialog.accept());
  await page.click('#clear-folder');
  await page.locator('#files a[download="MESSUNG1.DAT"]').waitFor({ state: 'detached' });
  assert.equal((await listedNames(page)).length, SAMPLE_PICTURES.length);
  fs.rmSync(folder, { recursive: true });
  await page.context().close();
});

test('a trace armed with the button and started on the curve gives the headless trace\'s ' +
     'table, on the clipboard and as CSV', async () => {
  const sample = readSample('LINEAR');
  const [x, y] = sample.points[2];
  const measuring = calibrateAndMeasure(sample);
  const folder = runHeadless(`${measuring}trace ${x} ${y}\nkey Esc\n`);
  const expected = fs.readFileSync(path.join(folder, 'TABELLE.TMP'));
  const lines = String(expected).split('\r\n').filter((line) => line);
  assert.ok(lines.length >= 20, `the headless trace took ${lines.length} points`);
  const fields = lines.map((line) => line.trim().split(/\s+/));

  const page = await openPage();
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  await playScript(page, measuring);
  await page.waitForTimeout(500);
  const start = await pagePoint(page, x, y);
  const tableBytes = () => page.evaluate(() => Module.FS.readFile('/grafmess/TABELLE.TMP').length);
  // An Esc that comes with the click that starts a trace stops it before its first point; the
  // program never sees the Esc, and goes on measuring.
  await page.click('#trace');
  await page.locator('#trace[aria-pressed="true"]').waitFor();
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('screen');
    const at = { clientX: x, clientY: y, button: 0, bubbles: true, cancelable: true };
    canvas.dispatchEvent(new MouseEvent('mousedown', at));
    canvas.dispatchEvent(new MouseEvent('mouseup', at));
    canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true,
                                                        cancelable: true }));
  }, start);
  await page.locator('#trace[aria-pressed="false"]').waitFor();
  await page.waitForTimeout(1000);
  assert.equal(await tableBytes(), 0);

  await page.click('#trace');
  await page.locator('#trace[aria-pressed="true"]').waitFor();
  const began = Date.now();
  await page.mouse.click(start.x, start.y);
  await page.locator('#trace[aria-pressed="false"]').waitFor();
  console.log(`trace of ${lines.length} points in the tab: ${Date.now() - began} ms`);
  await playScript(page, 'key Esc\n');
  // Esc ends the measuring run (it reached the program, not a trace): the table is complete.
  await waitForLog(page, '176 25 Diagrammdaten sichern');
  const traced = await page.evaluate(() => Array.from(Module.FS.readFile('/grafmess/TABELLE.TMP')));
  assert.deepEqual(Buffer.from(traced), expected);

  // The panel has the table as the program wrote it.
  await page.waitForFunction((count) => table && table.tabs.split('\n').length === count + 1,
                             lines.length);
  await page.click('#copy-table');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, fields.map((row) => row.join('\t') + '\n').join(''));
  const [csv] = await Promise.all([page.waitForEvent('download'), page.click('#table-csv')]);
  assert.equal(csv.suggestedFilename(), 'TABELLE.CSV');
  assert.equal(String(fs.readFileSync(await csv.path())),
               ['number,x,y', ...fields.map((row) => row.join(','))].join('\r\n') + '\r\n');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  fs.rmSync(folder, { recursive: true });
  await page.context().close();
});

// Esc held down to stop a trace repeats on after the trace is over: those repeats were the
// stop's, and would end the measuring run and open its save dialog.
test('an Esc held to stop a trace repeats nothing into the program', async () => {
  const sample = readSample('LINEAR');
  const [x, y] = sample.points[2];
  const page = await openPage();
  // One point of the person's first: the save dialog then follows the run's end.
  await playScript(page, `${calibrateAndMeasure(sample)}click ${x} ${y}\n`);
  await page.waitForTimeout(1000);
  const start = await pagePoint(page, x, y);
  const esc = (repeat) => page.evaluate((repeat) => {
    document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', {
      key: 'Escape', code: 'Escape', repeat, bubbles: true, cancelable: true }));
  }, repeat);
  await page.click('#trace');
  await page.locator('#trace[aria-pressed="true"]').waitFor();
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('screen');
    const at = { clientX: x, clientY: y, button: 0, bubbles: true, cancelable: true };
    canvas.dispatchEvent(new MouseEvent('mousedown', at));
    canvas.dispatchEvent(new MouseEvent('mouseup', at));
    canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape',
                                                        bubbles: true, cancelable: true }));
  }, start);
  await page.locator('#trace[aria-pressed="false"]').waitFor();
  for (let i = 0; i < 3; ++i) {
    await esc(true);
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(1000);
  assert.ok(!(await textLog(page)).split('\n').includes('176 25 Diagrammdaten sichern'),
            'the held Esc ended the measuring');
  // Let go and pressed again, it is the program's.
  await page.evaluate(() => {
    document.getElementById('screen').dispatchEvent(new KeyboardEvent('keyup', {
      key: 'Escape', code: 'Escape', bubbles: true, cancelable: true }));
  });
  await esc(false);
  await waitForLog(page, '176 25 Diagrammdaten sichern');
  await page.context().close();
});

// The hand on the mouse moves it while the trace clicks: a motion the tab takes in the same
// look at the page's events as the trace's press would make the pick take the pointer for the
// curve's point. Here a motion comes with every look, as a steady hand's might with any.
test('the mouse moved by hand during a trace leaves its points on the curve', async () => {
  const sample = readSample('LINEAR');
  const [x, y] = sample.points[2];
  const measuring = calibrateAndMeasure(sample);
  const folder = runHeadless(`${measuring}trace ${x} ${y}\nkey Esc\n`);
  const expected = fs.readFileSync(path.join(folder, 'TABELLE.TMP'));
  assert.ok(String(expected).split('\r\n').length > 20);
  const page = await openPage();
  await playScript(page, measuring);
  await page.waitForTimeout(500);
  const start = await pagePoint(page, x, y);
  await page.click('#trace');
  await page.locator('#trace[aria-pressed="true"]').waitFor();
  await page.mouse.click(start.x, start.y);
  await page.evaluate(() => {
    const { events } = Module.grafmessPage;
    const shift = events.shift.bind(events);
    let looks = 0;
    events.shift = () => (++looks % 2 ? shift() || { kind: 3, x: 600, y: 60 } : undefined);
    Module.grafmessPage.restoreShift = () => { events.shift = shift; };
  });
  await page.locator('#trace[aria-pressed="false"]').waitFor();
  await page.evaluate(() => Module.grafmessPage.restoreShift());
  await playScript(page, 'key Esc\n');
  await waitForLog(page, '176 25 Diagrammdaten sichern');
  const traced = await page.evaluate(() => Array.from(Module.FS.readFile('/grafmess/TABELLE.TMP')));
  assert.deepEqual(Buffer.from(traced), expected);
  fs.rmSync(folder, { recursive: true });
  await page.context().close();
});

test('the tab idles in the menu with next to no processor time', async () => {
  const page = await openPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  await page.waitForTimeout(1000);
  const before = await taskSeconds();
  const start = Date.now();
  await page.waitForTimeout(4000);
  const share = (await taskSeconds() - before) / ((Date.now() - start) / 1000);
  console.log(`idle main thread: ${(share * 100).toFixed(1)} % of real time`);
  assert.ok(share < 0.1, `the idle tab is busy ${(share * 100).toFixed(1)} % of the time`);
  await page.context().close();
});

test('files from disk get 8.3 names, and a bad picture gets the program\'s refusal', async () => {
  const page = await openPage();
  const file = (name, byte) => ({ name, mimeType: 'application/octet-stream',
                                  buffer: Buffer.alloc(300, byte) });
  // A name outside DOS gets the drive's alias; a name the folder holds the next free one of
  // its series, and the file that has it stays. Umlauts are national letters of DOS names,
  // kept in UTF-8 in the folder.
  const linear = await download(page, 'LINEAR.PCX');
  await page.setInputFiles('#open-file', [file('bad chart.pcx', 'A'), file('linear.pcx', 'B'),
                                          file('müller.pcx', 'C'), file('Über die Kurve.pcx', 'D')]);
  await page.locator('#files a[download="ÜBER~1.PCX"]').waitFor();
  assert.deepEqual(await download(page, 'LINEAR~1.PCX'), Buffer.alloc(300, 'B'));
  assert.deepEqual(await download(page, 'LINEAR.PCX'), linear);
  assert.deepEqual(await download(page, 'MÜLLER.PCX'), Buffer.alloc(300, 'C'));
  assert.deepEqual(await download(page, 'ÜBER~1.PCX'), Buffer.alloc(300, 'D'));
  assert.deepEqual(await download(page, 'BAD~1.PCX'), Buffer.alloc(300, 'A'));
  assert.equal((await listedNames(page)).length, SAMPLE_PICTURES.length + 4);
  assert.equal(await page.textContent('#message'), '"linear.pcx": a file of that name is in the ' +
               'folder already. The new one is LINEAR~1.PCX.');
  // A picture as the program takes it goes in as it is, without the corner view; a text that
  // begins as a BMP does is no image either.
  const picture = fs.readFileSync(path.join(samples, 'LOGX.PCX'));
  await page.setInputFiles('#open-file', [{ name: 'mine.pcx', mimeType: 'image/x-pcx',
                                            buffer: picture },
                                          { name: 'BMW.TXT', mimeType: 'text/plain',
                                            buffer: Buffer.from('BMW 320i, 1986\n') }]);
  await page.locator('#files a[download="BMW.TXT"]').waitFor();
  assert.deepEqual(await download(page, 'MINE.PCX'), picture);
  assert.equal(String(await download(page, 'BMW.TXT')), 'BMW 320i, 1986\n');
  assert.ok(await page.locator('#corner-view').isHidden());
  await playScript(page, 'key Right\nkey Enter\n');
  // The program's list of pictures shows them by the same names.
  for (const line of ['192 17 MÜLLER   PCX ', '224 17 ÜBER~1   PCX ']) await waitForLog(page, line);
  await playScript(page, 'key Enter\n');
  for (const line of ['240 24 Laut File-Identifizierungsnummer',
                      '256 24 handelt es sich hierbei nicht um', '272 24 ein PCX-File!']) {
    await waitForLog(page, line);
  }
  await page.context().close();
});

// Each key as the page hands it to the program (null: the page leaves it to the browser).
const KEYS = [
  ['Enter', 'Enter'], ['Escape', 'Esc'], ['ArrowUp', 'Up'], ['PageDown', 'PgDn'],
  ['Insert', 'Ins'], ['Delete', 'Del'], ['F10', 'F10'], ['Space', ' '], ['Shift+KeyA', 'A'],
  ['Control+KeyB', null],
  // A German keyboard's keys, as its layout gives them (no Playwright key name has them).
  [{ key: 'ä', code: 'Quote' }, 'ä'], [{ key: 'ß', code: 'Minus' }, 'ß'],
  [{ key: '@', code: 'KeyQ', modifierAltGraph: true }, '@'],
  [{ key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, modifierAltGraph: true }, '@'],
  [{ key: 'AltGraph', code: 'AltRight', modifierAltGraph: true }, null],
];

async function pressKey(page, press) {
  if (typeof press === 'string') return page.keyboard.press(press);
  return page.evaluate((init) => {
    const canvas = document.getElementById('screen');
    for (const type of ['keydown', 'keyup']) {
      canvas.dispatchEvent(new KeyboardEvent(type, { ...init, bubbles: true, cancelable: true }));
    }
  }, press);
}

test('keys reach the program by their names and never act on the page', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.sent = [];
    const events = Module.grafmessPage.events;
    events.push = (...items) => {
      window.sent.push(...items.map((event) => ({ ...event })));
      return Array.prototype.push.apply(events, items);
    };
    window.keptByPage = [];
    window.addEventListener('keydown', (event) => {
      if (!['Shift', 'Control', 'Alt'].includes(event.key)) {
        window.keptByPage.push(event.defaultPrevented);
      }
    });
  });
  const sent = () => page.evaluate(() => window.sent.splice(0).map(
    (event) => (event.kind === 2 ? `alt ${event.down ? 'down' : 'up'}` : event.key)));
  for (const [press, name] of KEYS) {
    await pressKey(page, press);
    const what = JSON.stringify(press);
    assert.deepEqual(await sent(), name === null ? [] : [name], what);
    assert.deepEqual(await page.evaluate(() => window.keptByPage.splice(0)), [name !== null],
                     what);
  }
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyD');
  await page.keyboard.press('Digit3');
  await page.keyboard.up('Alt');
  assert.deepEqual(await sent(), ['alt down', 'Alt+D', 'Alt+3', 'alt up']);
  await page.context().close();
});

test('the panel speaks German or English as the browser does, and switches', async () => {
  const label = (page) => page.textContent('label[for="open-file"]');
  const page = await openPage('de-DE');
  assert.equal(await label(page), 'Bild öffnen …');
  await page.click('#language');
  assert.equal(await label(page), 'Open a picture …');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.context().close();
});

test('the built-in introduction screen shows in text mode, stretched to the canvas', async () => {
  const page = await openPage();
  await playScript(page, 'key Right\nkey Left\nkey Enter\n');
  await waitForLog(page, 'tty  Eine beliebige Taste führt zurück zu GRAFMESS.');
  // Its last of 25 text rows is a cyan bar: in the canvas, the bottom 480 / 25 rows.
  await page.waitForTimeout(300);
  const pixel = await page.evaluate(() => Array.from(
    document.getElementById('screen').getContext('2d').getImageData(600, 475, 1, 1).data));
  assert.deepEqual(pixel, [0, 170, 170, 255]);
  await page.context().close();
});

test('a second tab waits for the folder, so neither tab drops the other one\'s files', async () => {
  const first = await openPage();
  const context = first.context();
  const second = await openTab(context, { started: false });
  await second.waitForFunction(() => /another tab/.test(document.getElementById('status')
    .textContent));
  await first.setInputFiles('#open-file', [{ name: 'tab1.pcx', mimeType: 'image/x-pcx',
                                             buffer: Buffer.alloc(300, 'A') }]);
  await first.locator('#files a[download="TAB1.PCX"]').waitFor();
  // The waiting tab stores nothing when it goes, and takes the folder over when the first goes.
  const third = await openTab(context, { started: false });
  await third.close({ runBeforeUnload: true });
  first.on('dialog', (dialog) => dialog.accept());
  await first.close({ runBeforeUnload: true });
  await waitForLog(second, START_LINE);
  await second.locator('#files a[download="TAB1.PCX"]').waitFor();
  assert.equal(await second.textContent('#status'), '');
  await context.close();
});

test('in a window too small for the panel beside the picture, it is scrolled to below', async () => {
  const page = await openPage();
  await page.setViewportSize({ width: 800, height: 600 });
  const box = await page.locator('#screen').boundingBox();
  assert.deepEqual([box.width, box.height], [640, 480]);
  await page.mouse.move(400, 300);
  await page.mouse.wheel(0, 1000);
  await page.waitForFunction(() => document.getElementById('language').getBoundingClientRect()
    .bottom <= window.innerHeight);
  await page.context().close();
});

test('a file too large to be stored is refused by name, and the folder is stored as before',
     async () => {
  const page = await openPage();
  // Above the browser's largest stored value, and beyond what a test may hand over in memory.
  const large = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'grafmess-web-')), 'big.pcx');
  fs.writeFileSync(large, '');
  fs.truncateSync(large, 150 * 1024 * 1024);
  await page.setInputFiles('#open-file', [large]);
  await page.waitForFunction(() => document.getElementById('status').textContent ===
    '"big.pcx" is larger than 64 MB and was not put into the folder.');
  await page.setInputFiles('#open-file', [{ name: 'small.pcx', mimeType: 'image/x-pcx',
                                            buffer: Buffer.alloc(300, 'S') }]);
  await page.locator('#files a[download="SMALL.PCX"]').waitFor();
  assert.equal(await page.locator('#files a[download="BIG.PCX"]').count(), 0);
  await page.waitForTimeout(1000);
  await page.reload();
  await page.locator('#files a[download="SMALL.PCX"]').waitFor();
  fs.rmSync(path.dirname(large), { recursive: true });
  await page.context().close();
});

test('a tab left just after the program wrote a file asks to stay until the folder is stored',
     async () => {
  const page = await openPage();
  const dialogs = [];
  // The person stays when asked.
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.type());
    dialog.dismiss();
  });
  await page.click('#screen');
  // As the program's drive writes it, into the folder, and left before the page has seen it.
  await page.evaluate(() => {
    Module.FS.writeFile('/grafmess/TABELLE.DAT', 'x'.repeat(300));
    location.reload();
  });
  await page.waitForTimeout(500);
  assert.deepEqual(dialogs, ['beforeunload']);
  // Once the folder is stored, the tab goes without asking, and the file is kept.
  await page.waitForTimeout(1000);
  await page.reload();
  await page.locator('#files a[download="TABELLE.DAT"]').waitFor();
  assert.deepEqual(dialogs, ['beforeunload']);
  await page.context().close();
});

test('a tab whose stored folder failed to load says so and leaves it as it is kept', async () => {
  const page = await openPage();
  await page.setInputFiles('#open-file', [{ name: 'keep.pcx', mimeType: 'image/x-pcx',
                                            buffer: Buffer.alloc(300, 'K') }]);
  await page.locator('#files a[download="KEEP.PCX"]').waitFor();
  await page.waitForTimeout(500);
  // The next visit cannot read the storage once; the one after can.
  await page.context().addInitScript(() => {
    if (sessionStorage.getItem('failed')) return;
    sessionStorage.setItem('failed', '1');
    IDBIndex.prototype.openKeyCursor = () => { throw new DOMException('failed', 'UnknownError'); };
  });
  page.on('dialog', (dialog) => dialog.accept());
  await page.reload();
  await waitForLog(page, START_LINE);
  assert.equal(await page.textContent('#status'),
               'The stored folder could not be loaded. What this tab writes is not stored.');
  await page.setInputFiles('#open-file', [{ name: 'lost.pcx', mimeType: 'image/x-pcx',
                                            buffer: Buffer.alloc(300, 'L') }]);
  await page.locator('#files a[download="LOST.PCX"]').waitFor();
  await page.waitForTimeout(500);
  await page.reload();
  await page.locator('#files a[download="KEEP.PCX"]').waitFor();
  assert.equal(await page.locator('#files a[download="LOST.PCX"]').count(), 0);
  await page.context().close();
});

// ---- Images through the corner view ----

function tempFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'grafmess-web-'));
}

// The native import of `bytes` saved as `name` in a folder of its own: the picture's bytes and
// the frame it reported (eight numbers, or none).
function nativeImport(name, bytes, extra = []) {
  const folder = tempFolder();
  fs.writeFileSync(path.join(folder, name), bytes);
  const run = spawnSync(binary, ['--import', name, ...extra], { cwd: folder });
  assert.equal(run.status, 0, String(run.stderr));
  const [picture] = String(run.stdout).split(' ');
  const frame = /chart frame at ([-0-9.,]+)/.exec(String(run.stderr));
  const result = { picture: fs.readFileSync(path.join(folder, picture)),
                   frame: frame ? frame[1].split(',').map(Number) : null };
  fs.rmSync(folder, { recursive: true });
  return result;
}

function assertNear(actual, expected, most, what) {
  assert.equal(actual.length, expected.length, what);
  actual.forEach((value, i) => assert.ok(Math.abs(value - expected[i]) <= most,
                                         `${what}: ${actual} against ${expected}`));
}

const canvasPixels = (page) => page.evaluate(() => document.getElementById('screen')
  .getContext('2d').getImageData(0, 0, 640, 480).data.join(','));
const viewOpen = (page) => page.locator('#corner-view').waitFor({ state: 'visible' });
const viewClosed = (page) => page.locator('#corner-view').waitFor({ state: 'hidden' });

async function openImage(page, name, bytes, mimeType = 'application/octet-stream') {
  await page.setInputFiles('#open-file', [{ name, mimeType, buffer: bytes }]);
  await viewOpen(page);
}

// A file dropped on the page as a person drops one: a drop event with the file in its data.
async function dropImage(page, name, bytes) {
  await page.evaluate(({ name, data }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
    const at = document.getElementById('screen');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      at.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true,
                                             cancelable: true }));
    }
  }, { name, data: bytes.toString('base64') });
  await viewOpen(page);
}

test('a PNG or BMP opened and accepted as it opened is the native import\'s picture, byte for ' +
     'byte, and the program shows the first', async () => {
  const chart = chartPng();
  const expected = nativeImport('chart.png', chart);
  assert.ok(expected.frame, 'the native import finds the chart\'s frame');
  const page = await openPage();
  // A damaged one opens no view and is named with the reason.
  await page.setInputFiles('#open-file', [{ name: 'broken.png', mimeType: 'image/png',
                                            buffer: chart.subarray(0, 100) }]);
  await page.waitForFunction(() => /^"broken.png" cannot be imported: .*PNG/.test(
    document.getElementById('message').textContent));
  assert.ok(await page.locator('#corner-view').isHidden());
  const before = await listedNames(page);
  assert.ok(!before.includes('BROKEN.PCX') && !before.includes('BROKEN.PNG'));
  const startScreen = await canvasPixels(page);
  await openImage(page, 'chart.png', chart, 'image/png');
  // The panel previews the straightened chart: its frame's dark lines on white.
  await page.waitForFunction(() => Array.from(document.getElementById('import-preview')
    .getContext('2d').getImageData(0, 0, 240, 180).data).some((value) => value < 64));
  // Enter belongs to the view whatever has the focus.
  await page.focus('#language');
  await page.keyboard.press('Enter');
  await viewClosed(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.deepEqual(await download(page, 'CHART.PCX'), expected.picture);
  assert.equal(await page.textContent('#message'), '"chart.png" is in the folder as CHART.PCX.');
  // The program, waiting in its menu, was led to the picture through its file chooser, and
  // shows it under its menu bar.
  for (let tries = 0; ; ++tries) {
    const lines = (await textLog(page)).split('\n');
    const chosen = lines.lastIndexOf('80 16  CHART    PCX ');
    if (chosen >= 0 && lines.indexOf('0 7 Datei', chosen) > chosen) break;
    assert.ok(tries < 200, 'the program never showed the picture');
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(300);
  assert.notEqual(await canvasPixels(page), startScreen);
  // A BMP, read here by the import's own reader too.
  const after = await listedNames(page);
  for (const name of [...before, 'CHART.PCX']) assert.ok(after.includes(name), name);

  // A BMP, read here by the import's own reader too.
  const bitmap = chartBmp();
  await openImage(page, 'plot.bmp', bitmap, 'image/bmp');
  await page.keyboard.press('Enter');
  assert.deepEqual(await download(page, 'PLOT.PCX'), nativeImport('plot.bmp', bitmap).picture);
  await page.context().close();
});

test('keys move the handles and a drop opens the view: Enter is --import --corners, Esc ' +
     'writes nothing', async () => {
  const chart = chartPng();
  const { frame } = nativeImport('chart.png', chart);
  const page = await openPage();
  const before = await listedNames(page);
  const log = await textLog(page);
  await dropImage(page, 'chart.png', chart);
  // Keys that would open the program's menus go to the view alone; so does what Esc, held,
  // repeats once the view has closed.
  for (const key of ['ArrowRight', 'ArrowDown', 'Tab']) await page.keyboard.press(key);
  await page.keyboard.down('Escape');
  await viewClosed(page);
  for (let i = 0; i < 3; ++i) await page.keyboard.down('Escape');
  await page.keyboard.up('Escape');
  await page.waitForTimeout(500);
  assert.deepEqual(await listedNames(page), before);
  assert.equal(await textLog(page), log);

  // Top-left three pixels right, Shift+Tab to the bottom-left, ten down and one left.
  await dropImage(page, 'chart.png', chart);
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'Shift+Tab', 'Shift+ArrowDown',
                     'ArrowLeft']) {
    await page.keyboard.press(key);
  }
  const moved = [...frame];
  moved[0] += 3;
  moved[6] -= 1;
  moved[7] += 10;
  const corners = moved.map((n) => n.toFixed(2)).join(',');
  await page.click('#import-accept');
  await viewClosed(page);
  const expected = nativeImport('chart.png', chart, ['--corners', corners]);
  assert.deepEqual(await download(page, 'CHART.PCX'), expected.picture);

  // A drag moves the handle it takes by as much as the pointer moved, in image pixels. A
  // second import of the same name takes the next free one, and the page says so.
  await dropImage(page, 'chart.png', chart);
  const box = await page.locator('#screen').boundingBox();
  const [scale, left, top] = await page.evaluate(() => view.fit);
  const perCanvas = box.width / 640;
  const from = { x: box.x + (left + frame[2] * scale) * perCanvas,
                 y: box.y + (top + frame[3] * scale) * perCanvas };
  await page.mouse.move(from.x + 2, from.y - 1);
  await page.mouse.down();
  await page.mouse.move(from.x - 28, from.y + 19, { steps: 5 });
  await page.mouse.up();
  const dragged = await page.evaluate(() => view.handles);
  assertNear(dragged, [...frame.slice(0, 2), frame[2] - 30 / perCanvas / scale,
                       frame[3] + 20 / perCanvas / scale, ...frame.slice(4)], 0.02, 'the drag');
  await page.keyboard.press('Enter');
  await page.locator('#files a[download="CHART~1.PCX"]').waitFor();
  assert.deepEqual(await download(page, 'CHART~1.PCX'),
                   nativeImport('chart.png', chart, ['--corners', dragged.join(',')]).picture);
  assert.equal(await page.textContent('#message'),
               'The picture is in the folder as CHART~1.PCX, as CHART.PCX is taken.');
  await page.context().close();
});

test('corners the import refuses keep the view open with its handles and say why', async () => {
  const page = await openPage();
  const before = await listedNames(page);
  await openImage(page, 'chart.png', chartPng(), 'image/png');
  // The top-left handle pushed right past the top-right one: no convex quadrilateral.
  for (let i = 0; i < 50; ++i) await page.keyboard.press('Shift+ArrowRight');
  const placed = await page.evaluate(() => view.handles);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /^"chart.png" cannot be imported: /.test(
    document.getElementById('message').textContent));
  assert.ok(await page.locator('#corner-view').isVisible());
  assert.deepEqual(await page.evaluate(() => view.handles), placed);
  // The view goes on: the handle moves back, and Esc leaves with nothing written.
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => view.handles[0]), placed[0] - 1);
  await page.keyboard.press('Escape');
  await viewClosed(page);
  await page.waitForTimeout(300);
  assert.deepEqual(await listedNames(page), before);
  await page.context().close();
});

// A picture as the program takes it: 640x480, four planes, and the import's palette entries at
// the standard values of the colours the program draws with.
// (The header holds the VGA's six-bit values, four times over.)
const STANDARD = { 0: [0, 0, 0], 1: [0, 0, 168], 2: [0, 168, 0], 3: [0, 168, 168],
                   7: [168, 168, 168], 9: [84, 84, 252], 12: [252, 84, 84], 14: [252, 252, 84],
                   15: [252, 252, 252] };

function assertPicture(pcx, what) {
  assert.equal(pcx[0], 0x0A, what);
  assert.deepEqual([pcx.readUInt16LE(8) - pcx.readUInt16LE(4) + 1,
                    pcx.readUInt16LE(10) - pcx.readUInt16LE(6) + 1], [640, 480], what);
  assert.equal(pcx[65], 4, what);
  for (const [entry, rgb] of Object.entries(STANDARD)) {
    assert.deepEqual([...pcx.subarray(16 + 3 * entry, 19 + 3 * entry)], rgb, `${what} ${entry}`);
  }
}

// The handles where the view opened, as the page draws them.
const startHandles = (page) => page.evaluate(() => view.handles);

test('a JPEG photo and a PDF page, decoded by the browser, become pictures', async () => {
  const page = await openPage();
  // The photo of a sample chart; its frame found where the native import finds it.
  const photo = fs.readFileSync(path.join(samples, 'LINEAR-photo.jpg'));
  const nativePhoto = nativeImport('LINEAR-photo.jpg', photo);
  await openImage(page, 'LINEAR-photo.jpg', photo, 'image/jpeg');
  assertNear(await startHandles(page), nativePhoto.frame, 2, 'the photo\'s frame');
  await page.keyboard.press('Enter');
  await page.locator('#files a[download="LINEAR-P.PCX"]').waitFor();
  assertPicture(await download(page, 'LINEAR-P.PCX'), 'the photo');

  // The PDF page rendered at 150 dpi, as the native import renders it.
  const nativePdf = nativeImport('chart.pdf', chartPdf());
  await openImage(page, 'chart.pdf', chartPdf(), 'application/pdf');
  assertNear(await startHandles(page), nativePdf.frame, 2, 'the PDF page\'s frame');
  await page.keyboard.press('Enter');
  await page.locator('#files a[download="CHART.PCX"]').waitFor();
  assertPicture(await download(page, 'CHART.PCX'), 'the PDF page');
  await page.context().close();
});

test('a folder that cannot be stored says so on the page', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    Module.FS.syncfs = (populate, done) => done(new Error('the storage is full'));
  });
  await page.setInputFiles('#open-file', [{ name: 'new.pcx', mimeType: 'image/x-pcx',
                                            buffer: Buffer.alloc(300, 'N') }]);
  await page.locator('#files a[download="NEW.PCX"]').waitFor();
  await page.waitForFunction(() => document.getElementById('message').textContent ===
    'The folder could not be stored in the browser. Download the files you need before you ' +
    'leave the page.');
  assert.ok(await page.locator('#message').isVisible());
  await page.context().close();
});
