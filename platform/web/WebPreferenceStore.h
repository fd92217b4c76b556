#pragma once
// The preference store on the browser's storage (localStorage), with the file store's promises:
// a save is one item written whole or not at all; the version before it is kept beside it under
// "<name>.previous"; a store text that cannot be read is set aside under "<name>.unreadable"
// (".unreadable.2", ... when taken) and never written over, and the previous version is used.
#include <string>

#include "platform/PreferenceStore.h"

class WebPreferenceStore : public PreferenceStore {
public:
    explicit WebPreferenceStore(std::string name);
    bool Save() override;
    bool SaveKeepingPrevious() override;
    // An item of its own: "<name>.<key>.unreadable" (".2", ... when taken).
    std::optional<std::string> KeepAside(const std::string& key, const std::string& text) override;
    std::optional<std::string> PreviousString(const std::string& key) const override;
    std::optional<int> PreviousInt(const std::string& key) const override;

private:
    std::string name;
    bool Write(bool keepPrevious);
    Values previousValues;
    // Keeps an unreadable text under "<name>.unreadable[.N]"; false when the storage refused.
    bool SetAside(const std::string& text);
    std::string lastSetAside;         // where SetAside kept the text
    bool unreadableInPlace = false;   // an unreadable store that could not be set aside: never save over it
};
