// node look.mjs URL SHOT.png PROFILE_DIR SECONDS: opens the game, waits, takes a screenshot.
import { openBrowser, openGame } from './browser.mjs';
const [url, shot, profile, seconds] = process.argv.slice(2);
const log = [];
const browser = await openBrowser(profile);
const page = await openGame(browser, url, log);
await new Promise((r) => setTimeout(r, 1000 * Number(seconds || 8)));
await page.screenshot({ path: shot });
const fps = await page.evaluate(() => new Promise((done) => {
  let n = 0; const t0 = performance.now();
  function f() { if (++n < 60) requestAnimationFrame(f); else done(60000 / (performance.now() - t0)); }
  requestAnimationFrame(f);
}));
console.log(log.join('\n'));
console.log('animation frames per second: ' + fps.toFixed(1));
await browser.close();
