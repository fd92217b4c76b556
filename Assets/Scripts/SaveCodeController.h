#pragma once
// Moving a game between devices: "Export" puts the saved game on the clipboard as a save
// code; "Import" reads a code from the clipboard, checks it as a loaded save is checked, asks
// the player, keeps the game being played aside and starts the game scene afresh from the
// imported one. A bad code changes nothing and says why. "Earlier" lists the games imports
// replaced (the last few, each with when) and brings one back, the game being played kept
// aside in its place.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

template <class T> class MethodBinder;

struct Database;
class GameObject;
class Label;

class SaveCodeController : public Component {
public:
    // Bound to the settings panel's controls.
    void Export();
    void Import();
    void ShowEarlier();
    void HideEarlier();
    void BringBack(int index);   // asks first

    GameObject* earlierPanel = nullptr;
    std::vector<GameObject*> earlierRows;   // one control per replaced game, newest first
    std::vector<Label*> earlierLabels;
    Label* earlierEmpty = nullptr;          // shown while there is none
    std::string earlierRowText;             // "{when}", "{cash}", "{floors}" filled in
    std::string bringBackText;              // the question; "{when}" filled in

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<SaveCodeController>& methods);

    void Bind(FieldBinder& binder) override;

private:
    // Checks a code the clipboard gave and asks the player.
    void Read(const std::string& text);
    // After the player agreed: the imported game goes to the store and the scene reloads.
    void Replace(const Database& imported);
    // The scene is loaded afresh from the store at the end of this frame.
    void Reload();

    std::shared_ptr<bool> here = std::make_shared<bool>(true);   // gone with this component
};
