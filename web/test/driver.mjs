// What every group of browser checks shares: the verdicts, waiting on a condition, the game's
// test hooks (dustrun_read / dustrun_set / dustrun_scene / dustrun_rect), taps and held touches
// on interface objects, and the way past the house interstitial.
import fs from 'fs';

export const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

let failures = 0;
let step = '';
// The step a failure is reported under, so that a FAIL line says where it happened.
export function section(name) {
  step = name;
  console.log(`-- ${name}`);
}
export function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + (ok || !step ? '' : `[${step}] `) + what);
  if (!ok) failures++;
  return ok;
}
export const failed = () => failures;

// Where a timed-out wait leaves a screenshot of what the page showed, named after its step.
let shots = null;
export function shotsOnFailure(page, dir) { shots = { page, dir, n: 0 }; }
async function shotOfFailure() {
  if (!shots) return;
  const name = `${shots.dir}/failed-${++shots.n}-${step.replace(/[^a-z0-9]+/gi, '-')}.png`;
  await shots.page.screenshot({ path: name }).catch(() => {});
  console.log(`     (what the page showed: ${name})`);
}

// Polls `probe` (run here, may be async) until it returns something truthy; that value, or null
// with a FAIL line naming `what` and the last thing seen, once `seconds` are up.
export async function until(what, probe, seconds = 20, quiet = false) {
  const end = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e.message;
    }
    if (Date.now() > end) break;
    await sleep(0.2);
  }
  if (!quiet) {
    check(false, `${what} (timed out after ${seconds} s; last seen: ${JSON.stringify(last)})`);
    await shotOfFailure();
  }
  return null;
}

// ---- the test hooks ----
export const read = (page, path) => page.evaluate((p) =>
  JSON.parse(Module.ccall('dustrun_read', 'string', ['string'], [p])), path);
// Sets a field the way a scenario's `set` step does; the error text, or '' when it took.
export const write = (page, path, value) => page.evaluate((p, v) =>
  JSON.parse(Module.ccall('dustrun_set', 'string', ['string', 'string'], [p, JSON.stringify(v)])).error || '',
  path, value);
export const scene = (page) => page.evaluate(() =>
  typeof Module !== 'undefined' && Module.calledRun ?
    JSON.parse(Module.ccall('dustrun_scene', 'string', [], [])) : null);
export const profileFile = (page, key) => page.evaluate((k) => {
  try { return new TextDecoder().decode(FS.readFile('/profile/' + k)); } catch (e) { return null; }
}, key);

// The centre of an interface object in page pixels, or {error}.
export async function where(page, path) {
  return page.evaluate((p) => {
    const c = Module.canvas;
    const r = JSON.parse(Module.ccall('dustrun_rect', 'string', ['string', 'number', 'number'],
                                      [p, c.width, c.height]));
    if (r.error) return r;
    const k = c.clientWidth / c.width;
    return { x: (r.x + r.width / 2) * k, y: (r.y + r.height / 2) * k, left: r.x * k, top: r.y * k,
             width: r.width * k, height: r.height * k, scale: r.scale * k, bottom: c.clientHeight };
  }, path);
}
// Waits until no full-screen ad covers the game, closing the house interstitial once it may.
export async function clearAd(page, seconds = 20) {
  return until('the full-screen ad closes', async () => {
    const s = await scene(page);
    if (s && s.ad && s.ad.canClose) await closeAd(page);
    return s && !s.ad;
  }, seconds);
}

// Waits until the object is on screen, then taps it; false (and a FAIL) when it never shows.
export async function tap(page, path, seconds = 20) {
  if (!(await clearAd(page))) return false;
  const at = await until(`${path} is on screen to tap`, async () => {
    const a = await where(page, path);
    return a.error ? null : a;
  }, seconds);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  await sleep(0.3);
  return true;
}
// A finger put down on the object and kept there: call .end() (or .move(x, y)) on the result.
export async function press(page, path, seconds = 20) {
  if (!(await clearAd(page))) return null;
  const at = await until(`${path} is on screen to hold`, async () => {
    const a = await where(page, path);
    return a.error ? null : a;
  }, seconds);
  if (!at) return null;
  const finger = await page.touchscreen.touchStart(at.x, at.y);
  finger.at = at;
  return finger;
}

// Opens a drop-down by touch and taps the entry `option` (its text) in the list it opens.
export async function choose(page, path, option) {
  const options = await read(page, `${path}:Dropdown.options`);
  const index = Array.isArray(options) ? options.indexOf(option) : -1;
  if (!check(index >= 0, `${path} offers "${option}" (${JSON.stringify(options)})`)) return false;
  const itemHeight = await read(page, `${path}:Dropdown.itemHeight`);
  const box = await where(page, path);
  if (!(await tap(page, path))) return false;
  // The list opens below the box, or above it where it would run off the bottom.
  const h = itemHeight * box.scale;
  let top = box.top + box.height + h * index;
  if (box.top + box.height + h * options.length > box.bottom) top = box.top - h * (options.length - index);
  await page.touchscreen.tap(box.x, top + h / 2);
  return until(`${path} shows "${option}"`, async () => (await read(page, `${path}:Dropdown.value`)) === index, 5);
}

// The house network's interstitial: its close button sits top right once it may be closed.
export async function closeAd(page) {
  const { w, k } = await page.evaluate(() => ({
    w: innerWidth, k: Math.min(innerWidth / 1280, innerHeight / 720) }));
  await page.touchscreen.tap(w - 60 * k, 60 * k);
}
// Waits for scene `index` with no ad over it, closing the interstitial that may come first.
export async function reach(page, index, what, seconds = 40) {
  return until(what, async () => {
    const s = await scene(page);
    if (s && s.ad && s.ad.canClose) await closeAd(page);
    return s && s.index === index && !s.ad ? s : null;
  }, seconds);
}

// The car's heading about the vertical, degrees, and its position.
export async function pose(page, car = 'PlayerCar') {
  const f = await read(page, `${car}:Transform.forward`);
  const p = await read(page, `${car}:Transform.position`);
  if (!Array.isArray(f) || !Array.isArray(p)) return null;
  return { heading: Math.atan2(f[0], f[2]) * 180 / Math.PI, x: p[0], y: p[1], z: p[2] };
}
export function turned(a, b) {
  let d = b.heading - a.heading;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}
export const moved = (a, b) => Math.hypot(b.x - a.x, b.z - a.z);

// Polls the body while it is driven until it has gone a few metres from `start` and turned (or
// `seconds` are up): the furthest distance and the largest turn seen, so that a car that spins
// round or bounces off a kerb is still judged by what it did.
export async function driveWatch(page, start, body = 'PlayerCar', seconds = 20) {
  const best = { metres: 0, degrees: 0 };
  await until('it moves and turns', async () => {
    const p = await pose(page, body);
    if (!p) return false;
    best.metres = Math.max(best.metres, moved(start, p));
    const a = turned(start, p);
    if (Math.abs(a) > Math.abs(best.degrees)) best.degrees = a;
    return best.metres > 3 && Math.abs(best.degrees) > 8;
  }, seconds, true);
  best.ok = best.metres > 3 && Math.abs(best.degrees) > 5;
  best.text = `${best.metres.toFixed(1)} m, ${best.degrees.toFixed(0)} degrees`;
  return best;
}

// Animation frames a second over the next `frames` frames.
export const frameRate = (page, frames = 30) => page.evaluate((n) => new Promise((done) => {
  let i = 0; const t0 = performance.now();
  (function f() { if (++i < n) requestAnimationFrame(f); else done((n - 1) * 1000 / (performance.now() - t0)); })();
}), frames);

export async function shoot(page, file) {
  await page.screenshot({ path: file });
  return fs.existsSync(file);
}
