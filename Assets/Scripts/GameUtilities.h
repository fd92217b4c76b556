#pragma once
// Small helpers used all over the game: the short cash notation, compact durations, the
// seconds since a stored moment, writing a text into a label, and showing or hiding
// optional parts of the scene.
#include <array>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Label;

class GameUtilities {
public:
    GameUtilities() = delete;

    class Currencies {
    public:
        // Suffix i stands for 1000^(i + 1). A constant table: ready before any code runs.
        static constexpr std::array<std::string_view, 30> format{
            "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
            "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az"};

        // How amounts of 1000 and more are written: with the letters above (1.5K, the
        // default) or in scientific notation with three digits (1.23e15). A player option.
        enum class Notation { Letters, Scientific };
        static inline Notation notation = Notation::Letters;

        // Short notation of a cash amount: 1500 -> "1.5K" (or "1.5e3"), 999 -> "999".
        static std::string Convert(double input);
        // Scientific notation of an amount of 1000 or more: 1234567 -> "1.23e6".
        static std::string Scientific(double input);
    };

    class DateTime {
    public:
        // Compact duration with at most two units: 100000 -> "1d3h", 125 -> "2m5s".
        static std::string Convert(int second);
        // Whole seconds from the moment written in `dateTime` until now, at most INT_MAX; 0 for
        // an empty text or one that cannot be read, and 0 for a moment in the future (the clock
        // behind a stamp is no absence: nothing is paid or stretched for it).
        static int Offline(const std::string& dateTime);
        // The stamp to write now over `previous`: now, unless `previous` is a readable moment
        // after now (the clock set back), which stays, so that no absence is paid twice.
        static std::string Stamp(const std::string& previous);
    };

    class String {
    public:
        // Sets the label's text; a label the scene leaves out (null) is skipped.
        static void ToText(Label* label, const std::string& content);
        // An absent content gives an empty text. A C string goes through one shared buffer,
        // so no text is built per call.
        static void ToText(Label* label, const char* content);

    private:
        static std::string stringBuilder;
    };

    // Shows or hides `object`; a part the scene leaves out (null) is skipped.
    static void Show(GameObject* object, bool value);
    // A station's level-up badges, for 1, 10 and 50 levels: each shows while `affordable`
    // levels reach its step.
    static void ShowLevelUp(const std::vector<GameObject*>& badges, int affordable);
    // Workers of one station walk the same path; this sets the `index`th apart by how it is
    // drawn only: its figure a little to the side, lower (nearer) and larger than the one
    // before, drawn over it, and what it carries a little higher. Where it stands is untouched.
    // `depthStep` is how much lower each is drawn, in canvas units: as deep as the floor it
    // stands on allows for the largest crew.
    static void PlaceInCrew(GameObject& worker, int index, float depthStep = 7);
};
