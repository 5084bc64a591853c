// The browser build in headless chromium, as a player on a phone would use it: the page loads
// without errors, the menu draws, the first-run choice and the garage answer taps, every mode is
// played by touch (modes.mjs), the wheel, tilt, a gamepad, the keys and the mouse steer
// (controls.mjs), the profile survives a reload and a killed tab, and a browser without WebGL2
// gets a message. Prints the frame rate per mode; exits non-zero if any check failed.
//   node run.mjs URL OUT_DIR
import fs from 'fs';
import { openBrowser, openGame } from './browser.mjs';
import { check, failed, profileFile, scene, section, shotsOnFailure, tap, until, where } from './driver.mjs';
import { dragTheWheel, padKeysAndMouse, permissionAsked, permissionStub, tilt } from './controls.mjs';
import { playModes } from './modes.mjs';

const [url, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const profile = fs.mkdtempSync(out + '/profile-');
const log = [];

const browser = await openBrowser(profile);
let page = await openGame(browser, url, log);
shotsOnFailure(page, out);
section('menu');
await until('the menu is running', () => scene(page), 60);
await until('the first-run choice is on screen', async () => !(await where(page, 'Canvas/FirstTime/Touch')).error, 30);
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
const moneyAfter = Number(await until('the purchase is saved', async () => {
  const m = Number(await profileFile(page, 'money'));
  return m !== moneyBefore ? m : null;
}, 10));
check(moneyAfter < moneyBefore, `the garage bought a car by touch (money ${moneyBefore} -> ${moneyAfter})`);
await page.screenshot({ path: out + '/garage.png' });

const rates = await playModes(page, out);
await dragTheWheel(page);
// This browser has no permission prompt for the sensors: nothing is asked, tilt still works.
await permissionAsked(page, false);
await tilt(page, 'orientation');
await padKeysAndMouse(page);

// The profile survives a reload.
section('profile');
const moneyNow = Number(await profileFile(page, 'money'));
await page.evaluate(() => new Promise((done) => Module.dustrunFlush(done)));
// Reloaded as a browser that asks before giving the page its sensors.
await page.evaluateOnNewDocument(permissionStub);
await page.reload({ waitUntil: 'load' });
await until('the game runs again after a reload', () => scene(page), 60);
check(Number(await profileFile(page, 'money')) === moneyNow && (await profileFile(page, 'conmode')) === '"Tilt"',
      `the money and the controls survive a reload (${moneyNow})`);
await tilt(page, 'motion');
await permissionAsked(page, true);
section('killed tab');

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
shotsOnFailure(page, out);
await until('the game runs after the tab was killed', () => scene(page), 60);
const back = await snapshot(page);
// Every key (a file of the folder; the replays have a folder of their own) reads as a value.
const whole = await page.evaluate(() => FS.readdir('/profile')
  .filter((f) => !f.startsWith('.') && FS.isFile(FS.stat('/profile/' + f).mode))
  .every((f) => { try { JSON.parse(new TextDecoder().decode(FS.readFile('/profile/' + f))); return true; }
                  catch (e) { return false; } }));
check(after !== before, 'the Low preset changed the settings');
check(whole && (back === before || back === after),
      `a killed tab leaves a whole profile (${back === after ? 'with' : 'without'} the last change)`);
await again.close();

const errors = log.filter((l) => l.startsWith('error') || l.startsWith('pageerror'));
check(errors.length === 0, 'no errors on the console' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));

// A browser without WebGL2.
section('no WebGL2');
const bare = await openBrowser(fs.mkdtempSync(out + '/profile-'), ['--disable-webgl', '--disable-3d-apis']);
const log2 = [];
const page2 = await openGame(bare, url, log2);
const message = await until('the page gives a message', () =>
  page2.evaluate(() => document.getElementById('message').textContent), 10) || '';
check(/WebGL2/.test(message), 'without WebGL2 the page says so: ' + message);
await bare.close();
fs.writeFileSync(out + '/console.txt', log.join('\n') + '\n');
for (const [mode, fps] of Object.entries(rates))
  console.log(`frame rate on SwiftShader, ${mode}: ${fps ? fps.toFixed(1) : '-'} fps`);
console.log(`${failed() ? 'FAILED' : 'passed'}: ${failed()} checks failed`);
process.exit(failed() ? 1 : 0);
