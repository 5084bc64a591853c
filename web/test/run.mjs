// The browser build in headless chromium, as a player on a phone would use it: the page loads
// without errors, the menu draws, the first-run choice and the garage answer taps, a race starts
// and the held throttle button moves the car, the profile survives a reload, and a browser
// without WebGL2 gets a message. Prints the frame rate; exits non-zero on the first failure.
//   node run.mjs URL OUT_DIR
import fs from 'fs';
import { openBrowser, openGame } from './browser.mjs';

const [url, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const profile = fs.mkdtempSync(out + '/profile-');
const log = [];
let failed = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failed++;
}
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

async function until(page, what, test, seconds) {
  for (let t = 0; t < seconds * 4; ++t) {
    if (await page.evaluate(test).catch(() => false)) return true;
    await sleep(0.25);
  }
  check(false, what + ' (timed out)');
  return false;
}
const read = (page, path) => page.evaluate((p) =>
  JSON.parse(Module.ccall('dustrun_read', 'string', ['string'], [p])), path);
const scene = (page) => page.evaluate(() => JSON.parse(Module.ccall('dustrun_scene', 'string', [], [])));
async function where(page, path) {
  return page.evaluate((p) => {
    const c = Module.canvas;
    const r = JSON.parse(Module.ccall('dustrun_rect', 'string', ['string', 'number', 'number'],
                                      [p, c.width, c.height]));
    if (r.error) return r;
    const k = c.clientWidth / c.width;
    return { x: (r.x + r.width / 2) * k, y: (r.y + r.height / 2) * k };
  }, path);
}
async function tap(page, path) {
  const at = await where(page, path);
  if (at.error) { check(false, `tap ${path}: ${at.error}`); return; }
  await page.touchscreen.tap(at.x, at.y);
  await sleep(0.5);
}
const profileFile = (page, key) => page.evaluate((k) => {
  try { return new TextDecoder().decode(FS.readFile('/profile/' + k)); } catch (e) { return null; }
}, key);

const browser = await openBrowser(profile);
let page = await openGame(browser, url, log);
await until(page, 'the menu is running', () => typeof Module !== 'undefined' && Module.calledRun &&
            JSON.parse(Module.ccall('dustrun_scene', 'string', [], [])) !== null, 60);
await sleep(3);
await page.screenshot({ path: out + '/menu.png' });
// Counted on the screenshot: a WebGL canvas cannot be read back once its frame is shown.
const shot = fs.readFileSync(out + '/menu.png').toString('base64');
const pixels = await page.evaluate((png) => new Promise((done) => {
  const img = new Image();
  img.onload = () => {
    const c = document.createElement('canvas');
    c.width = 64; c.height = 36;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, 64, 36);
    const d = g.getImageData(0, 0, 64, 36).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
    done(colours.size);
  };
  img.src = 'data:image/png;base64,' + png;
}), shot);
check(pixels > 40, `the menu draws (${pixels} colours in a 64x36 reduction)`);

// The first-run choice, by touch.
await tap(page, 'Canvas/FirstTime/Touch');
check((await profileFile(page, 'conmode')) === '"Touch"', 'the first-run choice saved the touch controls');

// The daily reward, then the garage, where a new player buys a first car.
await tap(page, 'Canvas/DailyReward/Ok');
const moneyBefore = Number(await profileFile(page, 'money'));
await tap(page, 'Canvas/Garage/Panel/BuyOffer/Buy');
await sleep(1);
const moneyAfter = Number(await profileFile(page, 'money'));
check(moneyAfter < moneyBefore, `the garage bought a car by touch (money ${moneyBefore} -> ${moneyAfter})`);
await page.screenshot({ path: out + '/garage.png' });

// A race, driven by the throttle button.
await tap(page, 'Canvas/Garage/RaceButton');
await tap(page, 'Canvas/RaceSelect/Race');
await tap(page, 'Canvas/RaceSet/RaceInfo/Start');
// The house network's interstitial comes first: its close button, top right, once it may close.
async function closeAd() {
  const k = await page.evaluate(() => Math.min(innerWidth / 1280, innerHeight / 720));
  const w = await page.evaluate(() => innerWidth);
  await page.touchscreen.tap(w - 60 * k, 60 * k);
}
let loaded = false;
for (let t = 0; t < 40 && !loaded; ++t) {
  await sleep(0.5);
  loaded = (await scene(page)).index !== 0;
  if (!loaded && t % 2 === 1) await closeAd();
}
check(loaded, 'the race loads');
if (loaded) {
  // The driving buttons come once the count-down is over.
  let at = { error: 'not yet' };
  for (let t = 0; t < 60 && at.error; ++t) {
    await sleep(0.5);
    at = await where(page, 'Canvas/Throttle');
  }
  await page.screenshot({ path: out + '/race-start.png' });
  if (at.error) check(false, 'the throttle button is on screen: ' + at.error);
  else {
    await page.touchscreen.touchStart(at.x, at.y);
    await sleep(5);
    const speed = await read(page, 'PlayerCar:Rigidbody.speed');
    await page.touchscreen.touchEnd();
    check(typeof speed === 'number' && speed > 3, `the held throttle moves the car (${JSON.stringify(speed)} m/s)`);
    await page.screenshot({ path: out + '/race.png' });
  }
  const fps = await page.evaluate(() => new Promise((done) => {
    let n = 0; const t0 = performance.now();
    (function f() { if (++n < 30) requestAnimationFrame(f); else done(29000 / (performance.now() - t0)); })();
  }));
  console.log(`frame rate in the race on SwiftShader: ${fps.toFixed(1)} fps`);
}

// The profile survives a reload.
await page.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
await page.reload({ waitUntil: 'load' });
await until(page, 'the game runs again after a reload', () => typeof Module !== 'undefined' &&
            Module.calledRun, 60);
await sleep(2);
check(Number(await profileFile(page, 'money')) === moneyAfter && (await profileFile(page, 'conmode')) === '"Touch"',
      'the money and the controls survive a reload');

// A tab killed straight after a save: the profile that comes back is whole (every key reads),
// with the settings either all before or all after the change.
const keys = ['fog', 'treedis', 'obden', 'terref', 'reflection', 'hidebuilding', 'hideprops'];
const snapshot = (p) => p.evaluate((ks) => ks.map((k) => {
  try { return new TextDecoder().decode(FS.readFile('/profile/' + k)); } catch (e) { return null; }
}).join('|'), keys);
const before = await snapshot(page);
await tap(page, 'Canvas/SettingsButton');
await tap(page, 'Canvas/Settings/Low');
const after = await snapshot(page);
browser.process().kill('SIGKILL');
const again = await openBrowser(profile);
page = await openGame(again, url, log);
await until(page, 'the game runs after the tab was killed', () => typeof Module !== 'undefined' &&
            Module.calledRun, 60);
await sleep(2);
const back = await snapshot(page);
const whole = await page.evaluate(() => FS.readdir('/profile').filter((f) => !f.startsWith('.'))
  .every((f) => { try { JSON.parse(new TextDecoder().decode(FS.readFile('/profile/' + f))); return true; }
                  catch (e) { return false; } }));
check(after !== before, 'the Low preset changed the settings');
check(whole && (back === before || back === after),
      `a killed tab leaves a whole profile (${back === after ? 'with' : 'without'} the last change)`);
await again.close();

const errors = log.filter((l) => l.startsWith('error') || l.startsWith('pageerror'));
check(errors.length === 0, 'no errors on the console' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));

// A browser without WebGL2.
const bare = await openBrowser(fs.mkdtempSync(out + '/profile-'), ['--disable-webgl', '--disable-3d-apis']);
const log2 = [];
const page2 = await openGame(bare, url, log2);
await sleep(1);
const message = await page2.evaluate(() => document.getElementById('message').textContent);
check(/WebGL2/.test(message), 'without WebGL2 the page says so: ' + message);
await bare.close();
fs.writeFileSync(out + '/console.txt', log.join('\n') + '\n');
process.exit(failed ? 1 : 0);
