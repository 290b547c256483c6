// The browser build in Debian's chromium (headless, software WebGL): the menu draws, a setting
// changed by a tap survives a reload, and a tap through the level selection plays level 1.
//   node browser/browser_test.mjs SITE_DIR [PICTURE.png]
// Prints the figures it measured (first menu frame, logic cost per frame) as one JSON line.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import playwright from "playwright-core";

const site = path.resolve(process.argv[2] || "build-web/game/site");
const picture = process.argv[3];
const W = 1280, H = 720;  // the replays' window: the taps below are where its buttons are

function fail(why) {
  console.error("FAIL: " + why);
  process.exit(1);
}

// ---------------------------------------------------------------- the page, served
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://x");
  const file = path.join(site, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ""));
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    return res.end();
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

// ---------------------------------------------------------------- PNG pixels (8-bit RGB/RGBA)
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("latin1", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// Drawn: many colours and a spread of brightness, not one flat fill.
function drawnness(png) {
  const { pixels, channels } = decodePng(png);
  const colours = new Set();
  let sum = 0, sq = 0, n = 0;
  for (let i = 0; i < pixels.length; i += channels * 7) {
    const l = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
    colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
    sum += l;
    sq += l * l;
    n++;
  }
  const mean = sum / n;
  return { colours: colours.size, spread: Math.sqrt(Math.max(sq / n - mean * mean, 0)) };
}

function expectDrawn(png, what) {
  const d = drawnness(png);
  if (d.colours < 50 || d.spread < 8) fail(`${what}: the canvas looks blank (${d.colours} colours, spread ${d.spread.toFixed(1)})`);
  return d;
}

// ---------------------------------------------------------------- the browser
const chromium = (() => {
  for (const name of ["chromium", "chromium-browser"])
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  fail("no chromium on PATH (./web installs Debian's)");
})();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "roomlock-chromium-"));
const root = typeof process.getuid === "function" && process.getuid() === 0;
const context = await playwright.chromium.launchPersistentContext(profile, {
  executablePath: chromium,
  headless: true,
  chromiumSandbox: !root,  // the sandbox cannot run as root
  viewport: { width: W, height: H },
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"],
});
const page = context.pages()[0] || (await context.newPage());
const errors = [];
page.on("pageerror", (e) => errors.push(String(e)));
page.on("console", (m) => { if (process.env.ROOMLOCK_WEB_VERBOSE) console.log("page: " + m.text()); });

const state = () => page.evaluate(() => (window.Module && Module.roomlock) ? { ...Module.roomlock, syncs: Module.roomlockSyncs || 0 } : null);
async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state().catch(() => null);
    if (s && test(s)) return s;
    if (errors.length) fail(`${what}: page error: ${errors[0]}`);
    if (Date.now() > end) fail(`${what}: not within ${seconds} s (state ${JSON.stringify(s)})`);
    await new Promise((r) => setTimeout(r, 250));
  }
}
// Game time only moves with frames (a slow frame counts at most 0.1 s), so waits are in frames.
async function frames(n) {
  const start = (await state()).frames;
  await until(`${n} frames`, (s) => s.frames >= start + n, Math.max(120, n * 8));  // software WebGL on a busy machine
}
const pref = (key) => page.evaluate((k) => Module.ccall("roomlock_pref_int", "number", ["string", "number"], [k, -1]), key);
// ROOMLOCK_WEB_SHOTS=DIR keeps a picture of each step there.
let shots = 0;
async function shot(name = "step") {
  const png = await page.screenshot({ type: "png" });
  if (process.env.ROOMLOCK_WEB_SHOTS)
    fs.writeFileSync(path.join(process.env.ROOMLOCK_WEB_SHOTS, `${String(++shots).padStart(2, "0")}-${name}.png`), png);
  return png;
}
// A short press, as a finger's tap: a long one reads as a hold on the level cards' scroll view.
async function tap(x, y, settle = 12) {
  await page.mouse.click(x, y, { delay: 150 });
  await frames(settle);
}

const figures = {};
try {
  // First visit: the menu, then the sound switch (a setting) tapped.
  const t0 = Date.now();
  await page.goto(base + "?language=ENGLISH" + (process.env.ROOMLOCK_WEB_QUERY || ""));
  let s = await until("the menu scene", (s) => s.scene === "start" && s.frames > 5, 180);
  figures.firstMenuFrameSeconds = +(s.firstMenuFrameMs / 1000).toFixed(2);
  figures.pageToMenuSeconds = +((Date.now() - t0) / 1000).toFixed(1);
  await frames(40);  // the menu's fade-in
  expectDrawn(await shot("menu"), "main menu");

  const keys = ["IS_CLOSE_SOUND", "IS_CLOSE_MUSIC"];
  const before = await Promise.all(keys.map(pref));
  const syncs = (await state()).syncs;
  await tap(1190, 88);
  const after = await Promise.all(keys.map(pref));
  if (after.every((v, i) => v === before[i])) fail(`the sound switch changed no setting (${keys}: ${before} -> ${after})`);
  await until("the setting copied to IndexedDB", (s) => s.syncs > syncs, 30);

  // A reload (no language in the address now) continues with what was stored.
  await page.goto(base + (process.env.ROOMLOCK_WEB_QUERY ? "?" + process.env.ROOMLOCK_WEB_QUERY.slice(1) : ""));
  await until("the menu after a reload", (s) => s.scene === "start" && s.frames > 5, 180);
  const reloaded = await Promise.all(keys.map(pref));
  if (reloaded.some((v, i) => v !== after[i])) fail(`the setting was lost on reload (${keys}: ${after} -> ${reloaded})`);
  const language = await page.evaluate(() => Module.ccall("roomlock_pref_int", "number", ["string", "number"], ["__none__", 7]));
  if (language !== 7) fail("a missing key does not read as its default");
  await frames(40);

  // Start game -> level selection -> level 1 (its package is fetched while the loading panel shows).
  await tap(640, 497, 40);
  await shot("level-selection");
  await tap(287, 575, 5);
  await shot("level-1-asked");
  s = await until("level 1", (s) => s.scene === "level1", 240);
  await frames(30);
  expectDrawn(await shot(), "level 1 story");
  // The story (two taps), then the guide's pages (a tap after the last one moves the opening
  // dialog on, which is where a player goes too).
  await tap(640, 360, 10);
  await tap(640, 360, 40);
  for (let i = 0; i < 5; i++) await tap(640, 615, 20);
  await frames(40);
  const png = await shot();
  figures.level1 = expectDrawn(png, "level 1");
  if (picture) fs.writeFileSync(picture, png);
  s = await state();
  figures.logicMsPerFrame = +s.meanStepMs.toFixed(2);
  const fps = s.frames;
  await new Promise((r) => setTimeout(r, 5000));
  figures.framesPerSecond = +(((await state()).frames - fps) / 5).toFixed(1);
  if (errors.length) fail("page error: " + errors[0]);
  console.log("figures: " + JSON.stringify(figures));
  console.log("PASS");
} finally {
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
