// The page's side of what the browser may refuse the game: the clipboard (a box to copy or
// paste a save code by hand where the browser will not), and the phone held sideways (a
// notice to turn it upright). The game calls ChefFit.*; ChefFit answers through the game's
// exported functions (Module._chef_*).
"use strict";
var ChefFit = (function () {
  const api = {};

  // ---- clipboard ----
  const answer = (id, status, text) => {
    if (window.Module && Module.started) Module.ccall("chef_clipboard_answer", null, ["number", "number", "string"], [id, status, text || ""]);
  };
  const usable = () => window.isSecureContext && navigator.clipboard;

  // A box over the game: a heading, the code (to copy) or room for one (to paste), buttons.
  let box = null;
  function closeBox() { if (box) { box.remove(); box = null; } }
  function showBox(heading, code, buttons) {
    closeBox();
    box = document.createElement("div");
    box.id = "codebox";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    const title = document.createElement("p");
    title.textContent = heading;
    title.id = "codebox-title";
    box.setAttribute("aria-labelledby", title.id);
    const text = document.createElement("textarea");
    text.id = "codebox-code";
    text.rows = 5;
    text.spellcheck = false;
    text.setAttribute("aria-label", "Save code");
    if (code !== null) { text.value = code; text.readOnly = true; }
    const row = document.createElement("div");
    for (const [label, act] of buttons) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.addEventListener("click", () => act(text.value));
      row.appendChild(button);
    }
    box.append(title, text, row);
    document.body.appendChild(box);
    text.focus();
    if (code !== null) text.select();
    return text;
  }

  api.copy = (id, text) => {
    const byHand = () => {
      answer(id, 0);
      showBox("The browser did not let the game copy the save code. Copy it from here:", text,
              [["Done", closeBox]]);
    };
    if (!usable()) { byHand(); return; }
    try { navigator.clipboard.writeText(text).then(() => answer(id, 1), byHand); } catch (e) { byHand(); }
  };
  api.paste = (id) => {
    const byHand = () => {
      showBox("The browser did not let the game read the clipboard. Paste the save code here:", null,
              [["Import", (code) => { closeBox(); answer(id, 1, code.trim()); }],
               ["Cancel", () => { closeBox(); answer(id, 2); }]]);
    };
    if (!usable() || !navigator.clipboard.readText) { byHand(); return; }
    try { navigator.clipboard.readText().then((text) => answer(id, 1, text), byHand); } catch (e) { byHand(); }
  };
  // The game's keys stay out of the box while it is open.
  window.addEventListener("keydown", (e) => { if (box && box.contains(e.target)) e.stopImmediatePropagation(); }, true);
  api.boxShown = () => box !== null;

  return api;
})();
