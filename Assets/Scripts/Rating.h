#pragma once
// The prompt that invites the player to rate the game in the application store.
#include <string>

#include "platform/Component.h"

class GameObject;
template <class T> class MethodBinder;

class Rating : public Component {
public:
    GameObject* popup = nullptr;
    std::string marketURL;           // the game's page, authored with the scene
    std::string openFailedText = "The game's page could not be opened: ";   // then the address

    // Shows (true) or hides (false) the prompt.
    void Show(bool value);
    // Bound to the prompt's rate and close controls.
    void Rate();
    void Close();

    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<Rating>& methods);

    void Bind(FieldBinder& binder) override;
};
