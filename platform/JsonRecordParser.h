#pragma once
// Reads a record's JSON text event by event straight into the record, with no JSON tree in
// between: a long-played save loads in about half the time.
//
// It takes only a text that reads whole and clean. At the first doubt (a syntax error, a
// field missing, repeated or of the wrong kind, a record written as a list, a list too long,
// nesting deeper than JsonIO::maxNesting, a field of a kind it does not read) it stops and
// answers false, leaving the record half read; the caller then reads the text again the
// careful way, with JsonIO::FromText, which names the fault as it always has. A text it takes
// gives the very values JsonIO::FromText gives.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Json.h"

class JsonRecordParser : public nlohmann::json_sax<JsonIO::Json> {
public:
    // True when `text` was read into `value` in full. False leaves `value` in any state.
    template <class T>
    static bool Read(const std::string& text, T& value) {
        JsonRecordParser parser(Frame{&value, OpsFor<T>()});
        return parser.Run(text);
    }

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t&) override;
    bool string(string_t& value) override;
    bool binary(binary_t&) override;
    bool start_object(std::size_t) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t) override;
    bool end_array() override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override;

private:
    // A plain value as the parser met it.
    struct Plain {
        enum Kind { Null, Bool, Number, Text } kind = Null;
        bool truth = false;
        JsonIO::Number number;
        std::string* text = nullptr;
    };

    struct Ops;
    // A value being read: where it goes, how its kind reads, and for an open object or list
    // the fields met (one bit each, in field order) or the entries read so far.
    struct Frame {
        void* target = nullptr;
        const Ops* ops = nullptr;
        bool list = false;
        std::uint64_t seen = 0;
        std::size_t count = 0;
    };
    struct Ops {
        bool (*plain)(void* target, Plain& value);
        bool (*open)(Frame& frame, bool object);
        // The next field of an open object, into `child` (a field the record lacks is skipped).
        bool (*key)(Frame& frame, const std::string& name, Frame& child);
        // The next entry of an open list, into `child`.
        bool (*entry)(Frame& frame, Frame& child);
        bool (*close)(Frame& frame);
    };

    explicit JsonRecordParser(Frame root) : next(root) {}
    bool Run(const std::string& text);
    // The frame the next value goes into: the next entry when inside a list.
    bool Target();
    bool Value(Plain value);
    bool Open(bool object);
    bool Close();

    Frame next;
    std::vector<Frame> open;

    // ---- how each kind of field reads ----

    template <class T>
    static const Ops* OpsFor();
    static const Ops* SkipOps();

    template <class T>
    static bool ReadPlain(void* target, Plain& value) {
        T& out = *static_cast<T*>(target);
        if constexpr (std::is_same_v<T, bool>) {
            if (value.kind != Plain::Bool) return false;
            out = value.truth;
            return true;
        } else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>)) {
            if (value.kind != Plain::Number) return false;
            long long v = 0;
            if constexpr (std::is_enum_v<T>) {
                if (JsonIO::WholeNumber(value.number, INT32_MIN, INT32_MAX, v)) return false;
            } else if constexpr (std::is_unsigned_v<T>) {
                unsigned long long u = 0;
                if (JsonIO::WholeUnsigned(value.number, std::numeric_limits<T>::max(), u)) return false;
                out = static_cast<T>(u);
                return true;
            } else {
                if (JsonIO::WholeNumber(value.number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
                    return false;
            }
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (value.kind != Plain::Number) return false;
            const JsonIO::Number& n = value.number;
            double d = n.kind == JsonIO::Number::Float    ? n.d
                       : n.kind == JsonIO::Number::Signed ? static_cast<double>(n.i)
                                                          : static_cast<double>(n.u);
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.kind != Plain::Text) return false;
            out = std::move(*value.text);
            return true;
        } else {
            // Records and lists are never plain; raw JSON and references are not read here.
            return false;
        }
    }

    template <class T>
    static bool OpenValue(Frame& frame, bool object) {
        T& out = *static_cast<T*>(frame.target);
        if constexpr (JsonIO::Record<T>) {
            return object;
        } else if constexpr (JsonIO::isVector<T> || JsonIO::isList<T>) {
            if (object) return false;
            out.clear();
            return true;
        } else if constexpr (JsonIO::isArray<T>) {
            return !object;
        } else {
            (void)out;
            return false;
        }
    }

    // Finds the field called `name` in a record's list of fields.
    struct FieldFinder {
        const std::string& name;
        Frame& child;
        int index = 0;
        int found = -1;
        template <class F>
        void operator()(const char* field, F& value) {
            if (found < 0 && name == field) {
                found = index;
                child = Frame{&value, OpsFor<F>()};
            }
            ++index;
        }
        template <class F>
        void operator()(const char* field, F& value, JsonIO::AddedIn) {
            (*this)(field, value);
        }
    };
    struct FieldCounter {
        int count = 0;
        template <class F>
        void operator()(const char*, F&) {
            ++count;
        }
        template <class F>
        void operator()(const char*, F&, JsonIO::AddedIn) {
            ++count;
        }
    };

    template <class T>
    static bool Key(Frame& frame, const std::string& name, Frame& child) {
        if constexpr (JsonIO::Record<T>) {
            FieldFinder finder{name, child};
            static_cast<T*>(frame.target)->Fields(finder);
            if (finder.found < 0) {
                child = Frame{nullptr, SkipOps()};   // a key the record does not know is passed over
                return true;
            }
            if (finder.found >= 64) return false;
            std::uint64_t bit = std::uint64_t{1} << finder.found;
            if (frame.seen & bit) return false;   // the same field twice
            frame.seen |= bit;
            return true;
        } else {
            (void)frame, (void)name, (void)child;
            return false;
        }
    }

    template <class T>
    static bool Entry(Frame& frame, Frame& child) {
        T& out = *static_cast<T*>(frame.target);
        if constexpr (JsonIO::isVector<T> || JsonIO::isList<T>) {
            if (frame.count >= JsonIO::maxListLength) return false;
            ++frame.count;
            child = Frame{&out.emplace_back(), OpsFor<typename T::value_type>()};
            return true;
        } else if constexpr (JsonIO::isArray<T>) {
            if (frame.count >= out.size()) return false;
            child = Frame{&out[frame.count++], OpsFor<typename T::value_type>()};
            return true;
        } else {
            (void)out, (void)child;
            return false;
        }
    }

    template <class T>
    static bool CloseValue(Frame& frame) {
        if constexpr (JsonIO::Record<T>) {
            FieldCounter counter;
            static_cast<T*>(frame.target)->Fields(counter);
            if (counter.count > 64) return false;
            std::uint64_t all = counter.count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << counter.count) - 1;
            return frame.seen == all;   // every field there
        } else if constexpr (JsonIO::isArray<T>) {
            return frame.count == std::tuple_size_v<T>;
        } else {
            return true;
        }
    }
};

template <class T>
const JsonRecordParser::Ops* JsonRecordParser::OpsFor() {
    static constexpr Ops ops{&ReadPlain<T>, &OpenValue<T>, &Key<T>, &Entry<T>, &CloseValue<T>};
    return &ops;
}
