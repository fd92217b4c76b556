// Records written and read through their one list of fields.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <list>
#include <sstream>

#include "Assets/Scripts/Database.h"

#include "platform/Json.h"
#include "platform/JsonRecordParser.h"

namespace {

// Tests reach this record mostly inside Outer's list, which gives error messages a path with an
// index, such as floors[0].cash. Members are set by position, as in {1, 0.1}, so their order
// matters to the tests.
struct Inner {
    int level = 0;
    double cash = 0;
    // Writer and readers both pass their own visitor as v. The strings are the JSON keys, and the
    // order of the calls is the order of the keys in the written text.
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
    // 0.1 has no exact binary form and must still come out as 0.1, not as a long tail of digits;
    // 1e300 comes out with a signed exponent, 1e+300.
    Outer o{true, "x", {{1, 0.1}, {2, 1e300}}, {1, 2}};
    std::string text = JsonIO::ToText(o);
    EXPECT_EQ(text, R"({"on":true,"name":"x","floors":[{"level":1,"cash":0.1},{"level":2,"cash":1e+300}],"steps":[1,2]})");
    // Outer has no equality operator, so the values read back are compared by writing them again.
    // A value lost or changed in reading shows as a different text.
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
    // ADD_FAILURE is reached only when the text was read without complaint. An exception of
    // another type passes the catch and fails the test as well.
    for (auto& c : cases) {
        try {
            JsonIO::FromText<Outer>(c.text);
            ADD_FAILURE() << c.text;
        } catch (const JsonIO::Error& e) {
            // The message only has to contain the expected words, so a case may give just the part
            // that matters, as "cash: not JSON" does without naming the floor.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// JSON has no spelling for infinity, so the writer puts a finite number in its place. The exact
// comparison also needs the largest double to survive the trip through text without rounding to a
// neighbour or overflowing.
TEST(JsonIO, NonFiniteNumbersAreWrittenAsTheLargestFiniteOfTheSameSign) {
    Inner up{1, std::numeric_limits<double>::infinity()};
    Inner down{1, -std::numeric_limits<double>::infinity()};
    EXPECT_EQ(JsonIO::FromText<Inner>(JsonIO::ToText(up)).cash, std::numeric_limits<double>::max());
    EXPECT_EQ(JsonIO::FromText<Inner>(JsonIO::ToText(down)).cash, -std::numeric_limits<double>::max());
}

// ---- the text writer against the tree it replaced ----

enum class Shade { Light, Dark = 7 };

// One of every kind of field a record may hold.
struct Mixed {
    double d = 0;
    float f = 0;
    std::string s;
    long long i = 0;
    unsigned long long u = 0;
    bool b = false;
    Shade shade = Shade::Light;
    std::vector<double> ds;
    std::list<std::string> texts;
    // Fixed in size, unlike the vector and the list beside it, so the writer has to handle a
    // container that cannot grow.
    std::array<float, 2> pair{};
    JsonIO::Json raw;
    // Left empty by these tests, so a list of records without any element is written too.
    std::vector<Inner> none;
    Inner inner;
    template <class V> void Fields(V& v) {
        v("d", d);
        v("f", f);
        v("s", s);
        v("i", i);
        v("u", u);
        v("b", b);
        v("shade", shade);
        v("ds", ds);
        v("texts", texts);
        v("pair", pair);
        v("raw", raw, JsonIO::AddedIn{2});
        v("none", none);
        v("inner", inner);
    }
};

// The text ToText writes is the text of the tree Write builds, as the library dumps it; where
// the library refuses a text (bytes that are not UTF-8) both refuse it alike.
template <class T>
void ExpectTextOfTheTree(const T& value, const std::string& what) {
    // A thrown message is kept as the result. If one side throws and the other does not, the
    // "threw: " prefix makes them differ; if both throw, their messages must match to the letter.
    std::string tree, direct;
    try {
        tree = JsonIO::Write(value).dump();
    } catch (const std::exception& e) {
        tree = std::string("threw: ") + e.what();
    }
    try {
        direct = JsonIO::ToText(value);
    } catch (const std::exception& e) {
        direct = std::string("threw: ") + e.what();
    }
    EXPECT_EQ(direct, tree) << what;
}

TEST(JsonIO, TheTextWriterWritesTheTextOfTheTreeToTheByte) {
    const double inf = std::numeric_limits<double>::infinity();
    // The values sit where number formats tend to part: the sign of -0.0, the sizes near 1e15 to
    // 1e17 and 1e-4 to 1e-5 where exponents may start, and both ends of the range.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is already 9007199254740992
    // here.
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1.0 / 3, 2.5, 100.0, 1e15, 1e16, 1e17, 123456789012345678.0,
                              9007199254740993.0, 1e21, 1e22, 1e-4, 1e-5, 0.000123, 1.5e-7, 1e300, -1e-300,
                              std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                              1.234567890123e45, 98765.4321, inf, -inf, std::nan("")};
    for (double x : doubles) {
        Mixed m;
        m.d = x;
        // The same number is written inside a list as well as in a plain field. Halving reaches
        // further values: half of denorm_min rounds to 0, while half of the largest double stays
        // finite.
        m.ds = {x, -x, 0.5 * x};
        // std::to_string gives six decimals, so tiny values such as 1e-5 and 1e-300 read as
        // 0.000010 and 0.000000 in a failure label.
        ExpectTextOfTheTree(m, "double " + std::to_string(x));
    }
    const float finf = std::numeric_limits<float>::infinity();
    // Widened to double, 0.1f is 0.10000000149011612, so the two writers must agree on which
    // digits a float gets. 16777217 is 2^24 + 1 and is stored as 16777216.
    const float floats[] = {0.1f, -0.0f, 1.0f / 3, 3.4e38f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), 16777217.0f, finf, -finf};
    for (float x : floats) {
        Mixed m;
        m.f = x;
        m.pair = {x, -x};
        ExpectTextOfTheTree(m, "float " + std::to_string(x));
    }
    // The text with a nul needs its length of 15, since a plain literal would end at the nul. In
    // "broken \xc3 UTF-8" a lead byte is followed by a space instead of a continuation byte, and
    // 0xff occurs nowhere in UTF-8; both must be refused.
    const std::string texts[] = {"", "plain", "quote \" and backslash \\", "/ slash", "\n\t\b\f\r",
                                 std::string("\x01\x1f\x7f nul \0 in it", 15), "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80",
                                 "\\u0041 is not unescaped", "06/01/2026 12:00:00", "broken \xc3 UTF-8", "\xff"};
    for (const std::string& x : texts) {
        Mixed m;
        m.s = x;
        // An empty text between two others shows that the commas and quotes stay right when an
        // element adds no characters.
        m.texts = {x, "", x};
        ExpectTextOfTheTree(m, "text " + x);
    }
    Mixed extremes;
    // The smallest long long has no positive counterpart, so a writer that drops the sign by
    // negating would overflow. The largest unsigned value in the next line does not fit a signed
    // 64-bit integer.
    extremes.i = std::numeric_limits<long long>::min();
    extremes.u = std::numeric_limits<unsigned long long>::max();
    extremes.b = true;
    extremes.shade = Shade::Dark;
    extremes.raw = JsonIO::Json::parse(R"({"z":[1,-2,3.5e-9,{"k":"\u00e9\n"}],"a":null,"e":{},"l":[],"t":true})");
    extremes.inner = {std::numeric_limits<int>::min(), -1e-320};
    ExpectTextOfTheTree(extremes, "extremes");
    ExpectTextOfTheTree(Mixed{}, "a new record");
    // Here the outermost value is a list, not a record, and it has no elements.
    ExpectTextOfTheTree(std::vector<Mixed>{}, "no records");
}

// A long-played save with awkward values everywhere a save holds numbers and texts.
TEST(JsonIO, TheTextWriterWritesARichSaveAsTheTreeDid) {
    // Binary mode keeps the bytes of the file as they are, without line-end conversion.
    std::ifstream in(std::string(CHEF_TEST_DATA_DIR) + "/save-format-1.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Database db = Database::FromText(text.str(), 1);
    ExpectTextOfTheTree(db, "the first format's save");
    db.cash = -0.0;
    db.current().idleCash = std::numeric_limits<double>::denorm_min();
    db.current().dateTime = "24/12/2026 13:00:00 \xe2\x80\x94 \"late\"";
    db.current().elevator.cash = 1e308;
    // The exponents run from -500 to 39 * 25 - 500 = 475, so cash goes from about 1e-151 to about
    // 3e142. Dividing by 3 fills the mantissa and makes the digits long.
    for (int i = 0; i < 40; ++i) db.current().kitchen.push_back({i + 1, i, std::ldexp(1.0, i * 25 - 500) / 3});
    db.current().profile.push_back({});
    db.current().profile.back().lastActive = "tab\there";
    db.current().profile.back().price = std::numeric_limits<double>::infinity();
    // The emptied lists check that a list which held entries is written like one that never did.
    db.tutorialCompleted.clear();
    db.item.clear();
    ExpectTextOfTheTree(db, "the save with awkward values");
}

// ---- the quick reader against the careful one ----

struct Kinds {
    Shade shade = Shade::Light;
    // Holds 0 to 255 and is read as a number, not as a character: the cases below take 255 and
    // refuse 256.
    unsigned char small = 0;
    float f = 0;
    // Takes a list of exactly two numbers; [1] and [1,2,3] are both refused.
    std::array<int, 2> pair{};
    std::list<std::string> names;
    Inner inner;
    template <class V> void Fields(V& v) {
        v("shade", shade);
        v("small", small);
        v("f", f);
        v("pair", pair);
        v("names", names, JsonIO::AddedIn{2});
        v("inner", inner);
    }
};

// What the careful reader makes of a text: the values written back, or its message.
template <class T>
std::string Careful(const std::string& text) {
    // Writing the values back removes differences of spelling: steps given as [-0,2e1] and as
    // [0,20] give one text. The "error: " prefix cannot begin a JSON text, so a refusal never
    // compares equal to values that were read.
    try {
        return JsonIO::ToText(JsonIO::FromText<T>(text));
    } catch (const JsonIO::Error& e) {
        return std::string("error: ") + e.what();
    }
}

// The quick reader takes a text only when the careful one reads it, and then to the same
// values; everything else it leaves to the careful reader, which names the fault.
template <class T>
void ExpectQuickAsCareful(const std::string& text, bool taken) {
    T quick;
    bool took = JsonRecordParser::Read(text, quick);
    // Whether the text was taken is checked apart from the values, so a quick reader that refused
    // everything would fail. After a refusal nothing looks at what is in quick.
    EXPECT_EQ(took, taken) << text;
    std::string careful = Careful<T>(text);
    if (took) {
        EXPECT_EQ(JsonIO::ToText(quick), careful) << text;
    }
}

TEST(JsonIO, TheQuickReaderTakesOnlyWhatTheCarefulReaderReadsAlike) {
    // The brackets balance, and they stand under a key Outer does not have, yet the quick reader
    // must still leave 600 nested lists alone.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    // The taken cases show what is tolerated: keys in another order, unknown keys such as "more"
    // with whatever is nested in them, and whole numbers written as 1.0 or 2e1 for an int.
    struct Case {
        std::string text;
        bool taken;
    } outer[] = {
        {R"({"on":true,"name":"x","floors":[{"level":1,"cash":0.1},{"level":2,"cash":-0.0}],"steps":[1,2]})", true},
        {" \n{\"steps\":[],\"floors\":[],\"name\":\"\\u00e9\\n\",\"on\":false}\t", true},    // any key order
        {"\xEF\xBB\xBF{\"on\":false,\"name\":\"\",\"floors\":[],\"steps\":[]}", true},   // a byte-order mark
        {R"({"on":true,"name":"x","floors":[{"level":1.0,"cash":5,"more":{"a":[1,{"b":null}]}}],"steps":[-0,2e1],"x":[]})", true},
        {R"({"on":true,"name":"x","floors":[{"level":1}],"steps":[]})", false},                   // missing
        {R"({"on":true,"on":false,"name":"x","floors":[],"steps":[]})", false},                  // twice
        {R"({"on":1,"name":"x","floors":[],"steps":[]})", false},
        {R"({"on":true,"name":null,"floors":[],"steps":[]})", false},
        {R"({"on":true,"name":"x","floors":[[1,2]],"steps":[]})", false},                         // a record as a list
        {R"({"on":true,"name":"x","floors":[{"level":1.5,"cash":0}],"steps":[]})", false},
        {R"({"on":true,"name":"x","floors":[{"level":3000000000,"cash":0}],"steps":[]})", false},
        {R"({"on":true,"name":"x","floors":[{"level":1,"cash":1e999}],"steps":[]})", false},
        {R"({"on":true,"name":"x","floors":{},"steps":[]})", false},
        {R"({"on":true,"name":"x","floors":[],"steps":[]} x)", false},
        {R"({"on":true,"name":"x","floors":[],"steps":[1,]})", false},
        {R"({"on":true,"name":"x","floors":[],"steps":[],"deep":)" + deep + "}", false},
        {R"([true,"x",[],[]])", false},
        {"", false},
        {"17", false},
    };
    for (const Case& c : outer) ExpectQuickAsCareful<Outer>(c.text, c.taken);
    // These cases sit at the edges of the types. A float reaches about 3.4028e38, so 3.4e38 is
    // taken and 3.5e38 is not, while -1e-50 is too small for a float and is still taken. For
    // shade, -1 passes though no enumerator has it, but 2147483648 is one more than an int holds.
    Case kinds[] = {
        {R"({"shade":7,"small":255,"f":3.4e38,"pair":[1,-2],"names":["a","\ud83d\ude00"],"inner":{"level":0,"cash":1e-320}})", true},
        {R"({"shade":-1,"small":0,"f":-1e-50,"pair":[0,0],"names":[],"inner":{"level":0,"cash":0}})", true},
        {R"({"shade":7,"small":256,"f":0,"pair":[1,2],"names":[],"inner":{"level":0,"cash":0}})", false},
        {R"({"shade":7,"small":1,"f":3.5e38,"pair":[1,2],"names":[],"inner":{"level":0,"cash":0}})", false},
        {R"({"shade":7,"small":1,"f":0,"pair":[1],"names":[],"inner":{"level":0,"cash":0}})", false},
        {R"({"shade":7,"small":1,"f":0,"pair":[1,2,3],"names":[],"inner":{"level":0,"cash":0}})", false},
        {R"({"shade":7,"small":1,"f":0,"pair":[1,2],"inner":{"level":0,"cash":0}})", false},   // a field of a later format
        {R"({"shade":2147483648,"small":1,"f":0,"pair":[1,2],"names":[],"inner":{"level":0,"cash":0}})", false},
    };
    for (const Case& c : kinds) ExpectQuickAsCareful<Kinds>(c.text, c.taken);
    // Raw JSON is left to the careful reader.
    ExpectQuickAsCareful<Mixed>(JsonIO::ToText(Mixed{}), false);
}

// A save read either way is the same game, and a damaged one is refused with the same message.
TEST(JsonIO, ASaveReadsTheSameQuickOrCareful) {
    std::ifstream in(std::string(CHEF_TEST_DATA_DIR) + "/save-format-1.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ExpectQuickAsCareful<Database>(text.str(), true);
    // Reading and writing again must give the very bytes of the file, so the data file has to stay
    // in the exact form ToText produces, with no added spaces or line breaks.
    EXPECT_EQ(JsonIO::ToText(Database::FromText(text.str())), text.str());
    std::string broken = text.str();
    // Exactly the 8 characters of "level": are replaced at their first occurrence. The old number
    // then becomes the value of an unknown key x, so the text stays well-formed and only the type
    // of level is wrong.
    broken.replace(broken.find("\"level\":"), 8, "\"level\":\"high\",\"x\":");
    try {
        Database::FromText(broken);
        ADD_FAILURE() << "a level in words was read";
    } catch (const JsonIO::Error& e) {
        // The whole message is compared, path included, so rewording it or moving the first level
        // in the save breaks this check.
        EXPECT_EQ(std::string(e.what()), "restaurant[0].elevator.level: expected a whole number, found string");
    }
}

}  // namespace

// A 64-bit unsigned field takes every whole number from 0 to 2^64 - 1, written as an integer
// or as a whole float, in both readers; below 0, from 2^64 and with a fraction it is refused.
namespace {
struct Wide {
    std::uint64_t n = 0;
    template <class V> void Fields(V& v) { v("n", n); }
};
}  // namespace

TEST(JsonIO, UnsignedFieldsTakeWholeFloatsUpToTheirLargest) {
    // n counts only where read is true. 1e19 is above the signed 64-bit maximum of about 9.22e18
    // but below 2^64, so it needs an unsigned conversion. 18446744073709551615 would round up to
    // 2^64 as a double and must be read as an integer; 1.8446744073709552e19 is that 2^64 and is
    // refused.
    struct Case {
        const char* text;
        bool read;
        std::uint64_t n;
    } cases[] = {
        {R"({"n": 5})", true, 5},
        {R"({"n": 5.0})", true, 5},
        {R"({"n": 1e19})", true, 10000000000000000000ull},
        {R"({"n": 18446744073709551615})", true, 18446744073709551615ull},
        {R"({"n": 0})", true, 0},
        {R"({"n": -1})", false, 0},
        {R"({"n": 1.8446744073709552e19})", false, 0},
        {R"({"n": 2.5})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Wide careful;
        if (c.read) {
            EXPECT_NO_THROW(JsonIO::FromText(c.text, careful));
            EXPECT_EQ(careful.n, c.n);
        } else {
            EXPECT_THROW(JsonIO::FromText(c.text, careful), JsonIO::Error);
        }
        // A fresh record, so a number left by the careful reader cannot pass for one the quick
        // reader stored.
        Wide quick;
        // In these cases the quick reader must take exactly what the careful one reads; leaving a
        // good number to it would fail here.
        EXPECT_EQ(JsonRecordParser::Read(c.text, quick), c.read);
        if (c.read) {
            EXPECT_EQ(quick.n, c.n);
        }
    }
}
