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
// Writes one item; false when the storage refuses (full, or switched off).
EM_JS(int, web_storage_set, (const char* key, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});

EM_JS(void, web_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

namespace {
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
    if (!unreadableInPlace) web_storage_remove(name.c_str());   // kept whole under its new name
    values = previousValues;
}

bool WebPreferenceStore::Save() { return Write(false); }

bool WebPreferenceStore::SaveKeepingPrevious() { return Write(true); }

std::optional<std::string> WebPreferenceStore::KeepAside(const std::string& key, const std::string& text) {
    std::string aside = name + "." + key + ".unreadable";
    for (int n = 2; Get(aside); ++n) aside = name + "." + key + ".unreadable." + std::to_string(n);
    if (!web_storage_set(aside.c_str(), text.c_str())) {
        Log::Error("store " + name + ": the browser's storage refused to keep the unreadable " + key);
        return std::nullopt;
    }
    return aside;
}

bool WebPreferenceStore::Write(bool keepPrevious) {
    if (unreadableInPlace) return false;
    std::string text = ToText(values);
    // What the storage holds now becomes the previous version, if it can be read (unless the
    // previous version is to stay); a text that cannot (torn by hand, another program) is set
    // aside first, never written over.
    if (std::optional<std::string> current = Get(name)) {
        Values readable;
        if (FromText(*current, readable)) {
            if (!keepPrevious) {
                if (!web_storage_set((name + ".previous").c_str(), current->c_str())) {
                    Log::Error("store " + name + ": the browser's storage refused the previous version; not saved");
                    return false;
                }
                previousValues = std::move(readable);
            }
        } else if (!SetAside(*current)) {
            return false;
        }
    }
    if (!web_storage_set(name.c_str(), text.c_str())) {
        Log::Error("store " + name + ": the browser's storage refused the save (full?)");
        return false;
    }
    return true;
}

bool WebPreferenceStore::SetAside(const std::string& text) {
    std::string aside = name + ".unreadable";
    for (int n = 2; Get(aside); ++n) aside = name + ".unreadable." + std::to_string(n);
    if (!web_storage_set(aside.c_str(), text.c_str())) {
        Log::Error("store " + name + " cannot be read and cannot be set aside; it is left as it is");
        return false;
    }
    Log::Error("store " + name + " cannot be read; kept as " + aside);
    return true;
}

std::optional<std::string> WebPreferenceStore::PreviousString(const std::string& key) const {
    return TextIn(previousValues, key);
}

std::optional<int> WebPreferenceStore::PreviousInt(const std::string& key) const { return IntIn(previousValues, key); }
