#pragma once
// The notice that the game could not be saved: it stays on screen, over every panel and
// without taking a press, for as long as saves fail, saying why and since when the progress
// is not stored; when a save works again it goes, and a short warning says so. Every save of
// the game reaches it through DataManager::Commit, on the desktop and in the browser alike.
#include <string>

#include "platform/SingleInstance.h"

class GameObject;
class Label;

class SaveNotice : public SingleInstance<SaveNotice> {
public:
    GameObject* panel = nullptr;    // the notice itself, hidden while saves work
    Label* text = nullptr;
    // "{reason}", "{since}" (local HH:MM of the last stored state) and "{seconds}" (between
    // tries) are filled in.
    std::string failedText;
    std::string savedAgainText;     // the short warning once a save works again

    // What the notice says now (empty while it is hidden).
    std::string shown() const;

    // Shows, updates or hides the notice after the store's answer to a save (DataManager).
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Bind(FieldBinder& binder) override;

private:
    bool wasFailing = false;
};
