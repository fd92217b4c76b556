// What the browser test and the browser benchmark share: the site served by tools/web-serve
// (the same server as tools/web, so compression, caching and the service worker are the real
// ones), Chromium as a phone, and a restaurant with twelve floors planted in the save.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.CHEF_WEB_SITE || path.join(root, "build/web/site");
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const phoneAgent = "Mozilla/5.0 (Linux; Android 14; Phone) Mobile";

// Starts the server on a free port; resolves to { address, close }.
export function serve(folder = site) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(root, "tools/web-serve"), folder, "--port", "0", "--quiet"],
                        { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error(`tools/web-serve stopped (${code})`)));
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /serving on (\d+)/.exec(out);
      if (m) resolve({ address: `http://127.0.0.1:${m[1]}/`, close: () => child.kill() });
    });
  });
}

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--autoplay-policy=no-user-gesture-required"],
  });
}

export async function waitForScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.ChefWeb && ChefWeb.sceneName && ChefWeb.sceneName() === n, { timeout }, name);
}

// Taps a control by the end of its path and waits until `done` (a page function, given `args`) holds.
export async function tap(page, suffix, done = null, timeout = 10000, ...args) {
  const at = await page.evaluate((s) => ChefWeb.locate(s), suffix);
  if (!at) throw new Error("nothing to tap at " + suffix);
  await page.touchscreen.tap(at.x, at.y);
  if (done) await page.waitForFunction(done, { timeout }, ...args);
}

// From a running game with its first kitchen bought: the save gets eleven more kitchens,
// written on another page of the address while no game runs, and the game is opened again.
export async function plantTwelveFloors(page, address) {
  await page.goto(address + "manifest.webmanifest");
  const floors = await page.evaluate(() => {
    const store = JSON.parse(localStorage.getItem("chefstack/prefs"));
    for (const key in store) {
      let save;
      try { save = JSON.parse(store[key].text); } catch (e) { continue; }
      if (!save || !Array.isArray(save.restaurant)) continue;
      const place = save.restaurant[save.restaurant.length - 1];
      const first = place.kitchen[0];
      if (!first) return 0;
      for (let i = place.kitchen.length; i < 12; i++) place.kitchen.push({ ...first, level: 1 + i * 5, floor: i, cash: 100 * i });
      store[key].text = JSON.stringify(save);
      localStorage.setItem("chefstack/prefs", JSON.stringify(store));
      return place.kitchen.length;
    }
    return 0;
  });
  await page.goto(address);
  await waitForScene(page, "Game");
  return floors;
}

// A new game up to its first kitchen.
export async function buyFirstKitchen(page) {
  await waitForScene(page, "Game");
  await page.waitForFunction(() => ChefWeb.locate("BarrierSlot/Unlock/UnlockCash") !== null, { timeout: 30000 });
  await tap(page, "BarrierSlot/Unlock/UnlockCash", () => ChefWeb.locate("/Floor1/CookButton") !== null);
}
