#pragma once
// A label's text split into runs of one colour each. The game marks up amounts and names
// in messages with <color=#RRGGBBAA>...</color> (also #RRGGBB and a few colour names);
// tags may nest, an unclosed tag lasts to the end, and anything that is not a well-formed
// colour tag is shown as it is written.
#include <string>
#include <vector>

#include "platform/Vec3.h"

class RichText {
public:
    struct Run {
        std::string text;
        bool tinted = false;     // false: the label's own colour
        Color color;             // the tag's colour when tinted
        friend bool operator==(const Run&, const Run&) = default;
    };

    static std::vector<Run> Parse(const std::string& text);
    // The colour a tag value names ("#00B5FFFF", "#FF0000", "red"); false when it names none.
    static bool ParseColor(const std::string& value, Color& out);
};
