// Shared by the browser checks: headless chromium (the system's) with WebGL2 on SwiftShader,
// driven through puppeteer-core, with the page's console collected.
import { createRequire } from 'module';
const require = createRequire(process.env.DUSTRUN_WEB_NODE_MODULES + '/');
const puppeteer = require('puppeteer-core');

export async function openBrowser(profileDir, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profileDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720', ...extraArgs],
    defaultViewport: { width: 1280, height: 720, hasTouch: true },
  });
}

export async function openGame(browser, url, log) {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}
