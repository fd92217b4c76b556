#pragma once
// The prompt that invites the player to rate the game in the application store.
#include <string>

#include "platform/Component.h"

class GameObject;

class Rating : public Component {
public:
    GameObject* popup = nullptr;
    std::string marketURL;           // the game's page in the store, authored with the scene

    // Shows (true) or hides (false) the prompt.
    void Show(bool value);
    // Bound to the prompt's rate and close controls.
    void Rate();
    void Close();

    void Bind(FieldBinder& binder) override;
};
