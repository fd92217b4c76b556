// Plays the web game in Debian's Chromium as a phone would show it (portrait, three device
// pixels per CSS pixel, touch): waits for the game, buys the first kitchen, cooks, sends and
// serves, checks that the cash changes, that the text size and battery saver take effect and
// that the keys move the focus and press, reloads and checks that the progress survived, that
// a torn save is set aside and the previous one used, and that a second tab is refused.
// Screenshots go to build/web/screens/. Prints "N passed, N failed" and exits non-zero on failure.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const site = process.env.CHEF_WEB_SITE || path.join(root, "build/web/site");
const screens = path.join(root, "build/web/screens");
fs.mkdirSync(screens, { recursive: true });

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".svg": "image/svg+xml",
                ".wav": "audio/wav", ".ttf": "font/ttf", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.join(site, url.endsWith("/") ? url + "index.html" : url);
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const address = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--autoplay-policy=no-user-gesture-required"],
});
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " — " + detail : ""}`);
}

async function openGame(page) {
  const started = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.started && ChefWeb.sceneName(), { timeout: 60000 });
  const firstFrame = Date.now() - started;
  return firstFrame;
}
async function waitForScene(page, name) {
  await page.waitForFunction((n) => ChefWeb.sceneName() === n, { timeout: 60000 }, name);
}
async function tap(page, suffix) {
  const at = await page.evaluate((s) => ChefWeb.locate(s), suffix);
  if (!at) throw new Error("nothing to tap at " + suffix);
  await page.touchscreen.tap(at.x, at.y);
  await new Promise((ok) => setTimeout(ok, 150));
}
const cash = (page) => page.evaluate(() => ChefWeb.label("TopBar/Cash"));
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("page error:", process.env.CHEF_WEB_VERBOSE ? e.stack : e.message));
  page.on("console", (m) => { if (m.type() === "error" || process.env.CHEF_WEB_VERBOSE) console.log("page console:", m.text()); });
  await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) Mobile" });
  figures.firstFrameMs = await openGame(page);
  check("the loading scene comes up", (await page.evaluate(() => ChefWeb.sceneName())) === "Loading");
  await sleep(300);
  await page.screenshot({ path: path.join(screens, "loading.png") });
  await waitForScene(page, "Game");
  await sleep(800);
  await page.screenshot({ path: path.join(screens, "new-game.png") });
  const startCash = await cash(page);
  check("a new game shows its start cash", startCash !== "" && startCash !== "0", startCash);

  await tap(page, "BarrierSlot/Unlock/UnlockCash");
  await sleep(400);
  check("the first kitchen is bought", (await page.evaluate(() => ChefWeb.locate("/Floor1/CookButton"))) !== null);
  const afterBuying = await cash(page);
  check("buying it costs cash", afterBuying !== startCash, `${startCash} -> ${afterBuying}`);
  const stocked = (suffix) => page.waitForFunction((s) => { const t = ChefWeb.label(s); return t !== "" && t !== "0"; },
                                                   { timeout: 60000 }, suffix);
  await tap(page, "/Floor1/CookButton");
  await stocked("/Floor1/Stock/Text");
  await tap(page, "/Elevator/SendButton");
  await stocked("/Elevator/Stock/Text");
  await tap(page, "/Restaurant/ServeButton");
  await page.waitForFunction((before) => ChefWeb.label("TopBar/Cash") !== before, { timeout: 30000 }, afterBuying).catch(() => {});
  const served = await cash(page);
  check("serving turns the food into cash", served !== afterBuying, `${afterBuying} -> ${served}`);
  await page.screenshot({ path: path.join(screens, "first-kitchen.png") });

  // A second tab on the same address is refused while this one plays.
  const second = await browser.newPage();
  await second.emulate({ viewport: phone });
  await second.goto(address);
  await second.waitForFunction(() => window.chefRefused === true, { timeout: 15000 }).catch(() => {});
  check("a second tab is refused", await second.evaluate(() => window.chefRefused === true && !Module.started));
  await second.close();

  // The player's options: a larger text size draws texts larger, and the battery saver
  // halves the frames drawn (at most 30 a second; a slow machine draws fewer either way).
  const framesInTwoSeconds = async () => {
    const before = await page.evaluate(() => ChefWeb.frames);
    await sleep(2000);
    return (await page.evaluate(() => ChefWeb.frames)) - before;
  };
  await tap(page, "TopBar/Settings");
  await sleep(400);
  const enlargedBefore = await page.evaluate(() => ChefWeb.enlargedTexts);
  await tap(page, "Settings/Panel/Box/TextSize");
  await sleep(300);
  const enlargedAfter = await page.evaluate(() => ChefWeb.enlargedTexts);
  check("a larger text size draws the texts larger", enlargedBefore === 0 && enlargedAfter > 10,
        `${enlargedBefore} -> ${enlargedAfter} texts`);
  await page.screenshot({ path: path.join(screens, "text-125.png") });
  for (let i = 0; i < 2; i++) await tap(page, "Settings/Panel/Box/TextSize");   // 150%, back to 100%
  await tap(page, "Settings/Panel/Box/BatterySaver");
  figures.framesIn2sSaver = await framesInTwoSeconds();
  check("the battery saver draws at most 30 frames a second", figures.framesIn2sSaver <= 2 * 30 * 1.15,
        `${figures.framesIn2sSaver} frames in 2 s`);
  await tap(page, "Settings/Panel/Box/BatterySaver");
  figures.framesIn2s = await framesInTwoSeconds();
  // A keyboard, as on a tablet with one: Tab rings the first control in reach (the panel's
  // close control), Enter presses it.
  await page.keyboard.press("Tab");
  await sleep(300);
  const ringed = await page.evaluate(() => ChefWeb.focusRing);
  await page.screenshot({ path: path.join(screens, "focus-ring.png") });
  await page.keyboard.press("Enter");
  await sleep(600);
  const closed = (await page.evaluate(() => ChefWeb.locate("Settings/Panel/Box/Music"))) === null;
  check("Tab rings a control and Enter presses it", ringed && closed, `ring ${ringed}, panel closed ${closed}`);
  if (!closed) await tap(page, "Settings/Panel/Box/Close");
  await sleep(300);

  // Frame time with the game running (requestAnimationFrame paced).
  figures.frameMs = await page.evaluate(() => new Promise((ok) => {
    let frames = 0; const start = performance.now();
    const step = () => { if (++frames < 120) requestAnimationFrame(step); else ok((performance.now() - start) / frames); };
    requestAnimationFrame(step);
  }));

  // Reload: the page saves as it goes, and the game comes back with its kitchen.
  await page.reload();
  await waitForScene(page, "Game");
  await sleep(500);
  check("the kitchen survives a reload", (await page.evaluate(() => ChefWeb.locate("/Floor1/CookButton"))) !== null);
  check("the cash survives a reload", (await cash(page)) === served, await cash(page));

  // A save torn on purpose: set aside, never written over, and the previous version is used.
  // Torn while no game runs (leaving the game saves it), on another page of the same address.
  await page.goto(address + "manifest.webmanifest");
  const torn = await page.evaluate(() => {
    const text = localStorage.getItem("chefstack/prefs");
    localStorage.setItem("chefstack/prefs", text.slice(0, text.length / 2));
    return text.length;
  });
  await page.goto(address);
  await waitForScene(page, "Game");
  await sleep(500);
  const kept = await page.evaluate(() => localStorage.getItem("chefstack/prefs.unreadable"));
  check("a torn save is set aside whole", kept !== null && kept.length === Math.floor(torn / 2));
  check("the previous version is played instead", (await page.evaluate(() => ChefWeb.locate("/Floor1/CookButton"))) !== null);
  await page.screenshot({ path: path.join(screens, "after-reload.png") });

  // A restaurant with twelve floors, as a player has it after a while: the saved game gets
  // eleven more kitchens (written while no game runs), then the frame is measured.
  await page.goto(address + "manifest.webmanifest");
  const floors = await page.evaluate(() => {
    const store = JSON.parse(localStorage.getItem("chefstack/prefs"));
    for (const key in store) {
      let save;
      try { save = JSON.parse(store[key].text); } catch (e) { continue; }
      if (!save || !Array.isArray(save.restaurant)) continue;
      const place = save.restaurant[save.restaurant.length - 1];
      const first = place.kitchen[0];
      for (let i = place.kitchen.length; i < 12; i++) place.kitchen.push({ ...first, level: 1 + i * 5, floor: i, cash: 100 * i });
      store[key].text = JSON.stringify(save);
      localStorage.setItem("chefstack/prefs", JSON.stringify(store));
      return place.kitchen.length;
    }
    return 0;
  });
  await page.goto(address);
  await waitForScene(page, "Game");
  await sleep(1500);
  check("a saved restaurant with twelve floors opens", floors === 12 &&
        (await page.evaluate(() => ChefWeb.locate("/Floor12/CookButton"))) !== null);
  await page.screenshot({ path: path.join(screens, "twelve-floors.png") });
  await page.evaluate(() => ChefWeb.drawBench(10));   // pictures decoded, caches warm
  figures.drawMs12Floors = await page.evaluate(() => ChefWeb.drawBench(120));
  // The same frame at the desktop window's default size (540x960, one pixel per CSS pixel).
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await sleep(300);
  await page.evaluate(() => ChefWeb.drawBench(10));
  figures.drawMs12Floors540x960 = await page.evaluate(() => ChefWeb.drawBench(120));
} catch (e) {
  check("the browser session ran to its end", false, e.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
