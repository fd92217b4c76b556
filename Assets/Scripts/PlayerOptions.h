#pragma once
// The player's options beyond sound: how numbers are written, the size of the text and the
// battery saver. Each lives under a preference key of its own beside the saved game (the
// save's key followed by ".notation", ".textSize", ".batterySaver"); an absent key means the
// default, which plays the game exactly as it always was.
#include <string>

#include "platform/Component.h"

class Label;
template <class T> class MethodBinder;

class PlayerOptions : public Component {
public:
    Label* notationLabel = nullptr;       // on the control that switches the notation
    Label* textSizeLabel = nullptr;       // on the control that steps the text size
    Label* batterySaverLabel = nullptr;   // on the control that switches the battery saver

    static constexpr int textSizes[3] = {100, 125, 150};   // percent of the authored size
    static constexpr int batteryFrameRate = 30;             // frames per second with the saver on

    // Bound to the settings panel's controls.
    void ChangeNotation();
    void ChangeTextSize();
    void ChangeBatterySaver();

    bool scientific() const;
    int textSize() const;
    bool batterySaver() const;

    // The preference key of one option.
    static std::string KeyOf(const std::string& option);

    void Awake() override;
    void Start() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<PlayerOptions>& methods);
    void Bind(FieldBinder& binder) override;

private:
    // Puts the stored options into effect and onto the controls.
    void Apply();
    // Writes one changed option and makes it durable at once (an option is a deliberate
    // choice), leaving the store's previous version, the save's fallback, as it was.
    void Keep(const std::string& option, int value);
    void Keep(const std::string& option, const std::string& value);
    // Cash texts already on screen follow a new notation.
    void RefreshAmounts();
};
