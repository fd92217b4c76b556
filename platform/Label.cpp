/*
 * Binds a label's fields and counts changes: SetText() counts a differing text, and a read ends
 * with one Touch() for the rest.
 */
#include "platform/Label.h"

#include "platform/FieldBinder.h"

void Label::SetText(const std::string& value) {
    if (value == content) return;
    content = value;
    ++changes;
}

void Label::Bind(FieldBinder& b) {
    std::string authored = content;
    b("text", authored);
    if (b.mode() == FieldBinder::Mode::Read) SetText(authored);
    b("fontSize", fontSize);
    b("color", color);
    b("outlineColor", outlineColor);
    b("outlineWidth", outlineWidth);
    int align = static_cast<int>(alignment);
    b("alignment", align);
    // A number outside 0 to 8 becomes 4, Center: both -1 and 9 end up centred.
    alignment = static_cast<TextAlignment>(align < 0 || align > 8 ? 4 : align);
    b("wrap", wrap);
    b("bold", bold);
    if (b.mode() == FieldBinder::Mode::Read) Touch();
}
