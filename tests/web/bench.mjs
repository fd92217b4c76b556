// The browser's frame benchmark: the game's twelve-floor restaurant and a bare page that only
// clears a canvas of the same size every frame, in turn in the same Chromium as a phone
// (390x844 at 3x), unthrottled and at 4x CPU throttling (the usual stand-in for a mid-range
// phone). Prints each mean frame and the ratio game/bare per round, and the median of the
// rounds. A figure to read, not a pass or fail.
//   node bench.mjs [ROUNDS]   (5 unless given; the site from tools/web --build-only)
import { serve, launch, phone, phoneAgent, waitForScene, buyFirstKitchen, plantTwelveFloors } from "./site.mjs";

const rounds = Number(process.argv[2] || 5);
const frames = 240;
const server = await serve();
const browser = await launch();

// Mean time between display frames over `frames` frames, after a short warm-up.
const meanFrame = (page, n) => page.evaluate((n) => new Promise((ok) => {
  let count = -30, start = 0;
  const step = (t) => {
    if (count === 0) start = t;
    if (++count <= n) requestAnimationFrame(step); else ok((t - start) / n);
  };
  requestAnimationFrame(step);
}), n);

const bareHtml = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;background:#000}canvas{position:fixed;inset:0;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById("c"), ctx = c.getContext("2d");
c.width = Math.round(c.clientWidth * devicePixelRatio); c.height = Math.round(c.clientHeight * devicePixelRatio);
const frame = () => { ctx.fillStyle = "#000"; ctx.fillRect(0, 0, c.width, c.height); requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script>`;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
try {
  const game = await browser.newPage();
  await game.emulate({ viewport: phone, userAgent: phoneAgent });
  await game.goto(server.address);
  await buyFirstKitchen(game);
  const floors = await plantTwelveFloors(game, server.address);
  await game.waitForFunction(() => ChefWeb.locate("/Floor12/CookButton") !== null, { timeout: 30000 });
  if (floors !== 12) throw new Error("the twelve-floor save was not planted");
  const bare = await browser.newPage();
  await bare.emulate({ viewport: phone, userAgent: phoneAgent });
  await bare.setContent(bareHtml);
  const sessions = { game: await game.createCDPSession(), bare: await bare.createCDPSession() };

  for (const rate of [1, 4]) {
    const ratios = [], games = [], bares = [];
    for (let round = 0; round < rounds; round++) {
      const figure = {};
      for (const [name, page] of [["game", game], ["bare", bare]]) {
        await page.bringToFront();
        await sessions[name].send("Emulation.setCPUThrottlingRate", { rate });
        figure[name] = await meanFrame(page, rate === 1 ? frames : frames / 4);
        await sessions[name].send("Emulation.setCPUThrottlingRate", { rate: 1 });
      }
      games.push(figure.game); bares.push(figure.bare); ratios.push(figure.game / figure.bare);
      console.log(`${rate}x CPU round ${round + 1}: game ${figure.game.toFixed(1)} ms, bare ${figure.bare.toFixed(1)} ms, ratio ${(figure.game / figure.bare).toFixed(2)}`);
    }
    console.log(`${rate}x CPU median of ${rounds}: game ${median(games).toFixed(1)} ms, bare ${median(bares).toFixed(1)} ms, ratio ${median(ratios).toFixed(2)}`);
  }
  await game.bringToFront();
  await game.evaluate(() => ChefWeb.drawBench(10));
  const draw = await game.evaluate(() => ChefWeb.drawBench(60));
  console.log(`drawing alone, twelve floors at 390x844x3: ${draw.toFixed(2)} ms a frame`);
} finally {
  await browser.close();
  server.close();
}
