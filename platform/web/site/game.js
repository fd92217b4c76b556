// The page's side of the web backend: drawing on the canvas, sound, pointer and visibility
// events, the phone's safe area. The game calls ChefWeb.*; ChefWeb calls the game's exported
// functions (Module._chef_*).
"use strict";
var ChefWeb = (function () {
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d");
  const sprites = [];            // id -> Image
  const tinted = new Map();      // "id|w|h|colour" -> canvas
  let runs = [];
  let clips = 0;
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
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.filter = "none";
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, w, h);
    clips = 0;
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
  api.end = () => { while (clips > 0) { ctx.restore(); clips--; } };
  api.clip = (x, y, w, h) => {
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    clips++;
  };
  api.unclip = () => { if (clips > 0) { ctx.restore(); clips--; } };
  api.sprite = (id, name) => {
    const image = new Image();
    image.decoding = "async";
    image.src = "sprites/" + name + ".svg";
    sprites[id] = image;
  };
  function ready(image) { return image && image.complete && image.naturalWidth > 0; }
  // A picture multiplied by a colour, made once per size and colour.
  function tint(id, image, w, h, r, g, b) {
    if (r >= 1 && g >= 1 && b >= 1) return image;
    w = Math.max(1, Math.ceil(w)); h = Math.max(1, Math.ceil(h));
    const key = id + "|" + w + "|" + h + "|" + r.toFixed(3) + "," + g.toFixed(3) + "," + b.toFixed(3);
    let made = tinted.get(key);
    if (!made) {
      if (tinted.size > 400) tinted.clear();
      made = document.createElement("canvas");
      made.width = w; made.height = h;
      const c = made.getContext("2d");
      c.drawImage(image, 0, 0, w, h);
      c.globalCompositeOperation = "multiply";
      c.fillStyle = rgba(r, g, b, 1);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = "destination-in";
      c.drawImage(image, 0, 0, w, h);
      tinted.set(key, made);
    }
    return made;
  }
  api.image = (id, x, y, w, h, angle, px, py, r, g, b, a, fill, amount, fromEnd, grey, aspect, radius) => {
    const image = id ? sprites[id] : null;
    if (id && !ready(image)) return;   // not loaded yet: left out, as on the desktop
    ctx.save();
    if (angle !== 0) {
      ctx.translate(px, py);
      ctx.rotate(-angle * Math.PI / 180);
      ctx.translate(-px, -py);
    }
    if (image && aspect) {
      const ratio = image.naturalWidth / image.naturalHeight;
      const fw = Math.min(w, h * ratio), fh = Math.min(h, w / ratio);
      x += (w - fw) / 2; y += (h - fh) / 2; w = fw; h = fh;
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
    ctx.globalAlpha = Math.min(1, Math.max(0, a));
    if (grey) ctx.filter = "grayscale(1)";
    if (image) {
      ctx.drawImage(tint(id, image, w, h, r, g, b), x, y, w, h);
    } else {
      ctx.fillStyle = rgba(r, g, b, 1);
      if (radius > 0 && ctx.roundRect) { ctx.beginPath(); ctx.roundRect(x, y, w, h, Math.min(radius, w / 2, h / 2)); ctx.fill(); }
      else ctx.fillRect(x, y, w, h);
    }
    ctx.restore();
  };
  api.part = (id, a, b, c, d, e, f, r, g, bl, al) => {
    const image = sprites[id];
    if (!ready(image)) return;
    const sw = Math.hypot(a, b), sh = Math.hypot(c, d);
    if (sw <= 0 || sh <= 0) return;
    ctx.save();
    ctx.setTransform(a / sw, b / sw, c / sh, d / sh, e, f);
    ctx.globalAlpha = Math.min(1, Math.max(0, al));
    ctx.drawImage(tint(id, image, sw, sh, r, g, bl), 0, 0, sw, sh);
    ctx.restore();
    if (clips > 0) { /* the clip stays in force: save/restore kept it */ }
  };
  api.run = (text, tintedRun, r, g, b, a) => { runs.push({ text, colour: tintedRun ? rgba(r, g, b, a) : null }); };
  const fontOf = (size, bold) => (bold ? "bold " : "") + size + 'px "DejaVu Sans", "Chef Sans", sans-serif';
  const widthOf = (line) => line.reduce((s, p) => s + ctx.measureText(p.text).width, 0);
  // Lines of coloured pieces at the context's font, broken at new lines and (when wrapping)
  // at spaces that would pass `width`.
  function layout(pieces, own, width, wrap) {
    const lines = [[]];
    for (const piece of pieces) {
      const parts = piece.text.split("\n");
      parts.forEach((part, i) => {
        if (i > 0) lines.push([]);
        const words = wrap ? part.split(/(?<= )/) : [part];
        for (const word of words) {
          if (!word) continue;
          const line = lines[lines.length - 1];
          if (wrap && line.length > 0 && widthOf(line) + ctx.measureText(word.trimEnd()).width > width) lines.push([]);
          lines[lines.length - 1].push({ text: word, colour: piece.colour || own });
        }
      });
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
      ctx.font = fontOf(at, bold);
      const lines = layout(pieces, null, width, wrap);
      const w = Math.max(0, ...lines.map(widthOf)), h = lines.length * at * 1.17;
      if (w <= width + 1 && h <= height + 1) break;
      const shrink = Math.min(w > 0 ? width / w : 1, h > 0 ? height / h : 1);
      at = Math.max(size, Math.floor(at * Math.min(shrink, 0.95)));
    }
    if (fitted.size > 4000) fitted.clear();
    fitted.set(key, at);
    return at;
  }
  api.text = (x, y, w, h, size, bold, r, g, b, a, or, og, ob, oa, outline, alignment, wrap, sx, sy, largest) => {
    const own = rgba(r, g, b, 1);
    const pieces = runs; runs = [];
    ctx.save();
    const width = w / sx;
    if (largest > size) {
      const own = size;
      size = fittedSize(pieces, size, largest, bold, width, h / sy, wrap);
      if (size > own) enlarging++;
    }
    ctx.font = fontOf(size, bold);
    ctx.textBaseline = "top";
    const lines = layout(pieces, own, width, wrap);
    const lineHeight = size * 1.17;
    const widths = lines.map(widthOf);
    const blockW = Math.max(0, ...widths), blockH = lines.length * lineHeight;
    const hAlign = alignment % 3, vAlign = Math.floor(alignment / 3);
    const ox = x + (w - blockW * sx) * hAlign / 2, oy = y + (h - blockH * sy) * vAlign / 2;
    ctx.translate(ox, oy);
    ctx.scale(sx, sy);
    ctx.globalAlpha = Math.min(1, Math.max(0, a));
    ctx.lineJoin = "round";
    lines.forEach((line, i) => {
      let cx = (blockW - widths[i]) * hAlign / 2;
      const cy = i * lineHeight;
      for (const piece of line) {
        if (outline > 0 && oa > 0) {
          ctx.strokeStyle = rgba(or, og, ob, oa);
          ctx.lineWidth = outline * 2;
          ctx.strokeText(piece.text, cx, cy);
        }
        ctx.fillStyle = piece.colour;
        ctx.fillText(piece.text, cx, cy);
        cx += ctx.measureText(piece.text).width;
      }
    });
    ctx.restore();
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
  function clip(name) {
    if (!buffers.has(name))
      buffers.set(name, fetch("audio/" + name + ".wav").then((r) => r.arrayBuffer()).then((data) => audio.decodeAudioData(data)).catch(() => null));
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
