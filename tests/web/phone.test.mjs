// Plays the web game in Debian's Chromium as a phone would show it (portrait, three device
// pixels per CSS pixel, touch), served by tools/web-serve as tools/web serves it: counts the
// bytes a first visit moves before play and checks the headers; on an emulated slow 4G line
// checks that the splash is on screen before the module has arrived and that the game scene
// comes up with every picture and font; that a failed download says so; buys the first kitchen, cooks, sends and serves;
// checks the text size, the battery saver and the keys; reloads with the progress kept; sets a
// torn save aside; refuses a second tab; starts again with the network gone; and takes a new
// version at the next start with the save untouched. Screenshots go to build/web/screens/.
// Prints "N passed, N failed" and exits non-zero on failure.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { root, site, serve, launch, phone, phoneAgent, waitForScene, tap, buyFirstKitchen } from "./site.mjs";

const screens = path.join(root, "build/web/screens");
fs.mkdirSync(screens, { recursive: true });
// The site is served from a copy, so that a second version can take its place later.
const live = fs.mkdtempSync(path.join(os.tmpdir(), "chefstack-site-"));
fs.cpSync(site, live, { recursive: true });
const server = await serve(live);
const address = server.address;
const browser = await launch();

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " — " + detail : ""}`);
}
function watch(page) {
  page.on("pageerror", (e) => console.log("page error:", process.env.CHEF_WEB_VERBOSE ? e.stack : e.message));
  page.on("console", (m) => { if (m.type() === "error" || process.env.CHEF_WEB_VERBOSE) console.log("page console:", m.text()); });
  page.on("response", (r) => { if (r.status() >= 400) console.log("page fetch:", r.status(), r.url()); });
  return page;
}
async function phonePage(context) {
  const page = watch(await context.newPage());
  await page.emulate({ viewport: phone, userAgent: phoneAgent });
  return page;
}
// A few more frames drawn than now: what is asked for is on screen.
const frames = (page, n = 3) => page.evaluate(() => ChefWeb.frames)
  .then((now) => page.waitForFunction((f) => ChefWeb.frames >= f, { timeout: 10000 }, now + n));
const cash = (page) => page.evaluate(() => ChefWeb.label("TopBar/Cash"));
const label = (page, suffix) => page.evaluate((s) => ChefWeb.label(s), suffix);
const located = (page, suffix) => page.evaluate((s) => ChefWeb.locate(s) !== null, suffix);
const sizes = JSON.parse(fs.readFileSync(path.join(site, "sizes.json"), "utf8"));

try {
  // ---- a first visit on a slow 4G line (1.6 Mbit/s, 150 ms) ----
  {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    let bytes = 0, counting = true;
    const responses = new Map();
    cdp.on("Network.responseReceived", (e) => responses.set(e.requestId, e.response));
    cdp.on("Network.loadingFinished", (e) => { if (counting) bytes += e.encodedDataLength; });
    const started = Date.now();
    await page.goto(address, { waitUntil: "domcontentloaded" });
    await waitForScene(page, "Game", 120000);
    counting = false;
    figures.slowLineGameSceneMs = Date.now() - started;
    figures.bytesBeforePlay = bytes;
    check("a first visit moves at most 1.5 MB before play", bytes > 0 && bytes <= 1.5e6, `${(bytes / 1e6).toFixed(2)} MB`);
    const paint = await page.evaluate(() => {
      const first = performance.getEntriesByName("first-contentful-paint")[0];
      const wasm = performance.getEntriesByType("resource").find((r) => /chefstack\.[0-9a-f]{12}\.wasm$/.test(r.name));
      return { first: first ? first.startTime : null, wasm: wasm ? wasm.responseEnd : null };
    });
    figures.slowLineFirstPaintMs = paint.first && Math.round(paint.first);
    figures.slowLineModuleMs = paint.wasm && Math.round(paint.wasm);
    check("the splash is on screen before the module has arrived", paint.first !== null && paint.wasm !== null && paint.first < paint.wasm,
          `first paint ${figures.slowLineFirstPaintMs} ms, module ${figures.slowLineModuleMs} ms`);
    const ready = await page.evaluate(() => ChefWeb.picturesReady() && document.fonts.check('bold 20px "DejaVu Sans"') &&
                                            document.fonts.check('20px "DejaVu Sans"') && window.chefDrawn === true);
    check("the game scene comes up with every picture and both fonts", ready);
    const lower = (h) => Object.fromEntries(Object.entries(h).map(([k, v]) => [k.toLowerCase(), v]));
    const sent = [...responses.values()].map((r) => ({ url: r.url, headers: lower(r.headers) }));
    const wasm = sent.find((r) => /\.wasm$/.test(r.url));
    const index = sent.find((r) => r.url === address);
    check("the module comes compressed and may be kept a year",
          wasm && /^(br|gzip)$/.test(wasm.headers["content-encoding"] || "") &&
          /immutable/.test(wasm.headers["cache-control"] || ""), wasm ? JSON.stringify(wasm.headers) : "no module");
    check("the page is checked with the server at every load", index && /no-cache/.test(index.headers["cache-control"] || ""));
    check("the sounds wait for the first tap", !sent.some((r) => /\/audio\//.test(r.url)));
    // The server gives out the site's files only, never one from a path that climbs out of it.
    const status = (p) => new Promise((ok, fail) => http.get(address + p, (r) => { r.resume(); ok(r.statusCode); }).on("error", fail));
    const refused = await Promise.all(["%2e%2e/%2e%2e/etc/passwd", "..%2f..%2fetc%2fpasswd", "sprites/..%2f..%2f..%2fREADME.md",
                                       "index.html.br", ".hidden"].map(status));
    check("paths out of the site and stored encodings are not served", refused.every((c) => c === 404), refused.join(" "));
    await page.screenshot({ path: path.join(screens, "slow-line-game.png") });
    await context.close();
  }

  // ---- a download that fails ----
  // The module missing from the host: the splash says so and offers "Try again".
  {
    const broken = fs.mkdtempSync(path.join(os.tmpdir(), "chefstack-broken-"));
    fs.cpSync(site, broken, { recursive: true });
    for (const f of fs.readdirSync(broken)) if (/\.wasm/.test(f)) fs.rmSync(path.join(broken, f));
    const host = await serve(broken);
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await page.goto(host.address);
    const told = await page.waitForFunction(() => document.getElementById("splash").classList.contains("failed"), { timeout: 30000 })
      .then(() => page.evaluate(() => ({ text: document.getElementById("splash-text").textContent,
                                          retry: getComputedStyle(document.getElementById("retry")).display !== "none" &&
                                                 document.getElementById("retry").textContent })), () => null);
    check("a failed download says so on the splash with Try again",
          told && /could not be downloaded/.test(told.text) && told.retry === "Try again", told ? told.text : "nothing told");
    await page.screenshot({ path: path.join(screens, "download-failed.png") });
    await context.close();
    host.close();
    fs.rmSync(broken, { recursive: true, force: true });
  }

  // ---- playing ----
  const page = await phonePage(browser.defaultBrowserContext());
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.started && ChefWeb.sceneName(), { timeout: 60000 });
  check("the loading scene comes up", (await page.evaluate(() => ChefWeb.sceneName())) === "Loading");
  await page.screenshot({ path: path.join(screens, "loading.png") });
  await waitForScene(page, "Game");
  await frames(page);
  await page.screenshot({ path: path.join(screens, "new-game.png") });
  const startCash = await cash(page);
  check("a new game shows its start cash", startCash !== "" && startCash !== "0", startCash);

  await buyFirstKitchen(page);
  check("the first kitchen is bought", await located(page, "/Floor1/CookButton"));
  const afterBuying = await cash(page);
  check("buying it costs cash", afterBuying !== startCash, `${startCash} -> ${afterBuying}`);
  const stocked = (s) => { const t = ChefWeb.label(s); return t !== "" && t !== "0"; };
  await tap(page, "/Floor1/CookButton", stocked, 60000, "/Floor1/Stock/Text");
  await tap(page, "/Elevator/SendButton", stocked, 60000, "/Elevator/Stock/Text");
  await tap(page, "/Restaurant/ServeButton");
  await page.waitForFunction((before) => ChefWeb.label("TopBar/Cash") !== before, { timeout: 30000 }, afterBuying).catch(() => {});
  const served = await cash(page);
  check("serving turns the food into cash", served !== afterBuying, `${afterBuying} -> ${served}`);
  await page.screenshot({ path: path.join(screens, "first-kitchen.png") });

  // A second tab on the same address is refused while this one plays.
  {
    const second = await phonePage(browser.defaultBrowserContext());
    await second.goto(address);
    await second.waitForFunction(() => window.chefRefused === true, { timeout: 15000 }).catch(() => {});
    check("a second tab is refused", await second.evaluate(() => window.chefRefused === true && !Module.started));
    await second.close();
  }

  // The player's options: a larger text size draws texts larger, and the battery saver
  // draws at most every other frame of the display (the browser's own frames counted beside).
  const gameFramesPerDisplayFrame = () => page.evaluate(() => new Promise((ok) => {
    const before = ChefWeb.frames;
    let shown = 0;
    const step = () => { if (++shown < 120) requestAnimationFrame(step); else ok((ChefWeb.frames - before) / shown); };
    requestAnimationFrame(step);
  }));
  const settingsOpen = () => ChefWeb.locate("Settings/Panel/Box/Music") !== null;
  await tap(page, "TopBar/Settings", settingsOpen);
  await frames(page);
  const enlargedBefore = await page.evaluate(() => ChefWeb.enlargedTexts);
  await tap(page, "Settings/Panel/Box/TextSize");
  await page.waitForFunction(() => ChefWeb.enlargedTexts > 10, { timeout: 10000 }).catch(() => {});
  const enlargedAfter = await page.evaluate(() => ChefWeb.enlargedTexts);
  check("a larger text size draws the texts larger", enlargedBefore === 0 && enlargedAfter > 10,
        `${enlargedBefore} -> ${enlargedAfter} texts`);
  await page.screenshot({ path: path.join(screens, "text-125.png") });
  for (const shown of ["150%", "100%"]) {
    await tap(page, "Settings/Panel/Box/TextSize");
    await page.waitForFunction((t) => (ChefWeb.label("Settings/Panel/Box/TextSize/Text") || t).includes(t), { timeout: 10000 }, shown)
      .catch(() => {});
  }
  await page.waitForFunction(() => ChefWeb.enlargedTexts === 0, { timeout: 10000 }).catch(() => {});
  await tap(page, "Settings/Panel/Box/BatterySaver");
  await frames(page);
  figures.gameFramesPerDisplayFrameSaver = await gameFramesPerDisplayFrame();
  check("the battery saver draws at most every other display frame", figures.gameFramesPerDisplayFrameSaver <= 0.5 * 1.15,
        `${figures.gameFramesPerDisplayFrameSaver.toFixed(2)} game frames a display frame`);
  await tap(page, "Settings/Panel/Box/BatterySaver");
  await frames(page);
  figures.gameFramesPerDisplayFrame = await gameFramesPerDisplayFrame();
  // A keyboard, as on a tablet with one: Tab rings the first control in reach (the panel's
  // close control), Enter presses it.
  await page.keyboard.press("Tab");
  await page.waitForFunction(() => ChefWeb.focusRing, { timeout: 10000 }).catch(() => {});
  const ringed = await page.evaluate(() => ChefWeb.focusRing);
  await page.screenshot({ path: path.join(screens, "focus-ring.png") });
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => ChefWeb.locate("Settings/Panel/Box/Music") === null, { timeout: 10000 }).catch(() => {});
  const closed = !(await page.evaluate(settingsOpen));
  check("Tab rings a control and Enter presses it", ringed && closed, `ring ${ringed}, panel closed ${closed}`);
  if (!closed) await tap(page, "Settings/Panel/Box/Close", () => ChefWeb.locate("Settings/Panel/Box/Music") === null);

  // Reload: the page saves as it goes, and the game comes back with its kitchen.
  await page.reload();
  await waitForScene(page, "Game");
  check("the kitchen survives a reload", await located(page, "/Floor1/CookButton"));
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
  const kept = await page.evaluate(() => localStorage.getItem("chefstack/prefs.unreadable"));
  check("a torn save is set aside whole", kept !== null && kept.length === Math.floor(torn / 2));
  check("the previous version is played instead", await located(page, "/Floor1/CookButton"));
  await frames(page);
  await page.screenshot({ path: path.join(screens, "after-reload.png") });

  // ---- with the network gone ----
  // The service worker has kept this version: the game starts and plays without a network.
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && navigator.serviceWorker.controller);
  }, { timeout: 60000 });
  const version1 = await page.evaluate(() => chefFiles.version);
  const savedCash = await cash(page);
  await page.setOfflineMode(true);
  await page.reload();
  let offline = false;
  try {
    await waitForScene(page, "Game", 60000);
    offline = await located(page, "/Floor1/CookButton");
  } catch (e) { /* told below */ }
  check("a reload with the network gone starts the game with its save", offline && (await cash(page)) === savedCash,
        offline ? await cash(page) : "no game scene");
  await tap(page, "/Floor1/CookButton", () => { const t = ChefWeb.label("/Floor1/Stock/Text"); return t !== "" && t !== "0"; }, 60000)
    .then(() => check("it plays offline", true), (e) => check("it plays offline", false, e.message));
  await page.screenshot({ path: path.join(screens, "offline.png") });
  await page.setOfflineMode(false);

  // ---- a new version ----
  // The same sources packed again with a stamp: every name that changed is new. The running
  // game stays on its version; the next start takes the new one whole, with the save kept.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "chefstack-next-"));
  execFileSync("/usr/bin/python3", [path.join(root, "tools/web-pack"), path.join(site, ".."), next],
               { env: { ...process.env, CHEF_WEB_STAMP: "update test " + Date.now() }, stdio: ["ignore", "ignore", "inherit"] });
  fs.cpSync(next, live, { recursive: true });
  const version2 = JSON.parse(fs.readFileSync(path.join(next, "sizes.json"), "utf8")).version;
  const beforeUpdate = await cash(page);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.waitForFunction(async () => { const r = await navigator.serviceWorker.getRegistration(); return !!(r && r.waiting); },
                             { timeout: 60000 });
  check("a new version is fetched in the background, the game staying on its own",
        version2 !== version1 && (await page.evaluate(() => chefFiles.version)) === version1);
  await page.goto(address + "manifest.webmanifest");   // leaving the game: the next start takes the new version
  await page.waitForFunction(async () => { const r = await navigator.serviceWorker.getRegistration(); return !!(r && r.active && !r.waiting); },
                             { timeout: 60000 }).catch(() => {});
  await page.goto(address);
  await waitForScene(page, "Game");
  const now = await page.evaluate(() => {
    const loaded = performance.getEntriesByType("resource").map((r) => new URL(r.name).pathname.split("/").pop())
      .filter((n) => /^chefstack\.[0-9a-f]{12}\.(js|wasm|data)$/.test(n));
    const ours = new Set(Object.values(chefFiles.names).map((n) => n.split("/").pop()));
    return { version: chefFiles.version, loaded, allOurs: loaded.length === 3 && loaded.every((n) => ours.has(n)) };
  });
  check("the next start takes the new version", now.version === version2, `${version1} -> ${now.version}`);
  check("the save is untouched by the update", (await located(page, "/Floor1/CookButton")) && (await cash(page)) === beforeUpdate,
        `${beforeUpdate} -> ${await cash(page)}`);
  check("the module and its data come from the new build", now.allOurs, now.loaded.join(", "));

  // A restaurant with twelve floors is drawn at the desktop window's size too (the frame
  // benchmark, tests/web/bench.mjs, measures it).
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await frames(page, 10);
  await page.screenshot({ path: path.join(screens, "game-540x960.png") });
  figures.drawMs540x960 = await page.evaluate(() => ChefWeb.drawBench(30));
  figures.site = sizes;
} catch (e) {
  check("the browser session ran to its end", false, e.stack);
} finally {
  await browser.close();
  server.close();
}
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
