// The page around grafmess.wasm: the canvas and its input, the file panel, and the folder kept
// in the browser's storage. The program's side of this is src/web/page_bridge.cpp.
'use strict';

const FOLDER = '/grafmess';
const CANVAS_W = 640, CANVAS_H = 480;
// The browser keeps no single stored file much above 127 MiB, and a store that fails leaves the
// whole folder unstored; no picture the program reads comes near this size.
const LARGEST_FILE = 64 * 1024 * 1024;

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const panel = document.getElementById('panel');
const openFile = document.getElementById('open-file');
const fileList = document.getElementById('files');
const status = document.getElementById('status');
const message = document.getElementById('message');
const cornerView = document.getElementById('corner-view');

// ---- Language of the panel (the program itself stays German) ----
let language = (navigator.language || 'de').toLowerCase().startsWith('de') ? 'de' : 'en';
let statusKey = null, statusName = '';
let messageKey = null, messageNames = [];
const STATUS = {
  loading: { de: 'Das Programm wird geladen …', en: 'Loading the program …' },
  ended: {
    de: 'Das Programm ist beendet. Eine Taste oder ein Klick ins Bild startet es neu.',
    en: 'The program has ended. Press a key or click the picture to start it again.',
  },
  otherTab: {
    de: 'Der Ordner ist in einem anderen Tab offen. Das Programm startet hier, sobald jener ' +
        'Tab geschlossen ist.',
    en: 'The folder is open in another tab. The program starts here once that tab is closed.',
  },
  notLoaded: {
    de: 'Der gespeicherte Ordner ließ sich nicht laden. Was dieser Tab schreibt, wird nicht ' +
        'gespeichert.',
    en: 'The stored folder could not be loaded. What this tab writes is not stored.',
  },
  tooLarge: {
    de: (name) => `„${name}“ ist größer als 64 MB und wurde nicht in den Ordner übernommen.`,
    en: (name) => `"${name}" is larger than 64 MB and was not put into the folder.`,
  },
  renamed: {
    de: (name, put) => `„${name}“: Eine Datei dieses Namens ist schon im Ordner. Die neue heißt ` +
        `${put}.`,
    en: (name, put) => `"${name}": a file of that name is in the folder already. The new one is ` +
        `${put}.`,
  },
  notPut: {
    de: (name) => `„${name}“ ließ sich nicht in den Ordner legen.`,
    en: (name) => `"${name}" could not be put into the folder.`,
  },
  imported: {
    de: (name, put) => `„${name}“ ist als ${put} im Ordner.`,
    en: (name, put) => `"${name}" is in the folder as ${put}.`,
  },
  importedRenamed: {
    de: (put, taken) => `Das Bild ist als ${put} im Ordner, da es ${taken} schon gibt.`,
    en: (put, taken) => `The picture is in the folder as ${put}, as ${taken} is taken.`,
  },
  unusable: {
    de: (name, reason) => `„${name}“ lässt sich nicht einlesen: ${reason}`,
    en: (name, reason) => `"${name}" cannot be imported: ${reason}`,
  },
  notWritten: {
    de: (name, reason) => `${name} ließ sich nicht schreiben: ${reason}`,
    en: (name, reason) => `${name} could not be written: ${reason}`,
  },
  notDecoded: {
    de: (name, reason) => `„${name}“ lässt sich in diesem Browser nicht öffnen (${reason}).`,
    en: (name, reason) => `"${name}" cannot be opened in this browser (${reason}).`,
  },
  notStored: {
    de: 'Der Ordner ließ sich nicht im Browser speichern. Was fehlen darf nicht, bitte vor dem ' +
        'Verlassen der Seite herunterladen.',
    en: 'The folder could not be stored in the browser. Download the files you need before ' +
        'you leave the page.',
  },
  notCopied: {
    de: (reason) => `Die Tabelle ließ sich nicht in die Zwischenablage legen: ${reason}`,
    en: (reason) => `The table could not be put on the clipboard: ${reason}`,
  },
  confirmClear: {
    de: 'Alle Dateien des Ordners löschen? Das Startbild und die Beispiele kommen wieder.',
    en: 'Delete every file of the folder? The start picture and the samples come back.',
  },
};

function showLabels() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-de]')) {
    element.textContent = element.dataset[language];
  }
  const text = statusKey ? STATUS[statusKey][language] : '';
  status.textContent = typeof text === 'function' ? text(statusName) : text;
  const said = messageKey ? STATUS[messageKey][language] : '';
  message.textContent = typeof said === 'function' ? said(...messageNames) : said;
}

// What happened to a file the person opened, or to the stored folder: stays until the next.
function showMessage(key, ...names) {
  messageKey = key;
  messageNames = names;
  showLabels();
}

function showStatus(key, name = '') {
  statusKey = key;
  statusName = name;
  showLabels();
}

// ---- The canvas: integer scaling in device pixels, the 4:3 shape kept ----
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const beside = window.innerWidth - panel.offsetWidth - 40;
  const wide = beside >= CANVAS_W / ratio;
  const width = (wide ? beside : window.innerWidth - 16) * ratio;
  const height = (window.innerHeight - 16) * ratio;
  const scale = Math.floor(Math.min(width / CANVAS_W, height / CANVAS_H));
  const cssWidth = scale >= 1 ? CANVAS_W * scale / ratio
                              : Math.min(width, height * CANVAS_W / CANVAS_H) / ratio;
  canvas.style.width = cssWidth + 'px';
  canvas.style.height = cssWidth * CANVAS_H / CANVAS_W + 'px';
}

let offscreen = null;
function present(rgba, width, height) {
  const image = new ImageData(new Uint8ClampedArray(rgba), width, height);
  if (width === CANVAS_W && height === CANVAS_H) {
    context.putImageData(image, 0, 0);
    return;
  }
  // Other modes are stretched to the 640x480 shape, pixel for pixel without smoothing.
  if (!offscreen || offscreen.width !== width || offscreen.height !== height) {
    offscreen = document.createElement('canvas');
    offscreen.width = width;
    offscreen.height = height;
  }
  offscreen.getContext('2d').putImageData(image, 0, 0);
  context.imageSmoothingEnabled = false;
  context.drawImage(offscreen, 0, 0, CANVAS_W, CANVAS_H);
}

// ---- Input: queued for the program, which takes it in its polls ----
const KIND = { key: 1, alt: 2, move: 3, button: 4, trace: 5 };
const page = {
  events: [], uploads: [], pixels: [], viewEvents: [], clearRequested: false, wake: null,
  textLog: new URLSearchParams(location.search).has('textlog'),
  present, showFolder, programEnded, viewImage, viewState, closeView, viewPreview, traceState,
  table: showTable,
  notice: (key, first, second) => showMessage(key, first, second),
};

function send(event) {
  page.events.push(event);
  if (page.wake) page.wake();
}

const NAMED_KEYS = {
  Enter: 'Enter', Escape: 'Esc', Tab: 'Tab', Backspace: 'Backspace', ArrowUp: 'Up',
  ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home', End: 'End',
  PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
};
let altDown = false;

// The script name of a key as the program's keyboard knows it, or null for keys it lacks.
function keyName(event) {
  const altGr = event.getModifierState('AltGraph');
  if ((event.ctrlKey || event.metaKey) && !altGr) return null;
  if (NAMED_KEYS[event.key]) return NAMED_KEYS[event.key];
  if (/^F([1-9]|10)$/.test(event.key)) return event.key;
  if (altDown && !altGr) {
    const match = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
    return match ? 'Alt+' + (match[1] || match[2]) : null;
  }
  // One character, umlauts and ß included (the program's keyboard drops what it cannot type).
  return [...event.key].length === 1 ? event.key : null;
}

function setAlt(down) {
  if (down === altDown) return;
  altDown = down;
  send({ kind: KIND.alt, down });
}

// ---- The corner view: drawn here from the state the program's host keeps ----
// While it is open, its keys and the pointer on the canvas go to it, whatever has the focus,
// and nothing reaches the program.
let view = null;
const VIEW = { key: 1, down: 2, move: 3, up: 4 };
const VIEW_KEYS = {
  Enter: 'Enter', Escape: 'Esc', Tab: 'Tab', ArrowLeft: 'Left', ArrowRight: 'Right',
  ArrowUp: 'Up', ArrowDown: 'Down',
};
const MAGNIFIED = 4, MAGNIFIER = 128;
let viewDragging = false;

function sendView(event) {
  page.viewEvents.push(event);
  if (page.wake) page.wake();
}

function viewImage(rgba, width, height, info) {
  const image = document.createElement('canvas');
  image.width = width;
  image.height = height;
  image.getContext('2d').putImageData(
    new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  view = { image, info, fit: null, handles: null, active: 0 };
  viewDragging = false;
  cornerView.hidden = false;
  canvas.classList.add('viewing');
}

function viewState(fit, handles, active) {
  if (!view) return;
  Object.assign(view, { fit, handles, active });
  drawView();
}

// The straightened chart, as Enter would make it before its colours are reduced.
const preview = document.getElementById('import-preview');
const previewContext = preview.getContext('2d');
let previewImage = null;
function viewPreview(rgba) {
  previewContext.fillStyle = '#fff';
  previewContext.fillRect(0, 0, preview.width, preview.height);
  if (!rgba) return;
  if (!previewImage) {
    previewImage = document.createElement('canvas');
    previewImage.width = CANVAS_W;
    previewImage.height = CANVAS_H;
  }
  previewImage.getContext('2d').putImageData(
    new ImageData(new Uint8ClampedArray(rgba.buffer), CANVAS_W, CANVAS_H), 0, 0);
  previewContext.imageSmoothingEnabled = true;
  previewContext.drawImage(previewImage, 0, 0, preview.width, preview.height);
}

function closeView() {
  viewPreview(null);
  view = null;
  viewDragging = false;
  cornerView.hidden = true;
  canvas.classList.remove('viewing');
  // The program's keys go to the canvas again.
  focusCanvas();
}

// The view's canvas position of a point of the image.
function viewPoint(x, y) {
  const [scale, left, top] = view.fit;
  return [left + x * scale, top + y * scale];
}

function drawView() {
  const { image, info, handles, active } = view;
  const [scale] = view.fit;
  context.fillStyle = '#303030';
  context.fillRect(0, 0, CANVAS_W, CANVAS_H);
  context.imageSmoothingEnabled = true;
  const [left, top] = viewPoint(info.originX, info.originY);
  context.drawImage(image, left, top, image.width * info.factor * scale,
                    image.height * info.factor * scale);
  const points = [0, 1, 2, 3].map((i) => viewPoint(handles[2 * i], handles[2 * i + 1]));
  context.lineWidth = 1;
  context.strokeStyle = '#ff3030';
  context.beginPath();
  points.forEach(([x, y], i) => (i === 0 ? context.moveTo(x, y) : context.lineTo(x, y)));
  context.closePath();
  context.stroke();
  points.forEach(([x, y], i) => {
    const size = i === active ? 11 : 7;
    context.fillStyle = i === active ? '#ffd000' : '#ff3030';
    context.fillRect(Math.round(x - size / 2), Math.round(y - size / 2), size, size);
    context.strokeStyle = '#000';
    context.strokeRect(Math.round(x - size / 2) + 0.5, Math.round(y - size / 2) + 0.5, size - 1,
                       size - 1);
  });
  drawMagnifier(points[active], handles[2 * active], handles[2 * active + 1]);
}

// The image as it was decoded, pixel for pixel magnified, around the active handle: on the
// side of the canvas away from it.
function drawMagnifier([viewX, viewY], x, y) {
  const { image, info } = view;
  const boxX = viewX < CANVAS_W / 2 ? CANVAS_W - MAGNIFIER - 8 : 8;
  const boxY = viewY < CANVAS_H / 2 ? CANVAS_H - MAGNIFIER - 8 : 8;
  const decodedX = (x - info.originX) / info.factor, decodedY = (y - info.originY) / info.factor;
  context.fillStyle = '#fff';
  context.fillRect(boxX, boxY, MAGNIFIER, MAGNIFIER);
  context.imageSmoothingEnabled = false;
  context.save();
  context.beginPath();
  context.rect(boxX, boxY, MAGNIFIER, MAGNIFIER);
  context.clip();
  // Only the part that shows, however large the image.
  const across = MAGNIFIER / MAGNIFIED;
  const fromX = Math.floor(decodedX - across / 2), fromY = Math.floor(decodedY - across / 2);
  context.drawImage(image, fromX, fromY, across + 1, across + 1,
                    boxX + MAGNIFIER / 2 + (fromX - decodedX) * MAGNIFIED,
                    boxY + MAGNIFIER / 2 + (fromY - decodedY) * MAGNIFIED,
                    (across + 1) * MAGNIFIED, (across + 1) * MAGNIFIED);
  context.restore();
  context.strokeStyle = '#ff3030';
  context.beginPath();
  context.moveTo(boxX + MAGNIFIER / 2 + 0.5, boxY);
  context.lineTo(boxX + MAGNIFIER / 2 + 0.5, boxY + MAGNIFIER);
  context.moveTo(boxX, boxY + MAGNIFIER / 2 + 0.5);
  context.lineTo(boxX + MAGNIFIER, boxY + MAGNIFIER / 2 + 0.5);
  context.stroke();
  context.strokeStyle = '#ffd000';
  context.strokeRect(boxX - 0.5, boxY - 0.5, MAGNIFIER + 1, MAGNIFIER + 1);
}

// Keys pressed in the view and not let go yet: what they repeat after it closed is the view's.
const viewKeysDown = new Set();
for (const type of ['keydown', 'keyup']) {
  document.addEventListener(type, (event) => {
    if (!view) {
      if (type === 'keydown' && event.repeat && viewKeysDown.has(event.code)) {
        event.preventDefault();
        event.stopImmediatePropagation();
        return;
      }
      viewKeysDown.delete(event.code);
      return;
    }
    if (type === 'keydown') {
      viewKeysDown.add(event.code);
    } else {
      viewKeysDown.delete(event.code);
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    const name = VIEW_KEYS[event.key];
    if (type === 'keydown' && name) sendView({ kind: VIEW.key, key: name, shift: event.shiftKey });
  }, true);
}
document.getElementById('import-accept').addEventListener('click', () => {
  if (view) sendView({ kind: VIEW.key, key: 'Enter' });
});
document.getElementById('import-leave').addEventListener('click', () => {
  if (view) sendView({ kind: VIEW.key, key: 'Esc' });
});

canvas.addEventListener('keydown', (event) => {
  // Only the left Alt is Alt: the right one is AltGr on German keyboards and types @ or {.
  if (event.code === 'AltLeft') {
    setAlt(true);
    event.preventDefault();
    return;
  }
  const name = keyName(event);
  if (name === null) return;
  event.preventDefault();
  send({ kind: KIND.key, key: name, repeat: event.repeat });
});
canvas.addEventListener('keyup', (event) => {
  if (event.code === 'AltLeft') {
    setAlt(false);
    event.preventDefault();
  }
});

function canvasPoint(event) {
  const { x, y } = exactCanvasPoint(event);
  return { x: Math.floor(x), y: Math.floor(y) };
}

function exactCanvasPoint(event) {
  const rect = canvas.getBoundingClientRect();
  return {
    x: (event.clientX - rect.left) * CANVAS_W / rect.width,
    y: (event.clientY - rect.top) * CANVAS_H / rect.height,
  };
}

const BUTTONS = { 0: 0, 2: 1 };
let buttonsDown = 0;
canvas.addEventListener('mousedown', (event) => {
  event.preventDefault();
  canvas.focus();
  if (view) {
    if (event.button !== 0) return;
    viewDragging = true;
    sendView({ kind: VIEW.down, ...exactCanvasPoint(event) });
    return;
  }
  if (!(event.button in BUTTONS)) return;
  buttonsDown |= 1 << event.button;
  send({ kind: KIND.button, button: BUTTONS[event.button], down: true, ...canvasPoint(event) });
});
// A button let go outside the canvas still comes up for the program.
window.addEventListener('mouseup', (event) => {
  if (viewDragging && event.button === 0) {
    viewDragging = false;
    sendView({ kind: VIEW.up, ...exactCanvasPoint(event) });
    return;
  }
  if (!(event.button in BUTTONS) || !(buttonsDown & (1 << event.button))) return;
  buttonsDown &= ~(1 << event.button);
  send({ kind: KIND.button, button: BUTTONS[event.button], down: false, ...canvasPoint(event) });
});
window.addEventListener('mousemove', (event) => {
  if (view) {
    if (viewDragging) sendView({ kind: VIEW.move, ...exactCanvasPoint(event) });
    return;
  }
  if (event.target !== canvas && !buttonsDown) return;
  send({ kind: KIND.move, ...canvasPoint(event) });
});
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

// The canvas keeps the keyboard focus; only the panel's own controls take it for a while.
function focusCanvas() {
  canvas.focus({ preventScroll: true });
}
canvas.addEventListener('blur', () => {
  setAlt(false);
  setTimeout(() => {
    if (!panel.contains(document.activeElement)) focusCanvas();
  }, 0);
});
// A click in the panel works without taking the focus from the canvas.
panel.addEventListener('mousedown', (event) => event.preventDefault());

// ---- Tracing a curve and the points table: the program's host traces and reads the table,
// the page only asks for a trace and hands the table on ----
const traceButton = document.getElementById('trace');
const copyTable = document.getElementById('copy-table');
const tableCsv = document.getElementById('table-csv');
let table = null;

function traceState(armed, tracing) {
  traceButton.setAttribute('aria-pressed', String(armed || tracing));
}

// TABELLE.TMP as tab-separated lines and as CSV, or null while the folder has none.
function showTable(shown) {
  table = shown;
  copyTable.disabled = !shown;
  tableCsv.hidden = !shown;
}

traceButton.addEventListener('click', () => {
  send({ kind: KIND.trace });
  focusCanvas();
});
copyTable.addEventListener('click', () => {
  if (table) {
    // A page served without https has no clipboard: that is said as a failure is.
    const { tabs } = table;
    Promise.resolve().then(() => navigator.clipboard.writeText(tabs)).then(() => {
      if (messageKey === 'notCopied') showMessage(null);
    }, (error) => showMessage('notCopied', String((error && error.message) || error)));
  }
  focusCanvas();
});
tableCsv.addEventListener('click', (event) => {
  if (!table) {
    event.preventDefault();
    return;
  }
  // The table as it is now, not as it was at the last click.
  if (tableCsv.href.startsWith('blob:')) URL.revokeObjectURL(tableCsv.href);
  tableCsv.href = URL.createObjectURL(new Blob([table.csv], { type: 'text/csv' }));
  focusCanvas();
});

// ---- The folder: kept in IndexedDB, listed for download, filled from the person's disk ----
// Only a tab that has loaded the folder stores it: storing replaces what is kept with what the
// tab holds, so a tab that has not loaded it yet would wipe it.
let folderLoaded = false;
let syncing = false, syncAgain = false;
// The folder's names, sizes and times as last stored: a tab left before its folder is stored
// again asks the person to stay, as the store takes a moment and a page that goes cuts it off.
let storedState = '';
function folderState() {
  const FS = Module.FS;
  return FS.readdir(FOLDER).filter((name) => name !== '.' && name !== '..').map((name) => {
    const stat = FS.stat(FOLDER + '/' + name);
    return `${name}\t${stat.size}\t${stat.mtime.getTime()}`;
  }).join('\n');
}

function storeFolder() {
  if (!folderLoaded) return;
  if (syncing) {
    syncAgain = true;
    return;
  }
  syncing = true;
  const state = folderState();
  Module.FS.syncfs(false, (error) => {
    if (error) {
      console.error('grafmess: the folder could not be stored', error);
      showMessage('notStored');
    } else {
      storedState = state;
      if (messageKey === 'notStored') showMessage(null);
    }
    syncing = false;
    if (syncAgain) {
      syncAgain = false;
      storeFolder();
    }
  });
}

function showFolder(listing) {
  fileList.replaceChildren();
  const files = listing.split('\n').filter((line) => line).map((line) => line.split('\t'));
  files.sort((a, b) => (a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0));
  for (const [host, dos] of files) {
    const link = document.createElement('a');
    link.download = dos;
    link.href = '#';
    link.textContent = dos;
    link.addEventListener('click', () => {
      // The bytes the file has now, not those it had when the list was made.
      const bytes = Module.FS.readFile(FOLDER + '/' + host);
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    });
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = Module.FS.stat(FOLDER + '/' + host).size;
    const item = document.createElement('li');
    item.append(link, size);
    fileList.append(item);
  }
  storeFolder();
}

// ---- Opening files: the program's host puts them into the folder as it writes its own, or
// opens the corner view for an image. It reads PNG, BMP, GIF and PCX itself; the formats it
// lacks readers for the page decodes, and hands over their pixels. ----
const PDF_DPI = 150;

function startsWith(bytes, text, at = 0) {
  if (bytes.length < at + text.length) return false;
  for (let i = 0; i < text.length; ++i) {
    if (bytes[at + i] !== text.charCodeAt(i)) return false;
  }
  return true;
}

function pageDecodes(bytes) {
  if (startsWith(bytes, '%PDF-')) return 'pdf';
  if (startsWith(bytes, '\xFF\xD8\xFF') || startsWith(bytes, 'II*\0') ||
      startsWith(bytes, 'MM\0*') || (startsWith(bytes, 'RIFF') && startsWith(bytes, 'WEBP', 8))) {
    return 'image';
  }
  return null;
}

// RGB rows of what `draw` puts on a white canvas of that size; alpha flattened on white as the
// import's readers do.
function pixelsOf(width, height, draw) {
  const surface = document.createElement('canvas');
  surface.width = width;
  surface.height = height;
  const drawing = surface.getContext('2d', { willReadFrequently: true });
  return Promise.resolve(draw(drawing)).then(() => {
    const rgba = drawing.getImageData(0, 0, width, height).data;
    const rgb = new Uint8Array(width * height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      const alpha = rgba[i + 3];
      for (let c = 0; c < 3; ++c) {
        rgb[j + c] = Math.floor((rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
      }
    }
    return { width, height, rgb };
  });
}

async function decodeImage(bytes) {
  // The file's own values, as the import reads them: no colour management.
  const bitmap = await createImageBitmap(new Blob([bytes]), {
    colorSpaceConversion: 'none', premultiplyAlpha: 'none',
  });
  return pixelsOf(bitmap.width, bitmap.height, (drawing) => drawing.drawImage(bitmap, 0, 0));
}

let pdfjs = null;
async function renderPdfPage(bytes) {
  if (!pdfjs) {
    pdfjs = await import('./pdfjs/pdf.min.mjs');
    pdfjs.GlobalWorkerOptions.workerSrc = new URL('pdfjs/pdf.worker.min.mjs', location.href).href;
  }
  const pdf = await pdfjs.getDocument({ data: bytes }).promise;
  try {
    const first = await pdf.getPage(1);
    const viewport = first.getViewport({ scale: PDF_DPI / 72 });
    const width = Math.ceil(viewport.width), height = Math.ceil(viewport.height);
    return await pixelsOf(width, height, (drawing) => {
      drawing.fillStyle = '#fff';
      drawing.fillRect(0, 0, width, height);
      return first.render({ canvasContext: drawing, viewport }).promise;
    });
  } finally {
    pdf.destroy();
  }
}

async function openFiles(files) {
  for (const file of files) {
    if (file.size > LARGEST_FILE) {
      showStatus('tooLarge', file.name);
      continue;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const kind = pageDecodes(bytes);
    if (!kind) {
      page.uploads.push({ bytes, name: file.name });
    } else {
      try {
        const pixels = await (kind === 'pdf' ? renderPdfPage(bytes) : decodeImage(bytes));
        page.pixels.push({ ...pixels, name: file.name });
      } catch (error) {
        showMessage('notDecoded', file.name, String((error && error.message) || error));
      }
    }
    if (page.wake) page.wake();
  }
}

openFile.addEventListener('change', async () => {
  const files = [...openFile.files];
  openFile.value = '';
  focusCanvas();
  await openFiles(files);
});

// Files dropped anywhere on the page open as the chosen ones do.
const main = document.querySelector('main');
document.addEventListener('dragover', (event) => {
  if (!event.dataTransfer || !event.dataTransfer.types.includes('Files')) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  main.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) main.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
  main.classList.remove('dropping');
  if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
  event.preventDefault();
  if (openFile.disabled) return;
  focusCanvas();
  openFiles([...event.dataTransfer.files]);
});

document.getElementById('clear-folder').addEventListener('click', () => {
  if (window.confirm(STATUS.confirmClear[language])) {
    page.clearRequested = true;
    if (page.wake) page.wake();
  }
  focusCanvas();
});

document.getElementById('language').addEventListener('click', () => {
  language = language === 'de' ? 'en' : 'de';
  showLabels();
  focusCanvas();
});

// While the program runs, the status says only what is wrong with the folder.
function programEnded(ended) {
  showStatus(ended ? 'ended' : folderLoaded ? null : 'notLoaded');
}

window.addEventListener('pagehide', storeFolder);
window.addEventListener('beforeunload', (event) => {
  if (!folderLoaded || (!syncing && folderState() === storedState)) return;
  storeFolder();
  event.preventDefault();
  event.returnValue = '';
});
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') storeFolder();
});

// ---- Start: the stored folder is loaded before the program runs ----
// One tab at a time holds the folder (until it closes): two tabs storing their own copies of it
// would each drop the files the other one wrote.
function holdFolder(load) {
  if (!navigator.locks) {
    load();
    return;
  }
  const hold = () => {
    load();
    return new Promise(() => {});
  };
  navigator.locks.request('grafmess folder', { ifAvailable: true }, (lock) => {
    if (lock) return hold();
    showStatus('otherTab');
    return navigator.locks.request('grafmess folder', () => {
      showStatus('loading');
      return hold();
    });
  });
}

var Module = {
  grafmessPage: page,
  canvas,
  preRun: [() => {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, FOLDER);
    Module.addRunDependency('stored folder');
    holdFolder(() => FS.syncfs(true, (error) => {
      // A folder that did not load stays as it is kept: this tab's files are not stored.
      if (error) {
        console.error('grafmess: the stored folder could not be loaded', error);
      } else {
        folderLoaded = true;
        storedState = folderState();
      }
      Module.removeRunDependency('stored folder');
    }));
  }],
  onRuntimeInitialized: () => {
    openFile.disabled = false;
    document.getElementById('clear-folder').disabled = false;
    traceButton.disabled = false;
    programEnded(false);
  },
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};

showStatus('loading');
fitCanvas();
window.addEventListener('resize', fitCanvas);
focusCanvas();
