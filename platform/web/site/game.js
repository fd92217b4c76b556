// The page's side of the web backend: drawing on the canvas, sound, pointer and visibility
// events, the phone's safe area. The game calls ChefWeb.*; ChefWeb calls the game's exported
// functions (Module._chef_*).
"use strict";
var ChefWeb = (function () {
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", { alpha: false });   // the game covers every pixel
  const sprites = [];            // id -> Image
  let runs = [];
  let clips = 0;
  // What can be seen: the canvas, narrowed by each clip in force (x0, y0, x1, y1). Whatever
  // lies wholly outside is not drawn at all (floors scrolled away, for one).
  const seen = [[0, 0, 1, 1]];
  const outside = (x0, y0, x1, y1) => {
    const v = seen[seen.length - 1];
    return x1 <= v[0] || y1 <= v[1] || x0 >= v[2] || y0 >= v[3];
  };
  const api = { answer: null };

  // ---- size ----
  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  api.canvasWidth = () => { fitCanvas(); return canvas.width; };
  api.canvasHeight = () => { fitCanvas(); return canvas.height; };
  const insets = document.getElementById("insets");
  api.inset = (side) => {
    const style = getComputedStyle(insets);
    const value = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side];
    return (parseFloat(value) || 0) * (window.devicePixelRatio || 1);
  };

  // ---- drawing ----
  function rgba(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return "rgba(" + c(r) + "," + c(g) + "," + c(b) + "," + Math.min(1, Math.max(0, a)) + ")";
  }
  // For tests: frames begun, and how many texts the last whole frame drew larger than the
  // scene's size (the player's text size at work)...
  api.frames = 0;
  api.enlargedTexts = 0;
  api.focusRing = false;   // and whether it had the keyboard's ring
  let enlarging = 0, focusDrawn = false;
  api.begin = (w, h) => {
    api.frames++;
    api.enlargedTexts = enlarging;
    enlarging = 0;
    api.focusRing = focusDrawn;
    focusDrawn = false;
    frame++;
    madeThisFrame = 0;
    if (frame % 60 === 0) sweep(false);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.filter = "none";
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, w, h);
    clips = 0;
    seen.length = 0;
    seen.push([0, 0, w, h]);
  };
  api.focus = (x, y, w, h, width) => {
    focusDrawn = true;
    // A bright ring with a dark edge, seen on light and dark pictures alike.
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    const ring = (grow, thickness, colour) => {
      ctx.strokeStyle = colour;
      ctx.lineWidth = thickness;
      ctx.strokeRect(x - grow + thickness / 2, y - grow + thickness / 2, w + 2 * grow - thickness, h + 2 * grow - thickness);
    };
    ring(width * 1.5, width * 1.5, "rgba(40,20,0,0.78)");
    ring(width, width, "rgb(255,215,0)");
    ctx.restore();
  };
  api.flush = () => { ctx.getImageData(0, 0, 1, 1); };   // waits for the raster (benchmarks only)
  const splash = document.getElementById("splash");
  api.end = () => {
    while (clips > 0) { ctx.restore(); clips--; }
    if (!window.chefDrawn && api.picturesReady()) {   // the game's first whole frame: the splash goes
      window.chefDrawn = true;
      if (splash) splash.classList.add("gone");
    }
  };
  api.clip = (x, y, w, h) => {
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    clips++;
    const v = seen[seen.length - 1];
    seen.push([Math.max(v[0], x), Math.max(v[1], y), Math.min(v[2], x + w), Math.min(v[3], y + h)]);
  };
  api.unclip = () => { if (clips > 0) { ctx.restore(); clips--; if (seen.length > 1) seen.pop(); } };
  // ---- downloads ----
  // Every picture and both fonts are fetched and decoded from the start, while the loading
  // scene plays, so the game scene is never shown with one missing (the game waits for
  // picturesReady()). A picture that could not be fetched is asked for again a few times.
  const url = (name) => (window.chefUrl ? chefUrl(name) : name);
  const pictures = new Map();   // name -> Image
  let picturesWaiting = 0, fontsReady = false;
  function fetchPicture(name) {
    if (pictures.has(name)) return pictures.get(name);
    const image = new Image();
    image.decoding = "async";
    pictures.set(name, image);
    picturesWaiting++;
    let tries = 0;
    const load = () => {
      image.src = url("sprites/" + name + ".svg") + (tries ? "?try=" + tries : "");
      image.decode().then(() => { picturesWaiting--; image.chefReady = image.naturalWidth > 0; }, () => {
        if (++tries < 4) setTimeout(load, 500 * tries);
        else { picturesWaiting--; if (window.chefFailed) chefFailed("pictures"); }
      });
    };
    load();
    return image;
  }
  if (window.chefFiles)
    for (const name in chefFiles.names) {
      const m = /^sprites\/(.*)\.svg$/.exec(name);
      if (m) fetchPicture(m[1]);
    }
  api.fontsLoaded = () => Promise.all([document.fonts.load('40px "DejaVu Sans"'), document.fonts.load('bold 40px "DejaVu Sans"')])
    .then(() => { fontsReady = true; }, () => { fontsReady = true; });
  api.fontsLoaded();
  api.picturesReady = () => picturesWaiting === 0 && fontsReady;
  api.sprite = (id, name) => { sprites[id] = fetchPicture(name); };
  // Decoded (told once, not asked of the picture every draw).
  function ready(image) { return image && image.chefReady === true; }

  // ---- bitmaps made once ----
  // Every picture, skeleton part, rounded box and text is drawn into a bitmap of its own once
  // per size and look and copied from there each frame, so the browser does not render the
  // vector art or lay letters out again every frame. A bitmap unused for a few seconds goes.
  const bitmaps = new Map();   // key -> { canvas, used, pixels }
  let frame = 0, madeThisFrame = 0, bitmapPixels = 0;
  const keepFrames = 300, mostPerFrame = 24, mostPixels = 48e6;
  // For tests and the benchmark: bitmaps kept, and how many were made in all.
  api.bitmapsMade = 0;
  api.bitmapStats = () => ({ kept: bitmaps.size, pixels: bitmapPixels, made: api.bitmapsMade });
  function sweep(all) {
    for (const [key, b] of bitmaps)
      if (all || frame - b.used > keepFrames) { bitmaps.delete(key); bitmapPixels -= b.pixels; }
  }
  // The bitmap under `key`, painted by `paint(context)` at w x h when first asked for. Null when
  // too many were made this frame already (the caller draws the slow way this once).
  function bitmap(key, w, h, paint) {
    const known = bitmaps.get(key);
    if (known) { known.used = frame; return known.canvas; }
    if (madeThisFrame >= mostPerFrame) return null;
    madeThisFrame++;
    api.bitmapsMade++;
    if (bitmapPixels + w * h > mostPixels) sweep(true);
    const made = document.createElement("canvas");
    made.width = w; made.height = h;
    paint(made.getContext("2d"));
    bitmaps.set(key, { canvas: made, used: frame, pixels: w * h });
    bitmapPixels += w * h;
    return made;
  }
  const colourKey = (r, g, b) => (r >= 1 && g >= 1 && b >= 1) ? "" : r.toFixed(3) + "," + g.toFixed(3) + "," + b.toFixed(3);
  // A picture at w x h device pixels, multiplied by a colour and greyed as asked.
  function picture(id, image, w, h, r, g, b, greyed) {
    w = Math.max(1, Math.round(w)); h = Math.max(1, Math.round(h));
    const tinted = r < 1 || g < 1 || b < 1;
    return bitmap(id + "|" + w + "|" + h + "|" + colourKey(r, g, b) + (greyed ? "|g" : ""), w, h, (c) => {
      if (greyed) c.filter = "grayscale(1)";
      c.drawImage(image, 0, 0, w, h);
      c.filter = "none";
      if (!tinted) return;
      c.globalCompositeOperation = "multiply";
      c.fillStyle = rgba(r, g, b, 1);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = "destination-in";
      c.drawImage(image, 0, 0, w, h);
    });
  }
  // Skeleton parts change size as their bones move: their bitmaps come in steps of a
  // sixteenth of an octave (4%), made at the step above and drawn a little smaller.
  const step = (v) => Math.max(1, Math.ceil(Math.pow(2, Math.ceil(Math.log2(Math.max(v, 1)) * 16 - 1e-6) / 16) - 0.01));
  const greyOf = (r, g, b) => 0.2126 * r + 0.7152 * g + 0.0722 * b;
  function roundedBox(w, h, radius, r, g, b) {
    w = Math.max(1, Math.round(w)); h = Math.max(1, Math.round(h));
    radius = Math.min(radius, w / 2, h / 2);
    return bitmap("box|" + w + "|" + h + "|" + radius.toFixed(2) + "|" + rgba(r, g, b, 1), w, h, (c) => {
      c.fillStyle = rgba(r, g, b, 1);
      c.beginPath();
      c.roundRect(0, 0, w, h, radius);
      c.fill();
    });
  }

  api.image = (id, x, y, w, h, angle, px, py, r, g, b, a, fill, amount, fromEnd, greyed, aspect, radius) => {
    const image = id ? sprites[id] : null;
    if (id && !ready(image)) return;   // not loaded yet: left out, as on the desktop
    if (image && aspect) {
      const ratio = image.naturalWidth / image.naturalHeight;
      const fw = Math.min(w, h * ratio), fh = Math.min(h, w / ratio);
      x += (w - fw) / 2; y += (h - fh) / 2; w = fw; h = fh;
    }
    if (angle === 0 && outside(x, y, x + w, y + h)) return;
    const shaped = angle !== 0 || (fill !== 0 && amount < 1);
    if (shaped) {
      ctx.save();
      if (angle !== 0) {
        ctx.translate(px, py);
        ctx.rotate(-angle * Math.PI / 180);
        ctx.translate(-px, -py);
      }
      if (fill !== 0 && amount < 1) {
        amount = Math.max(0, amount);
        ctx.beginPath();
        if (fill === 1) ctx.rect(fromEnd ? x + w * (1 - amount) : x, y, w * amount, h);
        else if (fill === 2) ctx.rect(x, fromEnd ? y : y + h * (1 - amount), w, h * amount);
        else {
          const cx = x + w / 2, cy = y + h / 2, reach = Math.hypot(w, h);
          const start = -Math.PI / 2, sweep = amount * 2 * Math.PI;
          ctx.moveTo(cx, cy);
          ctx.arc(cx, cy, reach, start, fromEnd ? start - sweep : start + sweep, !!fromEnd);
          ctx.closePath();
        }
        ctx.clip();
      }
    }
    ctx.globalAlpha = Math.min(1, Math.max(0, a));
    if (image) {
      const made = picture(id, image, w, h, r, g, b, greyed);
      if (made && angle === 0) ctx.drawImage(made, Math.round(x), Math.round(y));   // a plain copy, pixel for pixel
      else if (made) ctx.drawImage(made, x, y, w, h);
      else {   // the slow way, this frame only
        if (greyed) ctx.filter = "grayscale(1)";
        ctx.drawImage(image, x, y, w, h);
        ctx.filter = "none";
      }
    } else {
      if (greyed) r = g = b = greyOf(r, g, b);
      const made = radius > 0 ? roundedBox(w, h, radius, r, g, b) : null;
      if (made) ctx.drawImage(made, Math.round(x), Math.round(y));
      else { ctx.fillStyle = rgba(r, g, b, 1); ctx.fillRect(x, y, w, h); }
    }
    if (shaped) ctx.restore();
  };
  api.part = (id, a, b, c, d, e, f, r, g, bl, al) => {
    const image = sprites[id];
    if (!ready(image)) return;
    const sw = Math.hypot(a, b), sh = Math.hypot(c, d);
    if (sw <= 0 || sh <= 0) return;
    if (outside(Math.min(e, e + a, e + c, e + a + c), Math.min(f, f + b, f + d, f + b + d),
                Math.max(e, e + a, e + c, e + a + c), Math.max(f, f + b, f + d, f + b + d))) return;
    ctx.setTransform(a / sw, b / sw, c / sh, d / sh, e, f);
    ctx.globalAlpha = Math.min(1, Math.max(0, al));
    ctx.drawImage(picture(id, image, step(sw), step(sh), r, g, bl, false) || image, 0, 0, sw, sh);
    ctx.setTransform(1, 0, 0, 1, 0, 0);   // the clip in force stays: it is not part of the transform
  };

  // ---- texts ----
  // Lines are laid out from the font's own metrics, as the desktop's font renderer does: each
  // line is the font's line skip high, its baseline the font's ascent below the line's top,
  // both rounded up to whole pixels at the text's whole-pixel size. DejaVu Sans, both weights,
  // from its horizontal header (tools/web checks that the fonts it ships still have them).
  const font = { unitsPerEm: 2048, ascender: 1901, descender: -483, lineGap: 0 };
  const ascentOf = (size) => Math.ceil(size * font.ascender / font.unitsPerEm - 1e-6);
  const lineSkipOf = (size) => Math.ceil(size * (font.ascender - font.descender + font.lineGap) / font.unitsPerEm - 1e-6);
  api.fontMetrics = (size) => ({ ascent: ascentOf(size), lineSkip: lineSkipOf(size) });
  const meter = document.createElement("canvas").getContext("2d");
  api.run = (text, tintedRun, r, g, b, a) => { runs.push({ text, colour: tintedRun ? rgba(r, g, b, a) : null }); };
  const fontOf = (size, bold) => (bold ? "bold " : "") + size + 'px "DejaVu Sans", "Chef Sans", sans-serif';
  const widthOf = (line) => line.reduce((s, p) => s + meter.measureText(p.text).width, 0);
  // Lines of coloured pieces at the meter's font, broken at new lines and (when wrapping) at
  // spaces that would pass `width`; the spaces that end a line take no room.
  function layout(pieces, own, width, wrap) {
    const lines = [[]];
    for (const piece of pieces) {
      const parts = piece.text.split("\n");
      parts.forEach((part, i) => {
        if (i > 0) lines.push([]);
        if (part.endsWith("\r")) part = part.slice(0, -1);
        const words = wrap ? part.split(/(?<= )(?=[^ ])/) : [part];
        for (const word of words) {
          if (!word) continue;
          const line = lines[lines.length - 1];
          if (wrap && line.length > 0 && widthOf(line) + meter.measureText(word.trimEnd()).width > width) lines.push([]);
          lines[lines.length - 1].push({ text: word, colour: piece.colour || own });
        }
      });
    }
    for (const line of lines) {
      const last = line.length - 1;
      if (last >= 0) line[last] = { text: line[last].text.trimEnd(), colour: line[last].colour };
    }
    return lines;
  }
  // The player's larger text: the size from `largest` down that still fits the box, never
  // below the scene's own `size`. Remembered per text and box, as the text is drawn every frame.
  const fitted = new Map();
  function fittedSize(pieces, size, largest, bold, width, height, wrap) {
    const key = pieces.map((p) => p.text).join("\u0001") + "|" + size + "|" + largest + "|" + bold + "|" + width + "|" + height + "|" + wrap;
    const known = fitted.get(key);
    if (known !== undefined) return known;
    let at = largest;
    for (let attempt = 0; attempt < 6 && at > size; attempt++) {
      meter.font = fontOf(at, bold);
      const lines = layout(pieces, null, Math.round(width), wrap);
      const w = Math.max(0, ...lines.map(widthOf)), h = lines.length * lineSkipOf(at);
      if (w <= width + 1 && h <= height + 1) break;
      const shrink = Math.min(w > 0 ? width / w : 1, h > 0 ? height / h : 1);
      at = Math.max(size, Math.floor(at * Math.min(shrink, 0.95)));
    }
    if (fitted.size > 4000) fitted.clear();
    fitted.set(key, at);
    return at;
  }
  // A text block at its own size: lines a line skip apart, the outline of every line under
  // the letters, `pad` pixels of outline around it.
  function textBlock(pieces, own, size, bold, outline, outlineColour, width, wrap, hAlign) {
    const key = "t|" + pieces.map((p) => p.text + "\u0002" + (p.colour || "")).join("\u0001") + "|" + own + "|" + size + "|" +
                bold + "|" + outline + "|" + outlineColour + "|" + (wrap ? width : "") + "|" + hAlign;
    const known = bitmaps.get(key);
    if (known) { known.used = frame; return known.block; }
    if (madeThisFrame >= mostPerFrame) return null;
    meter.font = fontOf(size, bold);
    const lines = layout(pieces, own, width, wrap);
    const widths = lines.map(widthOf);
    const blockW = Math.ceil(Math.max(0, ...widths) - 0.01);
    if (blockW <= 0) return null;
    const pad = outline, lineSkip = lineSkipOf(size), ascent = ascentOf(size);
    const w = blockW + 2 * pad, h = lines.length * lineSkip + 2 * pad;
    const canvas = bitmap(key, w, h, (c) => {
      c.font = fontOf(size, bold);
      c.textBaseline = "alphabetic";
      c.lineJoin = "round";
      for (let pass = outline > 0 ? 0 : 1; pass < 2; pass++) {
        lines.forEach((line, i) => {
          let cx = pad + (blockW - widths[i]) * hAlign / 2;
          const cy = pad + i * lineSkip + ascent;
          for (const piece of line) {
            if (pass === 0) {
              c.strokeStyle = outlineColour;
              c.lineWidth = outline * 2;
              c.strokeText(piece.text, cx, cy);
            } else {
              c.fillStyle = piece.colour;
              c.fillText(piece.text, cx, cy);
            }
            cx += c.measureText(piece.text).width;
          }
        });
      }
    });
    const block = { canvas, pad, width: w, height: h };
    bitmaps.get(key).block = block;
    return block;
  }
  // A label in its box (device pixels), drawn scaled by (sx, sy) from its block. Sizes come in
  // whole pixels; `outlineShare` is the outline's width per pixel of size.
  api.text = (x, y, w, h, size, bold, r, g, b, a, or, og, ob, oa, outlineShare, alignment, wrap, sx, sy, largest) => {
    const pieces = runs; runs = [];
    const own = rgba(r, g, b, 1);
    const width = Math.round(w / sx);
    if (largest > size) {
      const authored = size;
      size = fittedSize(pieces, size, largest, bold, w / sx, h / sy, wrap);
      if (size > authored) enlarging++;
    }
    const outline = outlineShare > 0 && oa > 0 ? Math.max(1, Math.round(outlineShare * size)) : 0;
    const block = textBlock(pieces, own, size, bold, outline, outline ? rgba(or, og, ob, oa) : "", width, wrap, alignment % 3);
    if (!block) return;
    const hAlign = alignment % 3, vAlign = Math.floor(alignment / 3);
    const padX = block.pad * sx, padY = block.pad * sy, bw = block.width * sx, bh = block.height * sy;
    let dx = x - padX + (w - (bw - 2 * padX)) * hAlign / 2, dy = y - padY + (h - (bh - 2 * padY)) * vAlign / 2;
    if (sx === 1 && sy === 1) { dx = Math.round(dx); dy = Math.round(dy); }   // whole pixels keep letters sharp
    if (outside(dx, dy, dx + bw, dy + bh)) return;
    ctx.globalAlpha = Math.min(1, Math.max(0, a));
    ctx.drawImage(block.canvas, dx, dy, bw, bh);
  };

  // ---- sound ----
  let audio = null;
  const buffers = new Map();
  const channels = {};
  const wanted = {};    // loops asked for before the first tap
  function channel(name) {
    if (!channels[name]) channels[name] = { gain: null, source: null, muted: false };
    const ch = channels[name];
    if (audio && !ch.gain) { ch.gain = audio.createGain(); ch.gain.gain.value = ch.muted ? 0 : 1; ch.gain.connect(audio.destination); }
    return ch;
  }
  // The browser's sounds are Ogg Opus, a tenth of the WAV's size; a browser that cannot play
  // Opus gets the WAV. Fetched once audio may play (after the first tap), never before play.
  function decoded(name, ext) {
    return fetch(url("audio/" + name + ext)).then((r) => {
      if (!r.ok) throw new Error(r.status);
      return r.arrayBuffer();
    }).then((data) => audio.decodeAudioData(data));
  }
  function clip(name) {
    if (!buffers.has(name))
      buffers.set(name, decoded(name, ".opus").catch(() => decoded(name, ".wav")).catch(() => null));
    return buffers.get(name);
  }
  function startLoop(name, clipName) {
    const ch = channel(name);
    if (ch.source) { try { ch.source.stop(); } catch (e) {} ch.source = null; }
    ch.clip = clipName;
    clip(clipName).then((buffer) => {
      if (!buffer || ch.clip !== clipName) return;
      const source = audio.createBufferSource();
      source.buffer = buffer; source.loop = true;
      source.connect(ch.gain);
      source.start();
      ch.source = source;
    });
  }
  api.unlockAudio = () => {
    if (audio) { if (audio.state === "suspended") audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    if (window.chefKeepSounds) chefKeepSounds();
    for (const name in wanted) startLoop(name, wanted[name]);
  };
  api.audioLoop = (name, clipName) => { wanted[name] = clipName; if (audio) startLoop(name, clipName); };
  api.audioStop = (name) => {
    delete wanted[name];
    const ch = channel(name);
    ch.clip = null;
    if (ch.source) { try { ch.source.stop(); } catch (e) {} ch.source = null; }
  };
  api.audioOnce = (name, clipName, volume) => {
    if (!audio) return;
    const ch = channel(name);
    clip(clipName).then((buffer) => {
      if (!buffer) return;
      const source = audio.createBufferSource();
      const gain = audio.createGain();
      gain.gain.value = volume;
      source.buffer = buffer;
      source.connect(gain).connect(ch.gain);
      source.start();
    });
  };
  api.audioMute = (name, muted) => {
    const ch = channel(name);
    ch.muted = !!muted;
    if (ch.gain) ch.gain.gain.value = muted ? 0 : 1;
  };

  // ---- input and life ----
  function at(e) {
    const rect = canvas.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    return [(e.clientX - rect.left) * dpr, (e.clientY - rect.top) * dpr];
  }
  let pointer = null;   // one finger (or the mouse) is one press
  canvas.addEventListener("pointerdown", (e) => {
    api.unlockAudio();
    if (pointer !== null || !Module.started) return;
    pointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
    const [x, y] = at(e);
    Module._chef_event(0, x, y, 0);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerId !== pointer || !Module.started) return;
    const [x, y] = at(e);
    Module._chef_event(1, x, y, 0);
  });
  const release = (e) => {
    if (e.pointerId !== pointer || !Module.started) return;
    pointer = null;
    const [x, y] = at(e);
    Module._chef_event(2, x, y, 0);
  };
  canvas.addEventListener("pointerup", release);
  canvas.addEventListener("pointercancel", release);
  canvas.addEventListener("wheel", (e) => {
    const [x, y] = at(e);
    if (Module.started) Module._chef_event(3, x, y, -e.deltaY / 100);
    e.preventDefault();
  }, { passive: false });
  // The keys the game knows, by its own numbers: Escape, S, Space, Back, Tab, Shift+Tab, the
  // arrows and Enter. Held down is one press; the page neither scrolls nor moves its own focus.
  window.addEventListener("keydown", (e) => {
    const keys = { Escape: 0, s: 1, S: 1, " ": 2, Backspace: 3, Tab: e.shiftKey ? 5 : 4, ArrowUp: 6, ArrowDown: 7,
                   ArrowLeft: 8, ArrowRight: 9, Enter: 10 };
    if (!(e.key in keys) || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    if (!e.repeat && Module.started) Module._chef_event(6, keys[e.key], 0, 0);
  });
  document.addEventListener("visibilitychange", () => {
    if (!Module.started) return;   // the module's functions exist only once it runs
    if (document.hidden) Module._chef_hide_now(); else Module._chef_show_now();
  });
  window.addEventListener("pagehide", () => { if (Module.started) Module._chef_hide_now(); });

  api.fatal = (message) => {
    const box = document.getElementById("message");
    box.textContent = "Chef Stack cannot start: " + message;
    box.hidden = false;
    console.error(message);
  };

  // For tests and tools: ask the game something; the answer comes back in ChefWeb.answer.
  function ask(name, text) {
    api.answer = null;
    if (!window.Module || !Module.started) return null;   // not running yet
    if (text === undefined) Module["_" + name]();
    else Module.ccall(name, null, ["string"], [text]);
    return api.answer;
  }
  api.sceneName = () => ask("chef_scene_name");
  api.drawBench = (frames) => { Module._chef_draw_bench(frames); return api.answer[0]; };
  api.locate = (suffix) => {
    const r = ask("chef_locate", suffix), dpr = window.devicePixelRatio || 1;
    return r && r[0] >= 0 ? { x: (r[0] + r[2] / 2) / dpr, y: (r[1] + r[3] / 2) / dpr, width: r[2] / dpr, height: r[3] / dpr } : null;
  };
  api.label = (suffix) => ask("chef_text", suffix);
  return api;
})();
