/*
 * Turns JSON text and parsed numbers into checked values, raising failures as an Error that names
 * the field. Parse scans for excess nesting before it builds a tree; when it fails there is no
 * field path yet, so it searches the text backwards for the nearest key. Once a tree exists, the
 * integer readers sort a number by how it is stored, and WholeNumber or WholeUnsigned checks it
 * and hands back a message or null, to which the reader adds the path.
 */
#include "platform/Json.h"

#include <algorithm>
#include <atomic>

#include "platform/Log.h"
#include "platform/Numbers.h"

namespace JsonIO {

void ReportNonFinite(const std::string& field, double value) {
    static std::atomic<bool> reported{false};
    // The exchange lets exactly one caller through, even when several threads save at once.
    if (reported.exchange(true)) return;
    Log::Warning("saved " + field + " was " + (std::isnan(value) ? "NaN" : Numbers::ToText(value)) +
                 "; wrote the largest finite number of the same sign instead");
}

// Recurses up to the root, then adds one step per level on the way back. With an empty root, the
// steps "kitchen", 2, "cash" give "kitchen", "kitchen[2]", "kitchen[2].cash".
std::string FieldPath::Text() const {
    if (root) return *root;
    std::string above = parent->Text();
    return name ? Child(above, name) : Index(above, index);
}

const char* WholeNumber(const Number& n, long long low, long long high, long long& out) {
    if (n.kind == Number::Signed) {
        if (n.i < low || n.i > high) return "number out of range";
        out = n.i;
        return nullptr;
    }
    if (n.kind == Number::Unsigned) {
        // Only the upper bound is tested, so `low` must not be above 0, and `high` must not be
        // negative or the cast would make it huge.
        if (n.u > static_cast<unsigned long long>(high)) return "number out of range";
        out = static_cast<long long>(n.u);
        return nullptr;
    }
    double d = n.d;
    // Tested before the whole-number check, because NaN differs from itself and would be reported
    // as a fraction.
    if (!std::isfinite(d)) return "not a finite number";
    // A float without a fraction is accepted: 3.0 reads as 3, while 3.5 is refused.
    if (d != std::trunc(d)) return "expected a whole number";
    // 2^63 itself passes a comparison with the double nearest LLONG_MAX, and converting
    // it would be undefined: check against the exact powers of two first.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return "number out of range";
    long long v = static_cast<long long>(d);
    if (v < low || v > high) return "number out of range";
    out = v;
    return nullptr;
}

const char* WholeUnsigned(const Number& n, unsigned long long high, unsigned long long& out) {
    if (n.kind == Number::Signed) {
        if (n.i < 0 || static_cast<unsigned long long>(n.i) > high) return "number out of range";
        out = static_cast<unsigned long long>(n.i);
        return nullptr;
    }
    if (n.kind == Number::Unsigned) {
        if (n.u > high) return "number out of range";
        out = n.u;
        return nullptr;
    }
    double d = n.d;
    if (!std::isfinite(d)) return "not a finite number";
    if (d != std::trunc(d)) return "expected a whole number";
    // 2^64 itself would pass a comparison with the double nearest ULLONG_MAX.
    if (!(d >= 0 && d < 18446744073709551616.0)) return "number out of range";
    // The range check above makes this conversion defined; `high` is then compared exactly, as
    // integers.
    unsigned long long v = static_cast<unsigned long long>(d);
    if (v > high) return "number out of range";
    out = v;
    return nullptr;
}

namespace {
Number NumberOf(const Json& in, const FieldPath& path) {
    // The library counts unsigned values as integers too, so they are excluded here and keep their
    // full range below.
    if (in.is_number_integer() && !in.is_number_unsigned()) return {Number::Signed, in.get<long long>(), 0, 0};
    if (in.is_number_unsigned()) return {Number::Unsigned, 0, in.get<unsigned long long>(), 0};
    if (in.is_number_float()) return {Number::Float, 0, 0, in.get<double>()};
    throw Error(path.Text(), "expected a whole number, found " + KindOf(in));
}
}  // namespace

unsigned long long ReadUnsigned(const Json& in, const FieldPath& path, unsigned long long high) {
    unsigned long long v = 0;
    if (const char* problem = WholeUnsigned(NumberOf(in, path), high, v)) throw Error(path.Text(), problem);
    return v;
}

long long ReadInteger(const Json& in, const FieldPath& path, long long low, long long high) {
    Number n;
    if (in.is_number_integer() && !in.is_number_unsigned()) {
        n = {Number::Signed, in.get<long long>(), 0, 0};
    } else if (in.is_number_unsigned()) {
        n = {Number::Unsigned, 0, in.get<unsigned long long>(), 0};
    } else if (in.is_number_float()) {
        n = {Number::Float, 0, 0, in.get<double>()};
    } else {
        throw Error(path.Text(), "expected a whole number, found " + KindOf(in));
    }
    long long v = 0;
    if (const char* problem = WholeNumber(n, low, high, v)) throw Error(path.Text(), problem);
    return v;
}

double ReadNumber(const Json& in, const FieldPath& path) {
    if (!in.is_number()) throw Error(path.Text(), "expected a number, found " + KindOf(in));
    double d = in.get<double>();
    if (!std::isfinite(d)) throw Error(path.Text(), "not a finite number");
    return d;
}

namespace {

// The key whose value starts at or before `position`: the last `"name":` in front of it.
std::string KeyBefore(const std::string& text, std::size_t position) {
    // In {"cash": 1e999} with position 9, the colon is at 7, the closing quote at 6 and the
    // opening one at 1, which gives cash.
    position = std::min(position, text.size());
    std::size_t colon = text.rfind(':', position);
    while (colon != std::string::npos) {
        std::size_t close = text.find_last_not_of(" \t\r\n", colon == 0 ? 0 : colon - 1);
        if (close != std::string::npos && text[close] == '"') {
            std::size_t open = text.rfind('"', close == 0 ? 0 : close - 1);
            if (open != std::string::npos && open < close) return text.substr(open + 1, close - open - 1);
        }
        // A colon with no quote before it, as in "12:30", is passed over. At index 0 the search
        // must stop, since colon - 1 would wrap round and start again from the end.
        if (colon == 0) break;
        colon = text.rfind(':', colon - 1);
    }
    return "";
}

// Where `text` opens more than maxNesting arrays and objects inside each other, or npos.
// Brackets inside texts do not count; a text that is not JSON fails in the parser anyway.
std::size_t TooDeepAt(const std::string& text) {
    std::size_t depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // Level 512 still passes; the bracket that opens level 513 is the one returned.
            if (++depth > maxNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

Json Parse(const std::string& text) {
    if (std::size_t at = TooDeepAt(text); at != std::string::npos)
        throw Error(KeyBefore(text, at), "not JSON: nested deeper than " + std::to_string(maxNesting) + " levels");
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1, so one is taken off to get an index, except at 0, where
        // it would wrap.
        std::string key = KeyBefore(text, e.byte == 0 ? 0 : e.byte - 1);
        throw Error(key, std::string("not JSON: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999"): name the field it stands in.
        std::string message = e.what();
        std::string key;
        // This exception carries no position, so the number quoted in its message is looked up in
        // the text, and its first occurrence decides the key. If nothing is found, the key stays
        // empty and the Error holds the problem alone.
        std::size_t open = message.find('\''), close = message.rfind('\'');
        if (open != std::string::npos && close > open) {
            std::size_t at = text.find(message.substr(open + 1, close - open - 1));
            if (at != std::string::npos) key = KeyBefore(text, at);
        }
        throw Error(key, std::string("not JSON: ") + message);
    }
}

}  // namespace JsonIO
