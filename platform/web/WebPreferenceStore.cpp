#include "platform/web/WebPreferenceStore.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/Log.h"

// A text under `key` in the browser's storage (a fresh copy the caller frees), or null.
EM_JS(char*, web_storage_get, (const char* key), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { text = null; }
    return text === null ? 0 : allocateUTF8(text);
});
// Writes one item: 1 written, 0 refused for want of room, -1 refused outright (storage
// switched off, a private window that keeps nothing, no storage at all).
EM_JS(int, web_storage_set, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        var full = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" || e.code === 22);
        return full ? 0 : -1;
    }
});

EM_JS(void, web_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

namespace {
// Why the browser refused, in the player's words, with what to do about it.
std::string Refusal(int written) {
    if (written == 0)
        return "the browser's storage for this page is full (free some space in the browser's settings, or use Export "
               "in the settings to keep a save code)";
    return "the browser does not let this page keep anything (a private window, or storage switched off: play in a "
           "normal window, or use Export in the settings to keep a save code)";
}

std::optional<std::string> Get(const std::string& key) {
    char* text = web_storage_get(key.c_str());
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}
}  // namespace

WebPreferenceStore::WebPreferenceStore(std::string storeName) : name(std::move(storeName)) {
    std::optional<std::string> previous = Get(name + ".previous");
    if (previous && !FromText(*previous, previousValues)) previousValues.clear();
    std::optional<std::string> current = Get(name);
    if (!current) {
        values = previousValues;
        return;
    }
    if (FromText(*current, values)) return;
    // Set aside under a name nobody uses yet, then go on from the previous version.
    unreadableInPlace = !SetAside(*current);
    if (!unreadableInPlace) {
        web_storage_remove(name.c_str());   // kept whole under its new name
        keptAtOpening = lastSetAside;       // the game tells the player
        fromPrevious = previous.has_value() && !previousValues.empty();
    }
    values = previousValues;
}

bool WebPreferenceStore::Save() { return Write(false); }

bool WebPreferenceStore::SaveKeepingPrevious() { return Write(true); }

std::optional<std::string> WebPreferenceStore::KeepAside(const std::string& key, const std::string& text) {
    std::string aside = name + "." + key + ".unreadable";
    for (int n = 2; Get(aside); ++n) aside = name + "." + key + ".unreadable." + std::to_string(n);
    if (web_storage_set(aside.c_str(), text.c_str()) != 1) {
        Log::Error("store " + name + ": the browser's storage refused to keep the unreadable " + key);
        return std::nullopt;
    }
    return aside;
}

bool WebPreferenceStore::Write(bool keepPrevious) {
    if (unreadableInPlace) return Refuse("the stored game cannot be read and could not be set aside, so it is not written over");
    std::string text = ToText(values);
    // What the storage holds now becomes the previous version, if it can be read (unless the
    // previous version is to stay); a text that cannot (torn by hand, another program) is set
    // aside first, never written over.
    if (std::optional<std::string> current = Get(name)) {
        Values readable;
        if (FromText(*current, readable)) {
            if (!keepPrevious) {
                if (int written = web_storage_set((name + ".previous").c_str(), current->c_str()); written != 1) {
                    Log::Error("store " + name + ": the browser's storage refused the previous version; not saved");
                    return Refuse(Refusal(written));
                }
                previousValues = std::move(readable);
            }
        } else if (!SetAside(*current)) {
            return Refuse("the stored game cannot be read and could not be set aside, so it is not written over");
        }
    }
    if (int written = web_storage_set(name.c_str(), text.c_str()); written != 1) {
        Log::Error("store " + name + ": the browser's storage refused the save");
        return Refuse(Refusal(written));
    }
    return Accept();
}

bool WebPreferenceStore::SetAside(const std::string& text) {
    std::string aside = name + ".unreadable";
    for (int n = 2; Get(aside); ++n) aside = name + ".unreadable." + std::to_string(n);
    if (web_storage_set(aside.c_str(), text.c_str()) != 1) {
        Log::Error("store " + name + " cannot be read and cannot be set aside; it is left as it is");
        return false;
    }
    Log::Error("store " + name + " cannot be read; kept as " + aside);
    lastSetAside = aside;
    return true;
}

std::optional<std::string> WebPreferenceStore::PreviousString(const std::string& key) const {
    return TextIn(previousValues, key);
}

std::optional<int> WebPreferenceStore::PreviousInt(const std::string& key) const { return IntIn(previousValues, key); }
