// Plays the browser build in the machine's own chromium (headless, WebGL through its software
// renderer), with touch events only: main menu, the sound starting with the first touch, NEW
// GAME, easy, mission 1, a few seconds of dragging the craft until the score rises, a second
// finger tapping the bomb while the first steers, the tab hidden and shown again (the battle
// comes back paused), the WebGL context lost and given back, settings with the music lowered,
// a reload that must keep it, a tab closed mid-save, the page held sideways, a browser without
// WebGL, a desktop browser's mouse, and a store spoilt in the browser's storage.
// Any console error, uncaught exception or failed request fails the test.
// With --measure it then plays a busy hard battle for half a minute and prints its frame timings.
// Usage: node browser_test.js DIST_DIR ASSET_DIR [SHOTS_DIR] [--measure]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');
const { decodePng } = require('./png');

const [distDir, assetDir, shotsArg] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
if (!distDir || !assetDir) {
  console.error('usage: node browser_test.js DIST_DIR ASSET_DIR [SHOTS_DIR]');
  process.exit(2);
}
const shotsDir = shotsArg || path.join(distDir, '..', 'shots');
fs.mkdirSync(shotsDir, { recursive: true });

// A phone held upright whose screen has the design's 2:3 shape, so nothing is cropped.
const PORTRAIT = { width: 400, height: 600, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const LANDSCAPE = { width: 600, height: 400, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

const problems = [];
function fail(message) {
  throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  return '/usr/bin/chromium';
}

function pngSize(file) {
  const b = fs.readFileSync(file);
  return { w: b.readUInt32BE(16), h: b.readUInt32BE(20) };
}

// Centre y (design points) of item `index` of a vertical menu of `count` items of height h about centre.
function columnY(count, index, h, centre) {
  return centre + (count * h) / 2 - h / 2 - index * h;
}

function watch(page, label) {
  page.on('console', (msg) => {
    if (msg.type() === 'error') problems.push(`${label}: console error: ${msg.text()}`);
  });
  page.on('pageerror', (err) => problems.push(`${label}: uncaught: ${err.message}`));
  page.on('requestfailed', (req) => problems.push(`${label}: request failed: ${req.url()}`));
  page.on('response', (res) => {
    if (res.status() >= 400) problems.push(`${label}: HTTP ${res.status()} for ${res.url()}`);
  });
}

// Reads a value from the page without lending it a user gesture (page.evaluate would, and a
// gesture lets the page start its sound before any touch).
const sessions = new WeakMap();
async function pageValue(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const result = await sessions.get(page).send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  if (result.exceptionDetails) fail(`the page could not evaluate ${expression}: ${result.exceptionDetails.text}`);
  return result.result.value;
}

async function facts(page) {
  const line = await pageValue(page, "window.Module && Module.calledRun ? Module.UTF8ToString(Module._zv_facts()) : ''");
  const out = { line };
  for (const word of line.split(' ')) {
    const eq = word.indexOf('=');
    if (eq > 0) out[word.slice(0, eq)] = word.slice(eq + 1);
  }
  return out;
}

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < end) {
    last = await facts(page);
    if (test(last)) return last;
    await sleep(100);
  }
  fail(`timed out waiting for ${what}; last facts: ${last.line || '(none)'}`);
}

async function toPage(page, x, y) {
  const text = await page.evaluate((x, y) => Module.UTF8ToString(Module._zv_design_to_page(x, y)), x, y);
  const [px, py] = text.split(' ').map(Number);
  return { x: px, y: py };
}

async function tap(page, x, y, settle = 600) {
  const p = await toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  await sleep(settle);
}

// Taps and waits until the running scene is `scene` and its transition has settled.
async function tapTo(page, x, y, scene) {
  await tap(page, x, y, 0);
  await waitFor(page, `the ${scene} after a tap at ${x},${y}`, (f) => f.scene === scene, 30);
  await sleep(700);
}

// One finger from (x1, y1) to (x2, y2) in design points, over `ms`.
async function drag(page, x1, y1, x2, y2, ms) {
  const steps = Math.max(4, Math.round(ms / 50));
  const a = await toPage(page, x1, y1), b = await toPage(page, x2, y2);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await sleep(ms / steps);
  }
  await page.touchscreen.touchEnd();
}

let shotCount = 0;
async function shot(page, name) {
  shotCount++;
  const file = path.join(shotsDir, `${String(shotCount).padStart(2, '0')}_${name}.png`);
  const buffer = Buffer.from(await page.screenshot({ path: file }));
  console.log(`web test: screen ${file}`);
  return decodePng(buffer);
}

// Mean colour and spread of a page rectangle of a screenshot.
function regionStats(img, x0, y0, w, h) {
  let n = 0;
  const sum = [0, 0, 0], sq = [0, 0, 0];
  for (let y = Math.max(0, Math.round(y0)); y < Math.min(img.height, Math.round(y0 + h)); y++) {
    for (let x = Math.max(0, Math.round(x0)); x < Math.min(img.width, Math.round(x0 + w)); x++) {
      const i = (y * img.width + x) * 4;
      for (let c = 0; c < 3; c++) {
        sum[c] += img.rgba[i + c];
        sq[c] += img.rgba[i + c] * img.rgba[i + c];
      }
      n++;
    }
  }
  const mean = sum.map((s) => s / Math.max(1, n));
  const spread = Math.sqrt(sq.reduce((acc, s, c) => acc + s / Math.max(1, n) - mean[c] * mean[c], 0) / 3);
  return { mean, spread, n };
}

// How far (0-255, mean over its opaque pixels) the screenshot is from a picture drawn at
// page rectangle (x0, y0, w, h).
function pictureDistance(img, picture, x0, y0, w, h) {
  let total = 0, n = 0;
  for (let py = 0; py < picture.height; py++) {
    for (let px = 0; px < picture.width; px++) {
      const pi = (py * picture.width + px) * 4;
      if (picture.rgba[pi + 3] < 250) continue;
      const sx = Math.round(x0 + ((px + 0.5) * w) / picture.width - 0.5);
      const sy = Math.round(y0 + ((py + 0.5) * h) / picture.height - 0.5);
      if (sx < 0 || sy < 0 || sx >= img.width || sy >= img.height) continue;
      const si = (sy * img.width + sx) * 4;
      for (let c = 0; c < 3; c++) total += Math.abs(img.rgba[si + c] - picture.rgba[pi + c]);
      n += 3;
    }
  }
  return n ? total / n : 255;
}

// Mean absolute difference (0-255) of two screenshots of the same size.
function pictureChange(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let total = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    for (let c = 0; c < 3; c++) total += Math.abs(a.rgba[i + c] - b.rgba[i + c]);
  }
  return total / ((a.rgba.length / 4) * 3);
}

async function openGame(browser, label) {
  const page = await browser.newPage();
  watch(page, label);
  await page.setViewport(PORTRAIT);
  return page;
}

// The frame timings of a hard mission played from its start, weaving through its fire.
async function measureBusyBattle(browser, url) {
  const page = await openGame(browser, 'measure');
  await page.goto(`${url}?difficulty=hard&mission=3&seed=5`, { waitUntil: 'load' });
  await waitFor(page, 'the hard battle', (x) => x.battle === 'running', 90);
  const route = [[320, 170], [480, 260], [160, 300], [440, 200], [200, 180]];
  let f = {};
  const peak = { work: 0, interval: 0 };
  for (let leg = 0; leg < 25; leg++) {
    const [x1, y1] = route[leg % route.length], [x2, y2] = route[(leg + 1) % route.length];
    await drag(page, x1, y1, x2, y2, 1200);
    f = await facts(page);
    peak.work = Math.max(peak.work, Number(f.work_ms));
    peak.interval = Math.max(peak.interval, Number(f.frame_ms));
    if (f.battle !== 'running') break;
  }
  await shot(page, 'measured_battle');
  console.log(`web measure: ${f.line}`);
  console.log(`web measure: highest 2-second averages: frame interval ${peak.interval.toFixed(2)} ms, engine work ${peak.work.toFixed(2)} ms`);
  await page.close();
}

async function main() {
  const server = await serve(distDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvanth-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--disable-default-apps', '--disable-extensions', '--mute-audio', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: profile, protocolTimeout: 120000 });
  const started = Date.now();
  try {
    const buttonH = pngSize(path.join(assetDir, 'Images/buttons/newGameButton.png')).h;
    let page = await openGame(browser, 'first load');
    await page.goto(server.url, { waitUntil: 'load' });
    let f = await waitFor(page, 'the main menu', (x) => x.scene === 'MainMenuScene', 90);
    console.log(`web test: main menu after ${((Date.now() - started) / 1000).toFixed(1)} s: ${f.line}`);
    if (await page.$eval('#loading', (e) => getComputedStyle(e).display !== 'none')) fail('the loading bar stayed on the page');
    const filled = await page.$eval('#fill', (e) => parseFloat(e.style.width) || 0);
    if (!(filled > 0)) fail('the loading bar never moved while the assets downloaded');
    await sleep(500);
    await shot(page, 'main_menu');

    // The sound device is open but waits, as browsers require, for the first touch.
    const audioState = () => pageValue(page, "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
    const soundBefore = await audioState();
    if (soundBefore !== 'suspended') fail(`the sound device is ${soundBefore} before any touch, not waiting for one`);
    await tapTo(page, 320, columnY(4, 0, buttonH, 480), 'NewGameScene');   // NEW GAME
    const soundAfter = await audioState();
    console.log(`web test: sound ${soundBefore} before the first touch, ${soundAfter} after it`);
    if (soundAfter !== 'running') fail(`the first touch did not start the sound (${soundAfter})`);
    await tapTo(page, 320, columnY(5, 0, buttonH, 480), 'MissionScene');   // easy
    await tap(page, 320, columnY(6, 0, buttonH, 520), 300);                // mission 1
    f = await waitFor(page, 'the battle', (x) => x.battle === 'running' && x.scene === 'GameScene', 30);
    await sleep(1500);

    // Weave low over the floor until something has been shot down.
    const route = [[320, 170], [480, 220], [200, 260], [440, 180], [160, 200], [320, 240]];
    let score = 0;
    for (let leg = 0; leg < 24 && score <= 0; leg++) {
      const [x1, y1] = route[leg % route.length], [x2, y2] = route[(leg + 1) % route.length];
      await drag(page, x1, y1, x2, y2, 1200);
      f = await facts(page);
      score = Number(f.score || 0);
      if (f.battle !== 'running') fail(`the battle ended early: ${f.line}`);
    }
    if (!(score > 0)) fail(`the score did not rise: ${f.line}`);
    console.log(`web test: busy battle: ${f.line}`);
    fs.writeFileSync(path.join(shotsDir, 'battle-facts.txt'), f.line + '\n');

    const battle = await shot(page, 'battle');
    const whole = regionStats(battle, 0, 0, battle.width, battle.height);
    if (whole.spread < 8) fail(`the battle looks blank (colour spread ${whole.spread.toFixed(1)})`);
    // The HUD's pause button at the top left, drawn at its own size scaled to the page.
    const pause = decodePng(fs.readFileSync(path.join(assetDir, 'Images/buttons/pause.png')));
    const corner = await toPage(page, 0, 960), far = await toPage(page, pause.width, 960 - pause.height);
    const distance = pictureDistance(battle, pause, corner.x, corner.y, far.x - corner.x, far.y - corner.y);
    const control = pictureDistance(battle, pause, battle.width / 2, battle.height / 2, far.x - corner.x, far.y - corner.y);
    console.log(`web test: pause button distance ${distance.toFixed(1)} (elsewhere ${control.toFixed(1)})`);
    if (!(distance < 40 && distance < control / 2)) fail('the HUD (pause button) is not drawn at the top left');

    // Two fingers: one keeps steering while the other taps the bomb button (bottom left).
    const bombsBefore = Number((await facts(page)).bombs);
    const bomb = decodePng(fs.readFileSync(path.join(assetDir, 'Images/buttons/bomb.png')));
    const steerFrom = await toPage(page, 320, 200), steerTo = await toPage(page, 420, 240);
    const bombAt = await toPage(page, bomb.width / 2, 100 + bomb.height / 2);
    const steering = await page.touchscreen.touchStart(steerFrom.x, steerFrom.y);
    await steering.move((steerFrom.x + steerTo.x) / 2, (steerFrom.y + steerTo.y) / 2);
    await sleep(200);
    const bombing = await page.touchscreen.touchStart(bombAt.x, bombAt.y);
    await sleep(100);
    await bombing.end();
    await steering.move(steerTo.x, steerTo.y);
    await sleep(300);
    await steering.end();
    f = await waitFor(page, 'the bomb tapped by a second finger', (x) => Number(x.bombs) === bombsBefore - 1, 5);
    if (f.battle !== 'running') fail(`the battle did not go on after the two-finger bomb: ${f.line}`);
    console.log(`web test: a second finger dropped a bomb while the first steered (bombs ${bombsBefore} -> ${f.bombs})`);

    // A hidden tab stops the frames; shown again, the battle waits behind the pause overlay.
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const persistedBefore = await page.evaluate(() => Module.zvPersisted);
    await setHidden(true);
    const hiddenAt = Number((await facts(page)).frames);
    await sleep(800);
    const hiddenLater = Number((await facts(page)).frames);
    if (hiddenLater !== hiddenAt) fail(`frames ran while the tab was hidden (${hiddenAt} -> ${hiddenLater})`);
    await setHidden(false);
    await waitFor(page, 'frames after the tab came back', (x) => Number(x.frames) > hiddenLater + 10, 10);
    await page.waitForFunction((n) => Module.zvPersisted > n, { timeout: 10000 }, persistedBefore);
    await sleep(500);
    const pausedPicture = await shot(page, 'paused_after_hidden');

    // The browser takes the WebGL context away and gives it back: the frames wait, then the
    // same paused battle is drawn again from remade textures.
    await page.evaluate(() => {
      window.zvLoseContext = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      window.zvLoseContext.loseContext();
    });
    const lostAt = Number((await waitFor(page, 'the context lost', (x) => x.context === 'lost', 10)).frames);
    await sleep(500);
    if (Number((await facts(page)).frames) !== lostAt) fail('frames ran without a context');
    await page.evaluate(() => window.zvLoseContext.restoreContext());
    f = await waitFor(page, 'the context back and frames again',
      (x) => x.context === 'ok' && x.reloads === '1' && Number(x.frames) > lostAt + 10, 20);
    if (f.reload_failures !== '0') fail(`pictures were lost with the context: ${f.line}`);
    await sleep(500);
    const reloadedPicture = await shot(page, 'paused_after_context_loss');
    const change = pictureChange(pausedPicture, reloadedPicture);
    console.log(`web test: context lost and back: ${change.toFixed(1)} mean change of the paused battle`);
    if (!(change < 6)) fail(`the paused battle looks different after the context came back (${change.toFixed(1)})`);

    // Settings from the pause overlay: drag the music slider down, back saves.
    const panel = pngSize(path.join(assetDir, 'Images/buttons/settingsBg.png'));
    const track = pngSize(path.join(assetDir, 'Images/sliderTrack.png'));
    await tapTo(page, 320, columnY(4, 2, buttonH, 480), 'SettingScene');  // settings
    await shot(page, 'settings');
    // The panel sits above the rows of switches (in a browser only the calm screen's, 62 points
    // high) and moves up by half of them; the sliders are placed in the panel's own points.
    const switchRows = 1, rowH = 62;
    const panelBottom = 480 + (switchRows * rowH) / 2 - panel.h / 2, panelLeft = 320 - panel.w / 2;
    const knobX = panelLeft + 370 + track.w / 2, musicY = panelBottom + 190;
    const lowX = panelLeft + 370 - track.w / 2 + track.w * 0.3, highX = panelLeft + 370 - track.w / 2 + track.w * 0.9;
    const backY = panelBottom - 45 - (switchRows - 1) * rowH - 95;
    await drag(page, knobX, musicY, lowX, musicY, 800);
    const persistedSettings = await page.evaluate(() => Module.zvPersisted);
    await tapTo(page, 320, backY, 'GameScene');                            // back
    const stored = await page.evaluate(() => Module.ccall('zv_setting', 'string', ['string'], ['musicVolume']));
    if (!(Number(stored) < 0.6)) fail(`the lowered music volume was not stored (musicVolume=${stored})`);
    await page.waitForFunction((n) => Module.zvPersisted > n, { timeout: 10000 }, persistedSettings);
    console.log(`web test: music volume stored as ${stored}`);

    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the main menu after the reload', (x) => x.scene === 'MainMenuScene', 90);
    const kept = await page.evaluate(() => Module.ccall('zv_setting', 'string', ['string'], ['musicVolume']));
    if (kept !== stored) fail(`the reload lost the settings (musicVolume ${stored} -> ${kept || 'unset'})`);
    await sleep(300);
    await shot(page, 'main_menu_after_reload');

    // A tab closed in the middle of a save keeps a complete store: the old one or the new one.
    const no = pngSize(path.join(assetDir, 'Images/buttons/noButton.png'));
    const yes = pngSize(path.join(assetDir, 'Images/buttons/yesButton.png'));
    await tap(page, 320 - (no.w + 5 + yes.w) / 2 + no.w / 2, 420, 800);   // no, not the saved mission
    await tapTo(page, 580, 60, 'SettingScene');                           // the gear: settings
    await drag(page, lowX, musicY, highX, musicY, 600);
    const back = await toPage(page, 320, backY);
    await page.touchscreen.tap(back.x, back.y);
    await page.close();
    page = await openGame(browser, 'after a close mid-save');
    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, 'the main menu after the close', (x) => x.scene === 'MainMenuScene', 90);
    const after = await page.evaluate(() => Module.ccall('zv_setting', 'string', ['string'], ['musicVolume']));
    const files = await page.evaluate(() => Module.FS.readdir('/data/zorvanth'));
    console.log(`web test: after a close mid-save: musicVolume=${after}, files ${files.join(' ')}`);
    if (!(after === stored || Number(after) > 0.7)) fail(`the close mid-save left musicVolume=${after || 'unset'}`);
    if (files.some((n) => /\.bad|\.tmp/.test(n))) fail(`the close mid-save left ${files.join(' ')}`);

    // Held sideways: the upright picture between two bars.
    await page.setViewport(LANDSCAPE);
    f = await waitFor(page, 'the upright canvas in landscape', (x) => x.canvas === '267x400', 10);
    await sleep(300);
    const side = await shot(page, 'landscape');
    const bar = regionStats(side, 0, 0, 150, side.height);
    const middle = regionStats(side, 200, 0, 200, side.height);
    if (Math.max(...bar.mean) > 3 || middle.spread < 8) fail('landscape does not show the upright picture between bars');
    await page.close();

    // A browser without WebGL gets a message, not a blank page.
    const bare = await browser.newPage();
    watch(bare, 'no WebGL');
    await bare.setViewport(PORTRAIT);
    await bare.evaluateOnNewDocument(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/i.test(String(kind)) ? null : original.call(this, kind, ...rest);
      };
    });
    await bare.goto(server.url, { waitUntil: 'load' });
    const text = await bare.$eval('#message', (e) => (getComputedStyle(e).display === 'none' ? '' : e.textContent));
    if (!/WebGL/.test(text)) fail('no message is shown when WebGL is missing');
    await shot(bare, 'no_webgl');
    await bare.close();

    // A desktop browser, with page options that make no sense: the main menu, and the mouse taps.
    const desk = await browser.newPage();
    watch(desk, 'desktop browser');
    await desk.setViewport({ width: 400, height: 600, deviceScaleFactor: 1 });
    await desk.goto(`${server.url}?difficulty=nope&mission=x&seed=`, { waitUntil: 'load' });
    await waitFor(desk, 'the main menu despite bad options', (x) => x.scene === 'MainMenuScene', 90);
    await sleep(500);
    // The mission saved above is offered first: no.
    const noButton = await toPage(desk, 320 - (no.w + 5 + yes.w) / 2 + no.w / 2, 420);
    await desk.mouse.click(noButton.x, noButton.y, { delay: 80 });
    await sleep(800);
    // With a saved mission the menu has five items, CONTINUE first.
    const newGame = await toPage(desk, 320, columnY(5, 1, buttonH, 480));
    await desk.mouse.click(newGame.x, newGame.y, { delay: 80 });
    await waitFor(desk, 'NEW GAME clicked with the mouse', (x) => x.scene === 'NewGameScene', 30);
    await desk.close();

    // A store spoilt in the browser's storage: the game starts from the defaults and keeps the
    // spoilt file aside, in storage too.
    page = await openGame(browser, 'spoilt store');
    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, 'the main menu before spoiling the store', (x) => x.scene === 'MainMenuScene', 90);
    await page.evaluate(() => new Promise((resolve, reject) => {
      Module.FS.writeFile('/data/zorvanth/settings.txt', 'zorvanth-settings 1\nmusicVolume\tf\t0.3\n');
      Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
      // The save on closing must not mend it.
      Module.zvPersist = () => {};
    }));
    await page.close();
    page = await openGame(browser, 'after the spoilt store');
    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, 'the main menu over a spoilt store', (x) => x.scene === 'MainMenuScene', 90);
    const spoilt = await page.evaluate(() => ({
      volume: Module.ccall('zv_setting', 'string', ['string'], ['musicVolume']),
      files: Module.FS.readdir('/data/zorvanth'),
    }));
    console.log(`web test: over a spoilt store: musicVolume=${spoilt.volume || 'unset'}, files ${spoilt.files.join(' ')}`);
    if (spoilt.volume !== '') fail(`a spoilt store was read (musicVolume=${spoilt.volume})`);
    if (!spoilt.files.includes('settings.txt.bad')) fail(`the spoilt store was not kept aside: ${spoilt.files.join(' ')}`);
    await page.close();
    if (process.argv.includes('--measure')) await measureBusyBattle(browser, server.url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);
  console.log(`web test: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

main().catch((err) => {
  console.error(`web test: FAILED: ${err.message}`);
  if (process.env.ZV_WEB_TEST_STACK) console.error(err.stack);
  for (const p of problems) console.error(`  ${p}`);
  process.exit(1);
});
