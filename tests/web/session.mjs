// Plays a headless runner's script in the browser page: the same keys, clicks and pauses, in
// real time, as a person at the page would give them.
const KEY_NAMES = {
  Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Backspace: 'Backspace', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};

function playwrightKey(name) {
  if (KEY_NAMES[name]) return KEY_NAMES[name];
  if (/^F([1-9]|10)$/.test(name)) return name;
  if (name.length === 1) return name;
  throw new Error(`no key for script name ${name}`);
}

// The page position of the centre of canvas pixel (x, y).
export async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
}

export async function playScript(page, script) {
  let pace = 0.5;
  const sleep = (seconds) => page.waitForTimeout(seconds * 1000);
  for (const raw of script.split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const [word, ...rest] = line.split(' ');
    const argument = raw.slice(raw.indexOf(word) + word.length + 1);
    if (word === 'pace') {
      pace = Number(rest[0]);
      continue;
    }
    if (word === 'wait') {
      await sleep(Number(rest[0]));
      continue;
    }
    await sleep(pace);
    if (word === 'key') {
      await page.keyboard.press(playwrightKey(argument));
    } else if (word === 'type') {
      for (const character of argument) {
        await page.keyboard.press(playwrightKey(character));
        await sleep(pace);
      }
    } else if (word === 'click') {
      // Press and release arrive together: the page must still show the button down.
      const point = await pagePoint(page, Number(rest[0]), Number(rest[1]));
      await page.mouse.click(point.x, point.y);
    } else {
      throw new Error(`the browser session cannot play "${line}"`);
    }
  }
}
