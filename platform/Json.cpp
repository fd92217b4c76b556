#include "platform/Json.h"

#include <atomic>

#include "platform/Log.h"
#include "platform/Numbers.h"

namespace JsonIO {

void ReportNonFinite(const std::string& field, double value) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    Log::Warning("saved " + field + " was " + (std::isnan(value) ? "NaN" : Numbers::ToText(value)) +
                 "; wrote the largest finite number of the same sign instead");
}

long long ReadInteger(const Json& in, const std::string& path, long long low, long long high) {
    if (in.is_number_integer() && !in.is_number_unsigned()) {
        long long v = in.get<long long>();
        if (v < low || v > high) throw Error(path, "number out of range");
        return v;
    }
    if (in.is_number_unsigned()) {
        unsigned long long v = in.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(high)) throw Error(path, "number out of range");
        return static_cast<long long>(v);
    }
    if (in.is_number_float()) {
        double d = in.get<double>();
        if (!std::isfinite(d)) throw Error(path, "not a finite number");
        if (d != std::trunc(d)) throw Error(path, "expected a whole number");
        if (d < static_cast<double>(low) || d > static_cast<double>(high)) throw Error(path, "number out of range");
        return static_cast<long long>(d);
    }
    throw Error(path, "expected a whole number, found " + KindOf(in));
}

double ReadNumber(const Json& in, const std::string& path) {
    if (!in.is_number()) throw Error(path, "expected a number, found " + KindOf(in));
    double d = in.get<double>();
    if (!std::isfinite(d)) throw Error(path, "not a finite number");
    return d;
}

Json Parse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw Error("", std::string("not JSON: ") + e.what());
    }
}

}  // namespace JsonIO
