// Records written and read through their one list of fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Json.h"

namespace {

struct Inner {
    int level = 0;
    double cash = 0;
    template <class V> void Fields(V& v) {
        v("level", level);
        v("cash", cash);
    }
};

struct Outer {
    bool on = false;
    std::string name;
    std::vector<Inner> floors;
    std::vector<int> steps;
    template <class V> void Fields(V& v) {
        v("on", on);
        v("name", name);
        v("floors", floors);
        v("steps", steps);
    }
};

TEST(JsonIO, WritesFieldsInOrderAndReadsThemBack) {
    Outer o{true, "x", {{1, 0.1}, {2, 1e300}}, {1, 2}};
    std::string text = JsonIO::ToText(o);
    EXPECT_EQ(text, R"({"on":true,"name":"x","floors":[{"level":1,"cash":0.1},{"level":2,"cash":1e+300}],"steps":[1,2]})");
    EXPECT_EQ(JsonIO::ToText(JsonIO::FromText<Outer>(text)), text);
}

TEST(JsonIO, ReadingNamesTheFieldAtFault) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"on":true,"name":"x","floors":[{"level":1}],"steps":[]})", "floors[0].cash: missing"},
        {R"({"on":1,"name":"x","floors":[],"steps":[]})", "on: expected true or false"},
        {R"({"on":true,"name":"x","floors":[{"level":1.5,"cash":0}],"steps":[]})", "floors[0].level: expected a whole number"},
        {R"({"on":true,"name":"x","floors":[{"level":3000000000,"cash":0}],"steps":[]})", "floors[0].level: number out of range"},
        {R"({"on":true,"name":"x","floors":[{"level":1,"cash":1e999}],"steps":[]})", "cash: not JSON"},
        {R"({"on":true,"name":"x","floors":{},"steps":[]})", "floors: expected a list"},
        {R"({"on":true,"name":"x","floors":[],"steps":[NaN]})", "steps: not JSON"},
    };
    for (auto& c : cases) {
        try {
            JsonIO::FromText<Outer>(c.text);
            ADD_FAILURE() << c.text;
        } catch (const JsonIO::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(JsonIO, NonFiniteNumbersAreWrittenAsTheLargestFiniteOfTheSameSign) {
    Inner up{1, std::numeric_limits<double>::infinity()};
    Inner down{1, -std::numeric_limits<double>::infinity()};
    EXPECT_EQ(JsonIO::FromText<Inner>(JsonIO::ToText(up)).cash, std::numeric_limits<double>::max());
    EXPECT_EQ(JsonIO::FromText<Inner>(JsonIO::ToText(down)).cash, -std::numeric_limits<double>::max());
}

}  // namespace
