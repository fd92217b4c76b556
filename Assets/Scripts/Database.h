#pragma once
#include <string>
#include <vector>

#include "Assets/Scripts/FreeCoinData.h"
#include "Assets/Scripts/Item.h"
#include "Assets/Scripts/Restaurant.h"
#include "Assets/Scripts/SoundSetting.h"

class Configuration;

// The saved game: all of a player's progress in one tree, saved as one JSON text.
struct Database {
    double cash = 0;
    int diamond = 0;
    int targetRestaurant = 0;
    std::vector<Item> item;
    FreeCoinData freeCashData;
    SoundSetting soundSetting;
    std::vector<Restaurant> restaurant;
    std::vector<int> tutorialCompleted;

    Database() = default;
    // A new game: start cash and diamonds from the tuning, one new restaurant.
    explicit Database(const Configuration& config);

    // The save format this game writes. Raise it when a saved record gains a field, and mark
    // the field in its record's Fields with JsonIO::AddedIn{new format}: a save of an older
    // format, which lacks it, reads it as its member initialiser, so give it its new-game
    // value there. Never remove or reorder fields: the saved text's keys and order are fixed.
    static constexpr int formatVersion = 1;

    // Reads a saved text of `format` (1 up to formatVersion). Throws JsonIO::Error naming the
    // field when the text is not a saved game, or holds values the game cannot play with (no
    // restaurant, an index out of range, an unknown skill, a negative count). A field missing
    // from it is an error too, unless a format after `format` added it: then it starts as in a
    // new game, with one log line naming the fields so filled.
    static Database FromText(const std::string& text, int format = formatVersion);

    // The restaurant being played (there is always exactly one).
    Restaurant& current() { return restaurant[targetRestaurant]; }

    template <class V> void Fields(V& v) {
        v("cash", cash);
        v("diamond", diamond);
        v("targetRestaurant", targetRestaurant);
        v("item", item);
        v("freeCashData", freeCashData);
        v("soundSetting", soundSetting);
        v("restaurant", restaurant);
        v("tutorialCompleted", tutorialCompleted);
    }
};
