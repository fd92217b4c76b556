/*
 * Drives a stack of frames from the JSON library's parse events. `next` is where the coming value
 * goes: the root at first, then whatever key() picks for a field or Target() for a list entry.
 * Plain values are written through that frame, an opening bracket pushes it onto `open` and the
 * matching one pops it, and a false from any step ends the parse.
 */
#include "platform/JsonRecordParser.h"

const JsonRecordParser::Ops* JsonRecordParser::SkipOps() {
    // A value under a key the record does not know: anything goes, and nothing is kept.
    static constexpr Ops ops{
        [](void*, Plain&) { return true; },
        [](Frame&, bool) { return true; },
        [](Frame&, const std::string&, Frame& child) {
            // The same operations pass down with no target, so a whole unknown subtree is walked
            // without a write.
            child = Frame{nullptr, SkipOps()};
            return true;
        },
        [](Frame&, Frame& child) {
            child = Frame{nullptr, SkipOps()};
            return true;
        },
        [](Frame&) { return true; },
    };
    return &ops;
}

bool JsonRecordParser::Run(const std::string& text) {
    open.reserve(8);
    bool whole = JsonIO::Json::sax_parse(text, this);
    return whole && open.empty();
}

bool JsonRecordParser::Target() {
    // In {"a":[5,6]}, key() has already set `next` for a, while 5 and 6 each ask the list for a
    // slot.
    if (open.empty() || !open.back().list) return true;   // the root, or a field named by its key
    Frame& list = open.back();
    return list.ops->entry(list, next);
}

bool JsonRecordParser::Value(Plain value) {
    return Target() && next.ops->plain(next.target, value);
}

bool JsonRecordParser::Open(bool object) {
    if (!Target()) return false;
    if (open.size() >= JsonIO::maxNesting) return false;
    if (!next.ops->open(next, object)) return false;
    next.list = !object;
    next.seen = 0;
    next.count = 0;
    // Pushed as a copy, so the children can overwrite `next` without losing this frame's counts.
    open.push_back(next);
    return true;
}

bool JsonRecordParser::Close() {
    // A missing field or a fixed-size array left short shows only here.
    bool whole = open.back().ops->close(open.back());
    open.pop_back();
    return whole;
}

bool JsonRecordParser::null() { return Value(Plain{}); }

bool JsonRecordParser::boolean(bool value) {
    Plain plain;
    plain.kind = Plain::Bool;
    plain.truth = value;
    return Value(plain);
}

bool JsonRecordParser::number_integer(number_integer_t value) {
    Plain plain;
    plain.kind = Plain::Number;
    plain.number = {JsonIO::Number::Signed, value, 0, 0};
    return Value(plain);
}

bool JsonRecordParser::number_unsigned(number_unsigned_t value) {
    Plain plain;
    plain.kind = Plain::Number;
    plain.number = {JsonIO::Number::Unsigned, 0, value, 0};
    return Value(plain);
}

bool JsonRecordParser::number_float(number_float_t value, const string_t&) {
    Plain plain;
    plain.kind = Plain::Number;
    plain.number = {JsonIO::Number::Float, 0, 0, value};
    return Value(plain);
}

bool JsonRecordParser::string(string_t& value) {
    Plain plain;
    plain.kind = Plain::Text;
    // Borrowed for this call only; a string field moves the characters out of it.
    plain.text = &value;
    return Value(plain);
}

bool JsonRecordParser::binary(binary_t&) { return false; }

bool JsonRecordParser::start_object(std::size_t) { return Open(true); }

bool JsonRecordParser::key(string_t& name) {
    Frame& object = open.back();
    return object.ops->key(object, name, next);
}

bool JsonRecordParser::end_object() { return Close(); }

bool JsonRecordParser::start_array(std::size_t) { return Open(false); }

bool JsonRecordParser::end_array() { return Close(); }

bool JsonRecordParser::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
