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

// ---- Language of the panel (the program itself stays German) ----
let language = (navigator.language || 'de').toLowerCase().startsWith('de') ? 'de' : 'en';
let statusKey = null, statusName = '';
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
const KIND = { key: 1, alt: 2, move: 3, button: 4 };
const page = {
  events: [], uploads: [], clearRequested: false, wake: null,
  textLog: new URLSearchParams(location.search).has('textlog'),
  present, showFolder, programEnded,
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
  send({ kind: KIND.key, key: name });
});
canvas.addEventListener('keyup', (event) => {
  if (event.code === 'AltLeft') {
    setAlt(false);
    event.preventDefault();
  }
});

function canvasPoint(event) {
  const rect = canvas.getBoundingClientRect();
  return {
    x: Math.floor((event.clientX - rect.left) * CANVAS_W / rect.width),
    y: Math.floor((event.clientY - rect.top) * CANVAS_H / rect.height),
  };
}

const BUTTONS = { 0: 0, 2: 1 };
let buttonsDown = 0;
canvas.addEventListener('mousedown', (event) => {
  event.preventDefault();
  canvas.focus();
  if (!(event.button in BUTTONS)) return;
  buttonsDown |= 1 << event.button;
  send({ kind: KIND.button, button: BUTTONS[event.button], down: true, ...canvasPoint(event) });
});
// A button let go outside the canvas still comes up for the program.
window.addEventListener('mouseup', (event) => {
  if (!(event.button in BUTTONS) || !(buttonsDown & (1 << event.button))) return;
  buttonsDown &= ~(1 << event.button);
  send({ kind: KIND.button, button: BUTTONS[event.button], down: false, ...canvasPoint(event) });
});
window.addEventListener('mousemove', (event) => {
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
    if (error) console.error('grafmess: the folder could not be stored', error);
    else storedState = state;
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

// The bytes go to the program, which puts them into the folder as it writes its own files.
openFile.addEventListener('change', async () => {
  for (const file of openFile.files) {
    if (file.size > LARGEST_FILE) {
      showStatus('tooLarge', file.name);
      continue;
    }
    page.uploads.push({ bytes: new Uint8Array(await file.arrayBuffer()), name: file.name });
  }
  openFile.value = '';
  if (page.wake) page.wake();
  focusCanvas();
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
    programEnded(false);
  },
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};

showStatus('loading');
fitCanvas();
window.addEventListener('resize', fitCanvas);
focusCanvas();
