// Drives the browser build in headless Chromium over the DevTools protocol, as a phone player
// would: waits for the first frame, goes from the main menu into a round, holds the stick with a
// finger, hides the page (the application pause saves), reloads and checks that the profile
// came back. Screenshots, the console and the measured figures go to the output folder.
// Run by scripts/web-test, which starts the server and the browser.
//
//   node --experimental-websocket web-test.mjs --devtools ws://... --url http://... --out DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((acc, a, i, all) => (a.startsWith('--') ? [...acc, [a.slice(2), all[i + 1]]] : acc), []));
const base = args.url;
// One seed for every visit: the same maze, traps and bots on every run.
const seed = 'seed=7';
const out = args.out;
mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
const fail = (why) => {
  failures.push(why);
  console.log('web-test: FAIL ' + why);
};
const note = (what) => console.log('web-test: ' + what);

// ---- The protocol: one socket to the browser, one session attached to our page.
const socket = new WebSocket(args.devtools);
await new Promise((resolve, reject) => {
  socket.onopen = resolve;
  socket.onerror = () => reject(new Error('cannot reach the browser at ' + args.devtools));
});
let nextId = 1;
const waiting = new Map();
const handlers = [];
socket.onmessage = (m) => {
  const msg = JSON.parse(m.data);
  if (msg.id && waiting.has(msg.id)) {
    const { resolve, reject, method } = waiting.get(msg.id);
    waiting.delete(msg.id);
    if (msg.error) reject(new Error(method + ': ' + msg.error.message));
    else resolve(msg.result);
  } else if (msg.method) {
    for (const h of handlers) h(msg.method, msg.params, msg.sessionId);
  }
};
function send(method, params = {}, sessionId) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject, method });
    setTimeout(() => {
      if (waiting.delete(id)) reject(new Error(method + ': no answer in 30 s'));
    }, 30000);
  });
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);

// ---- The console: every line kept; errors fail the test.
const consoleLines = [];
handlers.push((method, p, sid) => {
  if (sid !== sessionId) return;
  if (method === 'Runtime.consoleAPICalled') {
    const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
    consoleLines.push({ level: p.type, text });
  } else if (method === 'Runtime.exceptionThrown') {
    const d = p.exceptionDetails;
    consoleLines.push({ level: 'error', text: 'uncaught: ' + (d.exception?.description || d.text) });
  } else if (method === 'Log.entryAdded') {
    consoleLines.push({ level: p.entry.level, text: p.entry.text + (p.entry.url ? ' ' + p.entry.url : '') });
  }
});

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
  return r.result.value;
}
async function waitFor(expression, seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    try {
      const v = await evaluate(expression);
      if (v) return v;
    } catch (e) {
      // the page may be between documents
    }
    await sleep(100);
  }
  throw new Error('timed out after ' + seconds + ' s waiting for ' + what);
}
async function screenshot(name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(out, name), Buffer.from(data, 'base64'));
  note('screenshot ' + join(out, name));
}
async function visit(query) {
  await page('Page.navigate', { url: base + '?' + seed + (query ? '&' + query : '') });
  const firstFrame = await waitFor('typeof Module !== "undefined" && Module.firstFrameTime', 30, 'the first frame');
  return firstFrame;
}
const dumpRound = () => evaluate('Module._mazerace_dump_round ? JSON.parse(UTF8ToString(Module._mazerace_dump_round())) : null');
const frameStats = (reset) => evaluate(`JSON.parse(UTF8ToString(Module._mazerace_frame_stats(${reset ? 1 : 0})))`);
// The interface controls, when the build lists them (name, kind, rect in canvas units, ...).
const controls = () => evaluate('Module._mazerace_dump_ui ? JSON.parse(UTF8ToString(Module._mazerace_dump_ui())) : null');

// Canvas units (1080 x 1920 reference, y up from the lower-left corner) to page pixels.
async function canvasToPage(x, y) {
  return evaluate(`(() => {
    const r = Module.canvas.getBoundingClientRect();
    const scale = Math.min(r.width / 1080, r.height / 1920);
    return { x: r.left + ${x} * scale, y: r.bottom - ${y} * scale };
  })()`);
}
async function touch(type, x, y) {
  await page('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }],
  });
}
async function tap(x, y) {
  await touch('touchStart', x, y);
  await sleep(80);
  await touch('touchEnd', x, y);
}
// How many near-white pixels the page shows inside a control's rect (decoded in the page).
async function brightPixels(c) {
  const [x, y, w, h] = c.rect;
  const topLeft = await canvasToPage(x, y + h), bottomRight = await canvasToPage(x + w, y);
  const clip = { x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x, height: bottomRight.y - topLeft.y, scale: 1 };
  const { data } = await page('Page.captureScreenshot', { format: 'png', clip });
  return evaluate(`(async () => {
    const bytes = Uint8Array.from(atob('${data}'), (ch) => ch.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const g = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    g.drawImage(picture, 0, 0);
    const px = g.getImageData(0, 0, picture.width, picture.height).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) if (Math.min(px[i], px[i + 1], px[i + 2]) > 200) ++n;
    return n;
  })()`);
}
// Takes the revive offer through its advert (closed once it may be) and waits for the player to
// be back; false when there is no offer or the player does not come back.
async function revive(tapControl) {
  // The offer comes a moment after the death.
  let offer = null;
  for (const end = Date.now() + 10000; !offer && Date.now() < end; await sleep(200))
    offer = ((await controls()) || []).find((c) => c.kind === 'button' && /watch advert/i.test(c.text) && c.interactable);
  if (!offer) return false;
  await tapControl(offer);
  for (const start = Date.now(); Date.now() < start + 30000; await sleep(500)) {
    const d = await dumpRound();
    if (d && d.player && d.player.health > 0) return true;
    const close = ((await controls()) || []).find((c) => c.kind === 'button' && /close/i.test(c.name) && c.interactable);
    if (close && Date.now() > start + 8000) await tapControl(close);
  }
  return false;
}
// The page hidden as when the phone shows another app, then shown again.
const setHidden = (hidden) => evaluate(`(() => {
  for (const [k, v] of [['hidden', ${hidden}], ['visibilityState', ${hidden} ? 'hidden' : 'visible']])
    Object.defineProperty(document, k, { value: v, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
  return true;
})()`);
const saveFile = `(() => {
  const path = Module.persistentStorage.folder + '/PlayerData.aaa';
  try {
    const bytes = Module.FS.readFile(path);
    return { bytes: Array.from(bytes).join(','), mtime: Module.FS.stat(path).mtime.getTime() };
  } catch (e) { return null; }
})()`;

const figures = {};
try {
  await page('Runtime.enable');
  await page('Log.enable');
  await page('Page.enable');
  // A phone held upright.
  await page('Emulation.setDeviceMetricsOverride', { width: 412, height: 915, deviceScaleFactor: 1, mobile: true });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

  // ---- Visit 1: the main menu.
  figures.firstFrameMs = Math.round(await visit(''));
  note(`first frame after ${figures.firstFrameMs} ms`);
  await sleep(1500);
  await screenshot('1-main-menu.png');
  const canvasBox = await evaluate('(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height, Module.canvas.width, Module.canvas.height]; })()');
  note(`canvas ${canvasBox[0]}x${canvasBox[1]} on the page, drawn at ${canvasBox[2]}x${canvasBox[3]}`);
  if (canvasBox[0] !== 412 || canvasBox[1] !== 915) fail('the canvas does not fill the portrait window: ' + canvasBox);

  // The web app manifest, as the browser reads it for "Add to Home screen".
  const manifest = await page('Page.getAppManifest');
  if (!manifest.data) fail('the page has no web app manifest');
  for (const e of manifest.errors || []) fail('manifest: ' + e.message);
  const install = await page('Page.getInstallabilityErrors').catch(() => ({ installabilityErrors: [] }));
  figures.installabilityErrors = install.installabilityErrors.map((e) => e.errorId);
  note('installable: ' + (figures.installabilityErrors.length ? figures.installabilityErrors.join(', ') : 'yes'));

  // ---- Coins for an advert, tapped on the menu: the wallet then differs from a fresh profile,
  // so the reload below can tell the profile read back from a new one.
  const moneyText = async () => {
    const label = (await controls() || []).find((c) => /money/i.test(c.name) && c.kind === 'label');
    return label ? label.text : null;
  };
  const tapControl = async (c) => {
    const [x, y, w, h] = c.rect;
    const at = await canvasToPage(x + w / 2, y + h / 2);
    note(`tapping "${c.name}" at ${Math.round(at.x)},${Math.round(at.y)}`);
    await tap(at.x, at.y);
  };
  // The first control matching `test`, waited for (a slow machine builds its screens late).
  const waitForControl = async (test, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) {
      const found = ((await controls()) || []).find(test);
      if (found) return found;
    }
    return null;
  };
  // A first visit offers the tutorial over the menu: "Not now".
  const notNow = await waitForControl((c) => c.kind === 'button' && c.name === 'TutorialOfferNo' && c.interactable, 15);
  if (notNow) {
    await tapControl(notNow);
    await sleep(500);
  } else {
    fail('a first visit offered no tutorial');
  }
  const advert = await waitForControl((c) => c.kind === 'button' && /advert/i.test(c.name) && c.interactable, 15);
  const money0 = await moneyText();
  let money1 = money0;
  if (advert && money0 !== null) {
    await tapControl(advert);
    await sleep(1000);
    await screenshot('1b-advert.png');
    // Watched to its end (a few seconds), then closed if it is still up.
    const start = Date.now();
    while (Date.now() < start + 30000 && money1 === money0) {
      const close = (await controls() || []).find((c) => c.kind === 'button' && /close/i.test(c.name) && c.interactable);
      if (close && Date.now() > start + 8000) await tapControl(close);
      await sleep(500);
      money1 = await moneyText();
    }
    note(`the wallet went from ${money0} to ${money1} for the advert`);
    if (money1 === money0) fail('the advert paid nothing');
  } else {
    fail('the menu offers no advert for coins');
  }
  figures.money = money1;

  // ---- Into a round: the play control by its name, else the --difficulty path.
  const play = await waitForControl((c) => /button/i.test(c.kind) && /play/i.test(c.name + ' ' + c.text) &&
                                           c.visible && c.interactable, 15);
  if (play) {
    const [x, y, w, h] = play.rect;
    const at = await canvasToPage(x + w / 2, y + h / 2);
    note(`tapping the control "${play.name}" at ${Math.round(at.x)},${Math.round(at.y)}`);
    await tap(at.x, at.y);
  } else {
    note('no play control listed: starting the round through the address (?difficulty=2)');
    await visit('difficulty=2');
  }
  // The round is ready once its level is activated and the player is in it.
  await waitFor(`(() => {
    const d = JSON.parse(UTF8ToString(Module._mazerace_dump_round()));
    return d.player && d.activation && d.activation.finishedFrame != null;
  })()`, 90, 'the round to load with the player in it');
  note('the round is loaded, the player in it');
  await screenshot('2-round.png');

  // ---- Hold the stick with a finger: on the joystick when it is listed, else low on the screen.
  const stick = await waitForControl((c) => /joystick/i.test(c.kind) && c.visible, 30);
  let from;
  if (stick) {
    const [x, y, w, h] = stick.rect;
    from = await canvasToPage(x + w / 2, y + h / 2);
    note(`holding the stick "${stick.name}" at ${Math.round(from.x)},${Math.round(from.y)}`);
  } else {
    from = await canvasToPage(540, 400);
    note('no joystick listed: pressing low on the screen');
  }
  // Up, right, down, left: the first way may be walled off. Round the four ways again (up to
  // three times) while the player has hardly moved: on a slow machine the first press may come
  // before the round hands the player the stick.
  const pos = (d) => d && d.player && d.player.position;
  const ways = [[0, -1], [1, 0], [0, 1], [-1, 0]];
  let path = 0;
  let gone = false;  // the player met a trap or the round ended: what it walked so far counts
  let revived = false;
  for (let lap = 0; lap < 3 && path <= 1 && !gone; ++lap) {
    for (const [i, [dx, dy]] of ways.entries()) {
      const before = pos(await dumpRound());
      await touch('touchStart', from.x, from.y);
      for (let k = 1; k <= 8; ++k) {
        await touch('touchMove', from.x + 10 * k * dx, from.y + 10 * k * dy);
        await sleep(25);
      }
      // A second of game time, however slowly this machine runs the page.
      const start = (await frameStats(false)).frames;
      await waitFor(`JSON.parse(UTF8ToString(Module._mazerace_frame_stats(0))).frames >= ${start + 30}`, 30,
                    'frames with the stick held');
      if (lap === 0 && i === 0) await screenshot('3-round-stick-held.png');
      const afterRound = await dumpRound();
      const after = pos(afterRound);
      await touch('touchEnd', from.x, from.y);
      await sleep(200);
      if (process.env.WEB_TEST_VERBOSE) note(`stick ${dx},${dy}: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
      if (!before || !after || !(afterRound.player.health > 0)) {
        // Killed before the stick was proven (on a slow machine the traps by the spawn have
        // long run before the first press): the revive offer's advert brings the player back.
        if (path <= 1 && !revived && (revived = await revive(tapControl))) {
          note('the player was killed early and revived through the offer\'s advert');
          continue;
        }
        gone = true;
        break;
      }
      path += Math.hypot(after[0] - before[0], after[1] - before[1]);
    }
  }
  figures.playerMoved = path;
  note(`the player moved ${path.toFixed(2)} units while the stick was held` + (gone ? ', then left the round' : ''));
  if (!(path > 1)) fail('the player hardly moved while the stick was held');

  // ---- The page hidden: the game pauses, saves, and the save goes to the browser's storage.
  const beforePause = await evaluate(saveFile);
  await sleep(50);
  await setHidden(true);
  const paused = await frameStats(false);
  if (!paused.paused) fail('hiding the page did not pause the game');
  await waitFor('!Module.persistentStorage.busy()', 10, 'the save to reach the browser storage');
  const saved = await evaluate(saveFile);
  if (!saved) fail('no save file after the pause');
  else if (beforePause && saved.mtime <= beforePause.mtime) fail('the pause did not save');
  await setHidden(false);
  await sleep(300);
  if ((await frameStats(false)).paused) fail('showing the page again did not resume the game');
  // The same through the page's own leave and return events.
  await evaluate(`window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })), true`);
  if (!(await frameStats(false)).paused) fail('leaving the page (pagehide) did not pause the game');
  await evaluate(`window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })), true`);
  if ((await frameStats(false)).paused) fail('coming back to the page (pageshow) did not resume the game');
  await sleep(300);
  await screenshot('4-round-resumed.png');

  // ---- Visit 2: a reload reads the same profile back from IndexedDB.
  await visit('');
  const back = await evaluate(saveFile);
  const restored = await evaluate('Module.persistentStorage.restored');
  if (!restored.includes('PlayerData.aaa')) fail('the browser storage gave no save file back: ' + JSON.stringify(restored));
  else if (!back) fail('the save file is gone after the reload');
  else if (saved && back.bytes !== saved.bytes) fail('the save file read back differs from the one written');
  else note(`the profile (${back.bytes.split(',').length} bytes) survived the reload`);
  if (money1 !== null) {
    await sleep(500);
    const shown = await moneyText();
    note(`the menu shows ${shown} coins after the reload`);
    if (shown !== money1) fail(`the menu shows ${shown} coins after the reload, not ${money1}`);
  }
  await sleep(1000);
  await screenshot('5-main-menu-after-reload.png');
  // Text is drawn: the Play button holds near-white pixels (its label; the button is green). A
  // menu of bare buttons would otherwise pass every other check.
  const playLabel = (await controls() || []).find((c) => c.kind === 'button' && c.text === 'Play');
  if (!playLabel) fail('the menu lists no "Play" button');
  else {
    const ink = await brightPixels(playLabel);
    note(`the "Play" label has ${ink} near-white pixels`);
    if (ink < 50) fail('the "Play" label is not drawn');
  }

  // ---- Frame time: a round at difficulty 2, five seconds of it once it is loaded, played by a
  // character with an ability.
  await visit('difficulty=2&character=1');
  await waitFor(`(() => {
    const d = JSON.parse(UTF8ToString(Module._mazerace_dump_round()));
    return d.difficulty === 2 && d.player && d.activation && d.activation.finishedFrame != null;
  })()`, 90, 'the round at difficulty 2');

  // Two thumbs: one holds the stick, the other taps the ability button; the ability fires and
  // the stick stays held. The HUD shows once the player is placed; the ability once the button
  // takes presses. The protocol's touch events lift every finger at once, so the fingers are
  // played with the page's own touch events, as a phone's browser sends them.
  const fingers = (type, changed, down) => evaluate(`(() => {
    const c = Module.canvas;
    const t = ([id, x, y]) => new Touch({ identifier: id, target: c, clientX: x, clientY: y, radiusX: 8, radiusY: 8, force: 1 });
    const down = ${JSON.stringify(down)}.map(t);
    c.dispatchEvent(new TouchEvent('${type}', { bubbles: true, cancelable: true, touches: down, targetTouches: down, changedTouches: ${JSON.stringify(changed)}.map(t) }));
    return true;
  })()`);
  const twoThumbs = async () => {
    let hud = [], hudStick, ability;
    for (const end = Date.now() + 15000; Date.now() < end && !(hudStick && ability); await sleep(200)) {
      hud = (await controls()) || [];
      hudStick = hud.find((c) => c.kind === 'joystick' && c.visible);
      ability = hud.find((c) => c.kind === 'button' && /ability/i.test(c.name) && c.interactable);
    }
    if (!hudStick || !ability) return { missing: JSON.stringify(hud.filter((c) => c.kind !== 'label')) };
    const centre = async (c) => canvasToPage(c.rect[0] + c.rect[2] / 2, c.rect[1] + c.rect[3] / 2);
    const s0 = await centre(hudStick), a0 = await centre(ability);
    const t1 = [1, s0.x, s0.y], t1b = [1, s0.x, s0.y - 60], t2 = [2, a0.x, a0.y];
    await fingers('touchstart', [t1], [t1]);
    await fingers('touchmove', [t1b], [t1b]);
    await sleep(300);
    await fingers('touchstart', [t2], [t1b, t2]);
    await sleep(100);
    await fingers('touchend', [t2], [t1b]);
    await sleep(400);
    const d = await dumpRound();
    const used = d.abilityButton && d.abilityButton.interactable === false;
    await screenshot('8-two-thumbs.png');
    // Still steering after the other finger lifted: the stick stays pushed.
    const stickNow = ((await controls()) || []).find((c) => c.kind === 'joystick');
    const pushed = stickNow && stickNow.direction ? Math.hypot(...stickNow.direction) : 0;
    const died = !(((await dumpRound()).player || {}).health > 0);
    await fingers('touchend', [t1b], []);
    return { used, pushed, died };
  };
  let thumbs = await twoThumbs();
  if (thumbs.died && (await revive(tapControl))) {
    // A trap by the spawn took the player (the HUD goes with it): once more after the revive.
    note('two thumbs: the player was killed meanwhile; again after a revive');
    await sleep(1000);
    thumbs = await twoThumbs();
  }
  if (thumbs.missing) fail('the round lists no joystick or no usable ability button: ' + thumbs.missing);
  else {
    note(`two thumbs: the ability ${thumbs.used ? 'fired' : 'did not fire'}; the stick pushed ${thumbs.pushed.toFixed(2)} after the other finger lifted`);
    if (!thumbs.used) fail('a second finger on the ability button did not use the ability while the stick was held');
    if (!(thumbs.pushed > 0.5) && !thumbs.died) fail('the stick let go when the second finger lifted');
  }
  await frameStats(true);
  await sleep(5000);
  const s = (figures.difficulty2 = await frameStats(false));
  note(`difficulty 2: ${s.frames} frames, ${s.meanStepMs.toFixed(2)} ms per frame of work (max ${s.maxStepMs.toFixed(1)}), ` +
       `${s.meanIntervalMs.toFixed(1)} ms between frames (${(1000 / s.meanIntervalMs).toFixed(1)} fps)`);
  await screenshot('7-round-difficulty-2.png');

  // A phone turned sideways (or a desktop window): the game stays a portrait column in the middle.
  await page('Emulation.setDeviceMetricsOverride', { width: 915, height: 412, deviceScaleFactor: 1, mobile: true });
  await sleep(1000);
  const sideways = await evaluate('(() => { const r = Module.canvas.getBoundingClientRect(); return [Math.round(r.left), Math.round(r.width), Math.round(r.height), Module.canvas.width, Module.canvas.height]; })()');
  note(`sideways: canvas ${sideways[1]}x${sideways[2]} at x ${sideways[0]}, drawn at ${sideways[3]}x${sideways[4]}`);
  if (sideways[2] !== 412 || Math.abs(sideways[1] - 232) > 1 || Math.abs(sideways[0] - (915 - sideways[1]) / 2) > 1)
    fail('sideways, the canvas is not a centred portrait column: ' + sideways);
  if (Math.abs(sideways[3] - sideways[1]) > 1 || sideways[4] !== sideways[2]) fail('the game did not follow the new canvas size');
  await screenshot('6-sideways.png');
} catch (e) {
  fail(e.message);
}

const errors = consoleLines.filter((l) => l.level === 'error' || l.level === 'assert');
writeFileSync(join(out, 'console.txt'), consoleLines.map((l) => `[${l.level}] ${l.text}`).join('\n') + '\n');
writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
for (const e of errors) fail('console error: ' + e.text);
note(`${consoleLines.length} console lines in ${join(out, 'console.txt')}`);
await send('Browser.close').catch(() => {});
socket.close();
console.log(`web-test: ${failures.length ? 'failed' : 'passed'}`);
process.exit(failures.length ? 1 : 0);
