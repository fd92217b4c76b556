// The web game on phones of every shape and against a browser that refuses things: the whole
// screen used at 390x844@3, 360x740@2 and 820x1180@2 (screenshots in build/web/screens/), a
// phone held sideways asked to turn, zoom allowed and the canvas named, save codes through the
// real clipboard (and by hand where it is refused), refused storage told on screen, and a
// second tab that starts by itself once the first is gone.
// Prints "N passed, N failed" and exits non-zero on failure.
import fs from "node:fs";
import path from "node:path";
import { root, serve, launch, phone } from "./site.mjs";

const screens = path.join(root, "build/web/screens");
fs.mkdirSync(screens, { recursive: true });

// The site as tools/web serves it (compression, caching and the service worker included).
const server = await serve();
const address = server.address;
const browser = await launch();
const device = (width, height, deviceScaleFactor) => ({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true });
let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " — " + detail : ""}`);
}
// Waits until the game has drawn n more frames (a press is handled on the frame after it).
const frames = (page, n = 3) => page.evaluate(() => ChefWeb.frames)
  .then((now) => page.waitForFunction((f) => ChefWeb.frames >= f, { timeout: 10000 }, now + n));

async function newPage(context, viewport = phone) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  page.on("console", (m) => { if (m.type() === "error" || process.env.CHEF_WEB_VERBOSE) console.log("page console:", m.text()); });
  await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) Mobile" });
  return page;
}
async function playGame(page) {
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.started && ChefWeb.sceneName() === "Game", { timeout: 60000 });
  await frames(page, 10);
}
async function tap(page, suffix) {
  const at = await page.evaluate((s) => ChefWeb.locate(s), suffix);
  if (!at) throw new Error("nothing to tap at " + suffix);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, 2);
}
const label = (page, suffix) => page.evaluate((s) => ChefWeb.label(s), suffix);
const shown = (page, suffix) => page.evaluate((s) => ChefWeb.locate(s) !== null, suffix);
const notice = "Popups/Warning/Text";
async function waitForNotice(page, text, timeout = 5000) {
  return page.waitForFunction((s, t) => ChefWeb.label(s) === t, { timeout, polling: 50 }, notice, text).then(() => true, () => false);
}
// The canvas' colour at a few points at its edges: black there is a bar.
const edgeColours = (page) => page.evaluate(() => {
  const c = document.getElementById("game"), ctx = c.getContext("2d");
  const at = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3));
  const w = c.width, h = c.height;
  return [at(1, h >> 1), at(w - 2, h >> 1), at(w >> 1, 1), at(w >> 1, h - 2), at(1, 1), at(w - 2, h - 2)];
});

try {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(address, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);

  // ---- the whole screen, at three devices ----
  for (const [name, viewport] of [["390x844", phone], ["360x740", device(360, 740, 2)], ["820x1180", device(820, 1180, 2)]]) {
    const page = await newPage(context, viewport);
    await playGame(page);
    const black = (await edgeColours(page)).filter((c) => c[0] + c[1] + c[2] === 0).length;
    check(`no black bar at ${name}`, black === 0, `${black} of 6 edge points black`);
    const top = await page.evaluate(() => ChefWeb.locate("SafeArea/TopBar"));
    const bottom = await page.evaluate(() => ChefWeb.locate("SafeArea/BottomBar"));
    check(`the bars keep to the screen's edges at ${name}`,
          top && bottom && Math.abs(top.y - top.height / 2) < 1 &&
          Math.abs(viewport.height - (bottom.y + bottom.height / 2) - 150 * viewport.width / 1080) < 2,
          `top bar from ${top && (top.y - top.height / 2).toFixed(1)}, bottom bar to ${bottom && (bottom.y + bottom.height / 2).toFixed(1)}`);
    await page.screenshot({ path: path.join(screens, `fit-${name}.png`) });
    // The gear is smaller than a finger: a press just below its picture still opens the panel.
    const gear = await page.evaluate(() => ChefWeb.locate("TopBar/Settings"));
    await page.touchscreen.tap(gear.x, gear.y + gear.height / 2 + 4);
    await page.waitForFunction(() => ChefWeb.locate("Settings/Panel/Box/Music") !== null, { timeout: 5000 }).catch(() => {});
    check(`a press beside the small gear opens the settings at ${name}`, await shown(page, "Settings/Panel/Box/Music"),
          `gear ${gear.width.toFixed(0)}x${gear.height.toFixed(0)} CSS px`);
    if (!(await shown(page, "Settings/Panel/Box/Music"))) await tap(page, "TopBar/Settings");
    await frames(page, 10);
    await page.screenshot({ path: path.join(screens, `fit-${name}-settings.png`) });
    await page.close();
  }

  // ---- reach: zoom, the canvas' name, the phone held sideways ----
  {
    const page = await newPage(context, device(844, 390, 3));
    await page.goto(address);
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    const reach = await page.evaluate(() => ({
      viewport: document.querySelector('meta[name="viewport"]').content,
      role: document.getElementById("game").getAttribute("role"),
      name: document.getElementById("game").getAttribute("aria-label"),
      touch: getComputedStyle(document.getElementById("game")).touchAction,
      turn: getComputedStyle(document.getElementById("turn")).display,
      turnText: document.getElementById("turn").textContent,
    }));
    check("the page may be zoomed", !/user-scalable\s*=\s*no|maximum-scale/.test(reach.viewport), reach.viewport);
    check("the canvas has a role and a name, and takes no pinch", reach.role && reach.name && reach.touch === "none",
          `${reach.role}, "${reach.name}", touch-action ${reach.touch}`);
    check("a phone held sideways is asked to turn", reach.turn !== "none" && /Turn your phone/.test(reach.turnText), reach.turn);
    await page.screenshot({ path: path.join(screens, "fit-landscape.png") });
    await page.setViewport(phone);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display === "none", { timeout: 5000 }).catch(() => {});
    check("upright, the notice goes", await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display === "none"));
    await page.close();
  }

  // ---- the real clipboard, permission granted ----
  {
    const page = await newPage(context);
    await playGame(page);
    await page.evaluate(() => navigator.clipboard.writeText("left over"));
    await tap(page, "TopBar/Settings");
    await tap(page, "Settings/Panel/Box/Export");
    const told = await waitForNotice(page, "Save code copied to the clipboard");
    const code = await page.evaluate(() => navigator.clipboard.readText());
    check("Export puts the save code on the real clipboard", told && /^CHEF-\d+-/.test(code), code.slice(0, 24));
    // A code from elsewhere: the same game with other cash, in the code's own shape
    // (CHEF-<format>-<base64>-<CRC-32 of what comes before, hex>).
    const foreign = await page.evaluate((code) => {
      const parts = code.split("-");
      const save = JSON.parse(new TextDecoder().decode(Uint8Array.from(atob(parts[2]), (c) => c.charCodeAt(0))));
      save.cash = 98765;
      let binary = "";
      for (const b of new TextEncoder().encode(JSON.stringify(save))) binary += String.fromCharCode(b);
      const body = parts[0] + "-" + parts[1] + "-" + btoa(binary);
      let crc = ~0;
      for (const b of new TextEncoder().encode(body)) { crc ^= b; for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1)); }
      const hex = ((~crc) >>> 0).toString(16).padStart(8, "0");
      return body + "-" + (/[A-F]/.test(parts[3]) ? hex.toUpperCase() : hex);
    }, code);
    await page.evaluate((c) => navigator.clipboard.writeText(c), foreign);
    // The export's notice goes before the import's can be read.
    await page.waitForFunction((s) => ChefWeb.label(s) === "", { timeout: 10000 }, notice).catch(() => {});
    await tap(page, "Settings/Panel/Box/Import");
    await page.waitForFunction(() => ChefWeb.locate("Popups/Confirm/Box/Accept") !== null || ChefWeb.label("Popups/Warning/Text") !== "",
                               { timeout: 5000 }).catch(() => {});
    check("Import reads the real clipboard and asks", await shown(page, "Popups/Confirm/Box/Accept"),
          `notice "${await label(page, notice)}", box ${await page.evaluate(() => ChefFit.boxShown())}`);
    if (await shown(page, "Popups/Confirm/Box/Accept")) await tap(page, "Popups/Confirm/Box/Accept");
    await page.waitForFunction(() => ChefWeb.sceneName() === "Game" && /98\.8K|98765/.test(ChefWeb.label("TopBar/Cash")),
                               { timeout: 10000 }).catch(() => {});
    check("the game from the clipboard is played", /98\.8K|98765/.test(await label(page, "TopBar/Cash")), await label(page, "TopBar/Cash"));
    await page.close();
  }

  // ---- the clipboard refused: a box to copy from, a box to paste into ----
  {
    const refusing = await browser.createBrowserContext();
    const page = await newPage(refusing);
    await page.evaluateOnNewDocument(() => {
      const no = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
      Object.defineProperty(navigator, "clipboard", { value: { writeText: no, readText: no } });
    });
    await playGame(page);
    await tap(page, "TopBar/Settings");
    await tap(page, "Settings/Panel/Box/Export");
    const told = await waitForNotice(page, "The save code could not be copied");
    const code = await page.evaluate(() => document.getElementById("codebox-code") && document.getElementById("codebox-code").value);
    check("a refused copy is told, and the code shown to copy by hand", told && /^CHEF-/.test(code || ""), await label(page, notice));
    check("no notice says it was copied", (await label(page, notice)) !== "Save code copied to the clipboard");
    await page.screenshot({ path: path.join(screens, "fit-copy-by-hand.png") });
    await page.click("#codebox button");
    await tap(page, "Settings/Panel/Box/Import");
    await page.waitForSelector("#codebox-code", { timeout: 5000 });
    await page.type("#codebox-code", code);
    const [importButton] = await page.$$("#codebox button");
    await importButton.click();
    await page.waitForFunction(() => ChefWeb.locate("Popups/Confirm/Box/Accept") !== null, { timeout: 5000 }).catch(() => {});
    check("a code pasted by hand is read and asked about", await shown(page, "Popups/Confirm/Box/Accept"), await label(page, notice));
    await page.close();
    await refusing.close();
  }

  // ---- storage that refuses every write ----
  {
    const refusing = await browser.createBrowserContext();
    const page = await newPage(refusing);
    await page.evaluateOnNewDocument(() => {
      const set = Storage.prototype.setItem;
      window.chefRefuseStorage = true;
      window.chefRefusedAt = [];
      Storage.prototype.setItem = function (key, value) {
        if (window.chefRefuseStorage) {
          window.chefRefusedAt.push(performance.now());
          throw new DOMException("full", "QuotaExceededError");
        }
        return set.call(this, key, value);
      };
      // When the player first sees it, by the same clock.
      const watch = () => {
        if (window.ChefWeb && window.Module && Module.started && /could not save/.test(ChefWeb.label("SaveSlot/SaveProblem/Text"))) {
          window.chefToldAt = performance.now();
          return;
        }
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    await playGame(page);
    const problem = "SaveSlot/SaveProblem/Text";
    await page.waitForFunction((s) => /could not save/.test(ChefWeb.label(s)), { timeout: 5000, polling: 50 }, problem).catch(() => {});
    const [refusedAt, toldAt] = await page.evaluate(() => [window.chefRefusedAt[0], window.chefToldAt]);
    const text = await label(page, problem);
    check("refused storage is told on screen, with what to do", /could not save/.test(text) && /full/.test(text) && /Export/.test(text), text);
    check("within a second of the refused save", toldAt - refusedAt < 1000, `${(toldAt - refusedAt).toFixed(0)} ms`);
    // Within a second: the game hides and shows (a save each time) and the notice follows.
    await page.evaluate(() => { window.chefRefusedAt = []; Module._chef_hide_now(); Module._chef_show_now(); });
    await page.waitForFunction(() => window.chefRefusedAt.length > 0, { timeout: 5000 }).catch(() => {});
    const stillTold = await page.evaluate((s) => ({ at: window.chefRefusedAt[0], shown: ChefWeb.locate(s) !== null }), problem);
    check("the game keeps trying at each save, and keeps telling", stillTold.at !== undefined && stillTold.shown);
    await page.screenshot({ path: path.join(screens, "fit-storage-refused.png") });
    await page.evaluate(() => { window.chefRefuseStorage = false; Module._chef_hide_now(); Module._chef_show_now(); });
    const again = await waitForNotice(page, "Chef Stack saves again: your progress is stored.");
    check("saving working again is told, and the notice goes", again && !(await shown(page, problem)), await label(page, notice));
    await page.close();
    await refusing.close();
  }

  // ---- a second tab waits, then starts by itself ----
  {
    const first = await newPage(context);
    await playGame(first);
    const second = await newPage(context);
    await second.goto(address);
    await second.waitForFunction(() => window.chefRefused === true, { timeout: 15000 }).catch(() => {});
    check("a second tab waits while the first plays", await second.evaluate(() => window.chefRefused === true && !Module.started));
    await first.close();
    const started = await second.waitForFunction(() => Module.started && ChefWeb.sceneName() !== "", { timeout: 30000 })
      .then(() => true, () => false);
    check("it starts by itself once the first is gone", started &&
          await second.evaluate(() => document.getElementById("message").hidden));
    await second.close();
  }
} catch (e) {
  check("the browser session ran to its end", false, e.stack || e.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
