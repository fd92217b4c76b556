#pragma once
// A text on the interface. The text may carry <color=#RRGGBBAA>...</color> tags.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Vec3.h"

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public Component {
public:
    const std::string& text() const { return content; }
    void SetText(const std::string& value);
    // Bumped whenever the text or its look changes, so a renderer can cache what it drew.
    std::uint64_t revision() const { return changes; }
    void Touch() { ++changes; }

    float fontSize = 40;
    Color color{0.2f, 0.13f, 0.07f, 1};
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = false;
    bool bold = false;

    // The player's text size for every label, 1 = as authored. A label whose text would
    // outgrow its box at this size is drawn smaller, but never below its authored size.
    static inline float textScale = 1;

    void Bind(FieldBinder& binder) override;

private:
    std::string content;
    std::uint64_t changes = 1;
};
