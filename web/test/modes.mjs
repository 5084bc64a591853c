// Every mode as a player on a phone plays it: started by taps from the menu (through the set-up
// panel and the house interstitial), driven with two fingers on the driving buttons at once,
// paused and resumed by taps, and left for the menu by taps. The single-lap race is driven to its
// end panel and its prize checked in the saved money; the city is walked by its touch buttons. A
// screenshot and the frame rate per mode.
import {
  check, driveWatch, frameRate, moved, pose, press, profileFile, reach, read, section, shoot, sleep, tap,
  until, where, write,
} from './driver.mjs';

// Each mode: the taps that start it from the race selection, the scene it loads, and how it
// pauses and ends (the drift map and the city have no pause, only their menu buttons).
export const MODES = [
  { name: 'race', taps: ['Canvas/RaceSelect/Race', 'Canvas/RaceSet/RaceInfo/Start'], scene: 2 },
  { name: 'lap', taps: ['Canvas/RaceSelect/LapRace', 'Canvas/RaceSet/RaceInfo/Start'], scene: 2 },
  { name: 'rally', taps: ['Canvas/RaceSelect/Rally', 'Canvas/RaceSet/Rally/StartRally'], scene: 2 },
  { name: 'freeroam', taps: ['Canvas/RaceSelect/FreeRoam'], scene: 2 },
  { name: 'drift', taps: ['Canvas/RaceSelect/Drift'], scene: 4, exit: 'DriftCanvas/Menu' },
  // The city is walked, not driven: its buttons stand for the walker's keys.
  { name: 'city', taps: ['Canvas/RaceSelect/CityButton'], scene: 3, exit: 'TouchCanvas/Menu',
    body: 'Walker', gas: 'TouchCanvas/Forward', steer: 'TouchCanvas/TurnRight' },
];

// What the game reads from the two fingers: throttle and steering for a car, the walking
// buttons' axes for the walker.
async function heldInput(page, mode) {
  if (mode.body === 'Walker') {
    const walk = await read(page, `${mode.gas}:HeldAxis.held`);
    const turn = await read(page, `${mode.steer}:HeldAxis.held`);
    return walk === true && turn === true ? { walk, turn, steer: 1 } : null;
  }
  const v = await read(page, 'PlayerCar:CarUserControl.v');
  const steer = (await read(page, 'PlayerCar:CarUserControl.turnangle'))[1];
  return v > 0 && Math.abs(steer) > 1 ? { v, steer: +steer.toFixed(1) } : null;
}

// The menu's race selection, from wherever the menu is (it may open on the garage).
export async function toRaceSelection(page) {
  if (!(await reach(page, 0, 'the menu is back'))) return false;
  return until('the race selection is on screen', async () => {
    if (!(await where(page, 'Canvas/RaceSelect/Race')).error) return true;
    for (const next of ['Canvas/DailyReward/Ok', 'Canvas/Garage/RaceButton'])
      if (!(await where(page, next)).error) return void await tap(page, next);
    return false;
  }, 20);
}

// Starts a mode by taps and waits until its driving buttons are on screen (after any count-down).
export async function startMode(page, mode) {
  if (!(await toRaceSelection(page))) return false;
  for (const t of mode.taps) if (!(await tap(page, t))) return false;
  if (!(await reach(page, mode.scene, `the ${mode.name} scene loads`, 60))) return false;
  const gas = mode.gas || 'Canvas/Throttle';
  return until(`${gas} comes on screen`, async () => !(await where(page, gas)).error, 60);
}

// Throttle held by one finger and, a moment later, a steering button by a second: the game must
// see both at once, and the car must move and turn. Returns the frame rate measured meanwhile.
export async function driveTwoFingers(page, mode, steer) {
  const body = mode.body || 'PlayerCar';
  const start = await pose(page, body);
  const gas = await press(page, mode.gas || 'Canvas/Throttle');
  if (!start || !gas) return check(false, `${body} and its throttle are there to drive`);
  await until('the throttle is held', async () => (mode.body === 'Walker' ?
    (await read(page, `${mode.gas}:HeldAxis.held`)) === true : (await read(page, 'PlayerCar:CarUserControl.v')) > 0), 10);
  const wheel = await press(page, steer);
  if (!wheel) { await gas.end(); return false; }
  const both = await until('throttle and steering are held together', () => heldInput(page, mode), 10);
  const drive = await driveWatch(page, start, body);
  const fps = await frameRate(page, 20);
  await wheel.end();
  await gas.end();
  const wanted = steer.endsWith('Right') ? 1 : -1;
  check(both && Math.sign(both.steer) === wanted, `two fingers hold throttle and ${steer} at once (${JSON.stringify(both)})`);
  // The heading's sign is not checked: a car that meets a kerb or a bank may spin either way.
  check(drive.ok, `${body} moves and turns (${drive.text})`);
  await until('the fingers are off the buttons', async () => (mode.body === 'Walker' ?
    (await read(page, `${mode.gas}:HeldAxis.held`)) === false && (await read(page, `${steer}:HeldAxis.held`)) === false :
    (await read(page, 'PlayerCar:CarUserControl.v')) === 0), 5);
  return fps;
}

// Pause by the level's button: the world stands still; Resume takes it on again.
async function pauseAndResume(page) {
  if (!(await tap(page, 'LevelCanvas/Pause'))) return;
  const paused = await until('the pause panel shows', async () =>
    !(await where(page, 'WinCanvas/Panel/Resume')).error, 10);
  const a = await pose(page);
  await sleep(1);
  const b = await pose(page);
  check(paused && (await read(page, 'WinCanvas/Panel/Message:Text.text')) === 'Game Paused' && moved(a, b) < 0.01,
        'a tap on PAUSE stops the world');
  await tap(page, 'WinCanvas/Panel/Resume');
  check(await until('the game runs again', async () =>
    (await read(page, 'WinCanvas:SceneObject.activeInHierarchy')) === false &&
    !(await where(page, 'Canvas/Throttle')).error, 10), 'a tap on RESUME goes on with the level');
}

async function leave(page, mode) {
  if (mode.exit) await tap(page, mode.exit);
  else if ((await where(page, 'WinCanvas/Panel/Exit')).error && !(await tap(page, 'LevelCanvas/Pause'))) return;
  else await tap(page, 'WinCanvas/Panel/Exit');
  check(await toRaceSelection(page), `leaving the ${mode.name} by taps brings back the menu`);
}

// Places the car in each of the single-lap race's gates in turn (waiting until the gate counts
// it), then on its finish line, and checks the end panel's prize against the money saved.
async function finishRace(page, out) {
  const money = Number(await profileFile(page, 'money'));
  const gates = ['RaceCheck0', 'RaceCheck1', 'RaceCheck2', 'RaceCheck3', 'RaceFinish'];
  for (const gate of gates) {
    const at = await read(page, `RaceProps/${gate}:Transform.position`);
    const error = Array.isArray(at) ? await write(page, 'PlayerCar:Transform.position', [at[0], 0.3, at[2]])
      : JSON.stringify(at);
    if (error) return check(false, `the car is placed in ${gate}: ${error}`);
    if (gate !== 'RaceFinish' && !(await until(`${gate} counts the car`, async () =>
      (await read(page, `RaceProps/${gate}:racecopmpletescript.playerdone`)) === true, 10))) return;
  }
  const ended = await until('the end panel shows', async () =>
    (await read(page, 'LevelManager:levelmanagerscript.raceended')) === true &&
    !(await where(page, 'WinCanvas/Panel/Exit')).error, 30);
  if (!ended) return;
  await shoot(page, out + '/race-end.png');
  const message = await read(page, 'WinCanvas/Panel/Message:Text.text');
  const prize = Number(await read(page, 'WinCanvas/Panel/Prize:Text.text'));
  const saved = await until('the prize is saved', async () => {
    const m = Number(await profileFile(page, 'money'));
    return m !== money ? m : null;
  }, 10);
  check(message === 'YOu Finished 1st !' && prize > 0 && saved === money + prize,
        `the end panel pays its prize into the saved money ("${message}", ${prize}: ${money} -> ${saved})`);
}

export async function playModes(page, out) {
  const rates = {};
  for (const mode of MODES) {
    section(mode.name);
    if (!check(await startMode(page, mode), `the ${mode.name} starts by taps`)) continue;
    const steer = mode.steer || (mode.name === 'race' ? 'Canvas/Left' : 'Canvas/Right');
    rates[mode.name] = await driveTwoFingers(page, mode, steer);
    check(await shoot(page, `${out}/${mode.name}.png`), `a screenshot of the ${mode.name}`);
    if (!mode.exit) await pauseAndResume(page);
    if (mode.name === 'race') await finishRace(page, out);
    await leave(page, mode);
  }
  return rates;
}
