// The other ways to steer, as a browser delivers them: the on-screen wheel dragged by a finger,
// tilt from the page's device-motion and device-orientation events (chosen by touch in the
// settings), a gamepad announced by the page's gamepadconnected event and read through
// navigator.getGamepads, and the keyboard and the mouse.
import {
  check, choose, driveWatch, pose, press, reach, read, section, sleep, tap, until, where,
} from './driver.mjs';
import { MODES, startMode, toRaceSelection } from './modes.mjs';

const steering = (page) => read(page, 'PlayerCar:CarUserControl.turnangle').then((t) => t[1]);
const mode = (name) => MODES.find((m) => m.name === name);

// The control method, by touch in the menu's settings.
export async function chooseControls(page, method) {
  if (!(await toRaceSelection(page)) || !(await tap(page, 'Canvas/SettingsButton'))) return false;
  const ok = await choose(page, 'Canvas/Settings/input', method);
  await tap(page, 'Canvas/Settings/Close');
  return check(ok, `the ${method} controls are chosen by touch in the settings`);
}

async function leaveLevel(page) {
  if (await tap(page, 'LevelCanvas/Pause')) await tap(page, 'WinCanvas/Panel/Exit');
  return toRaceSelection(page);
}

// One finger on the throttle, another turning the wheel a quarter turn clockwise: the wheel
// follows the finger, the car steers right, and the wheel springs back once let go.
export async function dragTheWheel(page) {
  section('steering wheel');
  if (!(await chooseControls(page, 'Steering')) || !(await startMode(page, mode('freeroam')))) return;
  const w = await where(page, 'Canvas/SteeringWheel');
  if (!check(!w.error, 'the wheel is on screen with the Steering controls' + (w.error ? ': ' + w.error : ''))) return;
  const start = await pose(page);
  const gas = await press(page, 'Canvas/Throttle');
  const r = w.width * 0.35;
  const finger = await page.touchscreen.touchStart(w.x, w.y - r);
  for (let i = 1; i <= 8; ++i) {
    const a = (i / 8) * (Math.PI / 2);
    await finger.move(w.x + r * Math.sin(a), w.y - r * Math.cos(a));
  }
  const held = await until('the wheel turns with the finger and the car steers right', async () => {
    const angle = await read(page, 'Canvas/SteeringWheel:SteeringWheel.angle');
    const s = await steering(page);
    return angle > 45 && s > 1 ? { angle: Math.round(angle), steer: +s.toFixed(1) } : null;
  }, 10);
  const drive = await driveWatch(page, start);
  await finger.end();
  if (gas) await gas.end();
  check(held && drive.ok, `a finger turns the wheel while another holds the throttle (${JSON.stringify(held)}, ${drive.text})`);
  check(await until('the wheel springs back', async () =>
    Math.abs(await read(page, 'Canvas/SteeringWheel:SteeringWheel.angle')) < 1, 10), 'the wheel let go springs back');
  await leaveLevel(page);
}

// The phone held at an angle, as its sensors report it: gravity's push along the device's axes
// (device motion) or the device's angles (device orientation), about 60 times a second.
function tiltBy(page, kind, right) {
  return page.evaluate((kind, right) => {
    clearInterval(window.testTilt);
    const g = 9.80665, a = Math.asin(right);
    const send = kind === 'motion'
      ? () => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: -g * Math.sin(a), y: 0, z: g * Math.cos(a) }, interval: 16 }))
      : () => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', {
        alpha: 90, beta: 0, gamma: a * 180 / Math.PI }));
    send();
    window.testTilt = setInterval(send, 16);
  }, kind, right);
}
const stopTilt = (page) => page.evaluate(() => clearInterval(window.testTilt));

// Tilt: the steering follows the device's lean both ways and centres when it is held level.
export async function tilt(page, kind) {
  section(`tilt by device ${kind}`);
  if (!(await chooseControls(page, 'Tilt')) || !(await startMode(page, mode('freeroam')))) return;
  const seen = {};
  for (const [name, right] of [['right', 0.5], ['left', -0.5], ['level', 0]]) {
    await tiltBy(page, kind, right);
    seen[name] = await until(`the steering follows a lean ${name}`, async () => {
      const s = await steering(page);
      return (right > 0 ? s > 5 : right < 0 ? s < -5 : Math.abs(s) < 0.5) ? { steer: +s.toFixed(1) } : null;
    }, 10);
  }
  await stopTilt(page);
  check(seen.right && seen.left && seen.level,
        `the steering follows the device's ${kind} (${JSON.stringify(seen)})`);
  await leaveLevel(page);
}

// The permission prompt some browsers put before the sensors: asked on the first touch, and
// a game that goes on whatever the answer. `asked` is what the page's stub counted.
export async function permissionAsked(page, expected) {
  const asked = await page.evaluate(() => window.testPermissionAsked || 0);
  check(expected ? asked > 0 : asked === 0,
        `the motion permission is ${expected ? 'asked on the first touch' : 'not asked where the browser has no prompt'} (${asked})`);
}
// Installed before the page loads: requestPermission on both sensor events, as iOS has them.
export const permissionStub = () => {
  window.testPermissionAsked = 0;
  for (const E of [window.DeviceMotionEvent, window.DeviceOrientationEvent])
    if (E) E.requestPermission = () => { window.testPermissionAsked++; return Promise.resolve('granted'); };
};

// A pad as the page sees one: navigator.getGamepads() lists it once gamepadconnected came.
const plugPad = (page) => page.evaluate(() => {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                axes: [0, 0, 0, 0], timestamp: performance.now(),
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.testPad = pad;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [pad], configurable: true });
  const e = new Event('gamepadconnected');
  e.gamepad = pad;
  window.dispatchEvent(e);
  // A real stick at rest jitters a little; the game's pad library takes an axis's first report
  // as its centre, so the jitter comes before the first push.
  setTimeout(() => { pad.axes = [0.004, -0.004, 0, 0]; pad.timestamp = performance.now(); }, 200);
});
const padSet = (page, change) => page.evaluate((c) => {
  const pad = window.testPad;
  for (const [i, v] of Object.entries(c.buttons || {})) pad.buttons[i] = { pressed: v > 0, touched: v > 0, value: v };
  for (const [i, v] of Object.entries(c.axes || {})) pad.axes[i] = v;
  pad.timestamp = performance.now();
}, change);
const A = 0, B = 1, RT = 7;
async function padTap(page, button) {
  await padSet(page, { buttons: { [button]: 1 } });
  await sleep(0.3);
  await padSet(page, { buttons: { [button]: 0 } });
  await sleep(0.3);
}

// The menu answers a pad plugged in mid-session, and the pad drives the drift map's car;
// then the keyboard drives it and the mouse takes it back to the menu.
export async function padKeysAndMouse(page) {
  section('gamepad');
  if (!(await toRaceSelection(page))) return;
  await plugPad(page);
  const panel = 'Canvas/RaceSet:SceneObject.activeInHierarchy';
  // The pad's first press only shows where the focus is; the next one presses.
  const opened = await until('pad A opens the focused race', async () => {
    if ((await read(page, panel)) === true) return true;
    await padTap(page, A);
    return false;
  }, 10);
  await padTap(page, B);
  const closed = opened && await until('pad B goes back', async () => (await read(page, panel)) === false, 10);
  check(opened && closed, 'the menu answers the pad (A opens the race set-up, B goes back)');

  if (!check(await startMode(page, mode('drift')), 'the drift map starts by taps')) return;
  let start = await pose(page);
  await padSet(page, { buttons: { [RT]: 1 }, axes: { 0: 0.8 } });
  const padHeld = await until('the pad\'s trigger and stick drive', async () => {
    const v = await read(page, 'PlayerCar:CarUserControl.v');
    const s = await steering(page);
    return v > 0 && s > 1 ? { v, steer: +s.toFixed(1) } : null;
  }, 10);
  let drive = await driveWatch(page, start);
  await padSet(page, { buttons: { [RT]: 0 }, axes: { 0: 0 } });
  check(padHeld && drive.ok, `the pad drives the car (${JSON.stringify(padHeld)}, ${drive.text})`);

  section('keyboard and mouse');
  // R puts the car back at its start, clear of whatever the pad drove it to.
  await page.keyboard.press('r');
  await sleep(0.5);
  start = await pose(page);
  await page.keyboard.down('w');
  await page.keyboard.down('a');
  const keysHeld = await until('W and A drive', async () => {
    const v = await read(page, 'PlayerCar:CarUserControl.v');
    const s = await steering(page);
    return v > 0 && s < -1 ? { v, steer: +s.toFixed(1) } : null;
  }, 10);
  drive = await driveWatch(page, start);
  await page.keyboard.up('a');
  await page.keyboard.up('w');
  check(keysHeld && drive.ok, `the keys drive the car (${JSON.stringify(keysHeld)}, ${drive.text})`);
  const menu = await where(page, 'DriftCanvas/Menu');
  if (!menu.error) {
    await page.mouse.move(menu.x, menu.y);
    await page.mouse.click(menu.x, menu.y, { delay: 200 });
  }
  check(!menu.error && await reach(page, 0, 'the menu is back after the mouse click'),
        'a mouse click on MENU goes back to the menu');
}
