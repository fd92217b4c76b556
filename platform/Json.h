#pragma once
// JSON reading and writing of plain records. A record lists its fields once:
//
//     template <class Visitor> void Fields(Visitor& v) { v("level", level); v("cash", cash); }
//
// and JsonIO writes them in that order (ordered keys, shortest round-trip doubles)
// and reads them back, naming the exact field ("restaurant[0].kitchen[2].cash")
// when something is missing or of the wrong kind.
//
// A field that a later save format added says so in the same list:
//
//     v("shopVisits", shopVisits, JsonIO::AddedIn{2});
//
// Reading a save of an older format (Format) fills it with the value the record starts
// with when the text lacks it; reading anything else requires it like every other field.
#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/JsonTextWriter.h"

namespace JsonIO {

using Json = nlohmann::ordered_json;

// A text or value that cannot become the record; what() names the field.
class Error : public std::runtime_error {
public:
    Error(const std::string& field, const std::string& problem)
        : std::runtime_error(field.empty() ? problem : field + ": " + problem), field(field) {}
    std::string field;
};

// Lists longer than this are refused when reading: no save or tuning file comes near it,
// and a hostile file must not make the game allocate without bound.
inline constexpr std::size_t maxListLength = 100000;

// Arrays and objects nested deeper than this are refused when parsing: copying, comparing and
// writing a JSON value recurse once per level, and a hostile file must not run the stack out.
// Scene files, the deepest the game has, stay below 150.
inline constexpr std::size_t maxNesting = 512;

struct Writer;
struct Reader;

// Marks a field as added in save format `version` (the first format is 1).
struct AddedIn {
    int version;
};

// How a saved text is read: the format it was written in, and the fields it lacked because
// a later format added them (names without the record path, each once, in the order met).
struct Format {
    int version;
    std::vector<std::string> filled;
};

template <class T>
concept Record = requires(T& t, Writer& w) { t.Fields(w); };

// Called once per process when a non-finite number is replaced on writing.
void ReportNonFinite(const std::string& field, double value);

inline std::string Child(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}
inline std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Where a value sits in the record being read or written: a chain of names and indices on the stack,
// made into text ("restaurant[0].kitchen[2].cash") only when an error names it.
class FieldPath {
public:
    explicit FieldPath(const std::string& root) : root(&root) {}
    FieldPath(const FieldPath& parent, const char* name) : parent(&parent), name(name) {}
    FieldPath(const FieldPath& parent, std::size_t index) : parent(&parent), index(index) {}
    std::string Text() const;

private:
    const FieldPath* parent = nullptr;
    const std::string* root = nullptr;
    const char* name = nullptr;
    std::size_t index = 0;
};

// ---- writing ----

template <class T>
Json Write(const T& value, const std::string& path = "");

struct Writer {
    Json& out;
    std::string path;
    template <class T>
    void operator()(const char* name, const T& value) {
        out[name] = Write(value, Child(path, name));
    }
    template <class T>
    void operator()(const char* name, const T& value, AddedIn) {
        (*this)(name, value);
    }
};

template <class T>
Json Write(const T& value, const std::string& path) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = value;
        if (!std::isfinite(d)) {
            ReportNonFinite(path, d);
            d = std::signbit(d) ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
        }
        return d;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_pointer_v<T>) {
        // References to scene objects belong to scene rows, which FieldBinder writes.
        throw Error(path, "a reference can only be written by the scene");
    } else if constexpr (Record<T>) {
        Json out = Json::object();
        Writer writer{out, path};
        const_cast<T&>(value).Fields(writer);
        return out;
    } else {
        // std::vector, std::list and std::array
        Json out = Json::array();
        std::size_t i = 0;
        for (const auto& element : value) out.push_back(Write(element, Index(path, i++)));
        return out;
    }
}

// ---- writing text ----

template <class T>
void WriteText(JsonTextWriter& out, const T& value, const FieldPath& path);

struct TextWriter {
    JsonTextWriter& out;
    const FieldPath& path;
    template <class T>
    void operator()(const char* name, const T& value) {
        out.Key(name);
        WriteText(out, value, FieldPath(path, name));
    }
    template <class T>
    void operator()(const char* name, const T& value, AddedIn) {
        (*this)(name, value);
    }
};

// The text Write(value).dump() gives, written without the tree.
template <class T>
void WriteText(JsonTextWriter& out, const T& value, const FieldPath& path) {
    if constexpr (std::is_same_v<T, Json>) {
        out.Value(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.Integer(static_cast<int>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out.Integer(value);
    } else if constexpr (std::is_integral_v<T>) {
        out.Unsigned(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = value;
        if (!std::isfinite(d)) {
            ReportNonFinite(path.Text(), d);
            d = std::signbit(d) ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
        }
        out.Number(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.Text(value);
    } else if constexpr (std::is_pointer_v<T>) {
        throw Error(path.Text(), "a reference can only be written by the scene");
    } else if constexpr (Record<T>) {
        out.BeginObject();
        TextWriter writer{out, path};
        const_cast<T&>(value).Fields(writer);
        out.EndObject();
    } else {
        // std::vector, std::list and std::array
        out.BeginArray();
        std::size_t i = 0;
        for (const auto& element : value) WriteText(out, element, FieldPath(path, i++));
        out.EndArray();
    }
}

// ---- reading ----

template <class T>
void Read(const Json& in, T& value, const std::string& path = "", Format* format = nullptr);
template <class T>
void ReadAt(const Json& in, T& value, const FieldPath& path, Format* format);

struct Reader {
    const Json& in;
    const FieldPath& path;
    bool partial = false;   // absent fields keep their value instead of being an error
    Format* format = nullptr;
    template <class T>
    void operator()(const char* name, T& value) {
        (*this)(name, value, AddedIn{1});
    }
    template <class T>
    void operator()(const char* name, T& value, AddedIn added) {
        FieldPath field(path, name);
        auto it = in.find(std::string_view(name));
        if (it == in.end()) {
            if (partial) return;
            if (format && added.version > format->version) {
                // Older than the field: it starts as in a new game.
                if (std::find(format->filled.begin(), format->filled.end(), name) == format->filled.end())
                    format->filled.emplace_back(name);
                return;
            }
            throw Error(field.Text(), "missing");
        }
        ReadAt(*it, value, field, format);
    }
};

// A record may also be written as a list of its fields in order ([x, y] for a Vec2).
struct ListReader {
    const Json& in;
    const FieldPath& path;
    std::size_t next = 0;
    Format* format = nullptr;
    template <class T>
    void operator()(const char* name, T& value) {
        if (next >= in.size()) throw Error(path.Text(), "expected more entries (missing " + std::string(name) + ")");
        // One statement per step: the order in which arguments are worked out is not fixed.
        std::size_t at = next++;
        ReadAt(in[at], value, FieldPath(path, at), format);
    }
    template <class T>
    void operator()(const char* name, T& value, AddedIn) {
        (*this)(name, value);
    }
};

template <class>
inline constexpr bool isVector = false;
template <class E>
inline constexpr bool isVector<std::vector<E>> = true;
template <class>
inline constexpr bool isList = false;
template <class E>
inline constexpr bool isList<std::list<E>> = true;
template <class>
inline constexpr bool isArray = false;
template <class E, std::size_t N>
inline constexpr bool isArray<std::array<E, N>> = true;

inline std::string KindOf(const Json& in) {
    return std::string(in.type_name());
}

// A number as the parser met it.
struct Number {
    enum Kind { Signed, Unsigned, Float } kind = Signed;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;
};
// What is wrong with `n` as a whole number from `low` to `high` ("number out of range"), or
// nullptr with the number in `out`.
const char* WholeNumber(const Number& n, long long low, long long high, long long& out);
// The same for a whole number from 0 to `high`, for unsigned fields (up to 2^64 - 1).
const char* WholeUnsigned(const Number& n, unsigned long long high, unsigned long long& out);

long long ReadInteger(const Json& in, const FieldPath& path, long long low, long long high);
unsigned long long ReadUnsigned(const Json& in, const FieldPath& path, unsigned long long high);
double ReadNumber(const Json& in, const FieldPath& path);

template <class T>
void Read(const Json& in, T& value, const std::string& path, Format* format) {
    ReadAt(in, value, FieldPath(path), format);
}

template <class T>
void ReadAt(const Json& in, T& value, const FieldPath& path, Format* format) {
    if constexpr (std::is_same_v<T, Json>) {
        value = in;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) throw Error(path.Text(), "expected true or false, found " + KindOf(in));
        value = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadInteger(in, path, INT32_MIN, INT32_MAX));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        value = static_cast<T>(ReadUnsigned(in, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(ReadInteger(in, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = ReadNumber(in, path);
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            throw Error(path.Text(), "number out of range");
        value = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) throw Error(path.Text(), "expected a text, found " + KindOf(in));
        value = in.get_ref<const std::string&>();
    } else if constexpr (std::is_pointer_v<T>) {
        // References to scene objects belong to scene rows, which FieldBinder reads.
        throw Error(path.Text(), "a reference can only be read in a scene");
    } else if constexpr (Record<T>) {
        if (in.is_array()) {
            ListReader reader{in, path, 0, format};
            value.Fields(reader);
            if (reader.next != in.size()) throw Error(path.Text(), "too many entries");
            return;
        }
        if (!in.is_object()) throw Error(path.Text(), "expected an object, found " + KindOf(in));
        Reader reader{in, path, false, format};
        value.Fields(reader);
    } else if constexpr (isVector<T>) {
        if (!in.is_array()) throw Error(path.Text(), "expected a list, found " + KindOf(in));
        if (in.size() > maxListLength) throw Error(path.Text(), "list too long (" + std::to_string(in.size()) + " entries)");
        value.clear();
        value.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) ReadAt(in[i], value[i], FieldPath(path, i), format);
    } else if constexpr (isList<T>) {
        if (!in.is_array()) throw Error(path.Text(), "expected a list, found " + KindOf(in));
        if (in.size() > maxListLength) throw Error(path.Text(), "list too long (" + std::to_string(in.size()) + " entries)");
        value.clear();
        for (std::size_t i = 0; i < in.size(); ++i) ReadAt(in[i], value.emplace_back(), FieldPath(path, i), format);
    } else {
        static_assert(isArray<T>, "JsonIO cannot read this field type");
        if (!in.is_array() || in.size() != value.size())
            throw Error(path.Text(), "expected a list of " + std::to_string(value.size()) + " numbers");
        for (std::size_t i = 0; i < value.size(); ++i) ReadAt(in[i], value[i], FieldPath(path, i), nullptr);
    }
}

// Reads the fields present in `in`; the others keep their value (authored scene data).
template <class T>
void ReadPartial(const Json& in, T& value, const std::string& path = "") {
    if (!in.is_object()) {
        Read(in, value, path);
        return;
    }
    FieldPath root(path);
    Reader reader{in, root, true};
    value.Fields(reader);
}

// ---- texts ----

// Compact text of a record, keys in field order: the text Write(value).dump() gives.
template <class T>
std::string ToText(const T& value) {
    std::string text;
    JsonTextWriter out(text);
    const std::string top;
    WriteText(out, value, FieldPath(top));
    return text;
}

// Parses `text` (throws Error with "not JSON: ..." on a syntax error or nesting deeper than
// maxNesting).
Json Parse(const std::string& text);

template <class T>
T FromText(const std::string& text) {
    T value{};
    Read(Parse(text), value);
    return value;
}

template <class T>
void FromText(const std::string& text, T& value) {
    Read(Parse(text), value);
}

// A saved text of `format.version`; `value` holds what a field added later starts as.
template <class T>
void FromText(const std::string& text, T& value, Format& format) {
    Read(Parse(text), value, "", &format);
}

}  // namespace JsonIO
