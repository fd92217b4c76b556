// The chefstack command's options: both spellings of a value, the version, one-line errors
// and a help text that fits a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
CommandLine Parse(std::vector<std::string> args) { return CommandLine::Parse(args); }
}  // namespace

TEST(CommandLine, ValuesComeAfterTheOptionOrAfterAnEqualsSign) {
    // Both spellings must give the same result. Only the first equals sign splits an option from
    // its value, so --store=/tmp/a=b keeps "/tmp/a=b" whole. A value that itself begins with
    // dashes, such as --odd after --data, is still taken as the value and not as the next option.
    for (const auto& args : {std::vector<std::string>{"--headless", "--seconds", "12.5", "--size", "600x1000",
                                                      "--store", "/tmp/a=b", "--data", "--odd"},
                             std::vector<std::string>{"--headless", "--seconds=12.5", "--size=600x1000",
                                                      "--store=/tmp/a=b", "--data=--odd"}}) {
        CommandLine c = Parse(args);
        ASSERT_EQ(c.error, "") << args[1];
        EXPECT_TRUE(c.headless);
        EXPECT_EQ(c.seconds, 12.5);
        EXPECT_EQ(c.width, 600);
        EXPECT_EQ(c.height, 1000);
        EXPECT_EQ(c.storeFolder, "/tmp/a=b");
        EXPECT_EQ(c.dataFolder, "--odd");
    }
    // The strategy, seed and output folder are given together with --simulate because a command
    // line that has one of them alone is refused, as the --seed=3 case of the next test shows.
    CommandLine run = Parse({"--simulate=2", "--strategy=idle", "--seed=7", "--out=runs"});
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(run.simulateHours, 2);
    EXPECT_EQ(run.strategy, "idle");
    EXPECT_EQ(run.seed, 7u);
    EXPECT_EQ(run.outFolder, "runs");
}

TEST(CommandLine, WrongCommandLinesSayWhatIsWrongInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds=ten"}, "--seconds takes a number of game seconds from 0 to 100000000, not 'ten'"},
        {{"--size=100x100"}, "--size takes WIDTHxHEIGHT in pixels, such as 540x960, not '100x100'"},
        {{"--out="}, "--out needs a folder"},
        {{"--seed=3"}, "--strategy, --seed and --out belong to --simulate HOURS"},
    };
    for (const Case& c : cases) {
        CommandLine parsed = Parse(c.args);
        EXPECT_EQ(parsed.error, c.error) << c.args[0];
        // The text for the terminal wraps the bare message: the program's name goes in front, and
        // a second line points to the help.
        EXPECT_EQ(parsed.ErrorText(), "chefstack: " + c.error + "\nTry 'chefstack --help'.\n");
    }
}

TEST(CommandLine, VersionNamesTheGameAndItsVersion) {
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_TRUE(Parse({"-V"}).version);
    EXPECT_EQ(Parse({"-V"}).error, "");
    std::string text = CommandLine::VersionText();
    // Only the first line is compared, so further lines may follow it. Without a line break find
    // gives npos and substr takes the whole text.
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string("chefstack ") + CHEF_VERSION);
}

TEST(CommandLine, HelpFitsSeventyNineColumnsAndSaysWhereToReportProblems) {
    // The store folder's default comes from the environment: a long one must not widen the text.
    const char* before = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv runs, since changing the variable may invalidate the
    // pointer that getenv returned.
    std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", std::string(120, 'd').c_str(), 1);
    // The text is built while the long folder is in force, and the environment is put back before
    // any expectation, so later tests see the original value.
    std::string usage = CommandLine::Usage();
    if (before) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    std::istringstream lines(usage);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_NE(usage.find("-V, --version"), std::string::npos);
    EXPECT_NE(usage.find("Report problems to "), std::string::npos);
}

// The manual page tells of every option the help text offers.
TEST(CommandLine, TheManualPageNamesEveryOption) {
    std::ifstream file(std::string(CHEF_TEST_DATA_DIR) + "/../../app/chefstack.6");
    ASSERT_TRUE(file) << "app/chefstack.6";
    std::stringstream manual;
    manual << file.rdbuf();
    std::istringstream usage(CommandLine::Usage());
    std::string line;
    int options = 0;
    while (std::getline(usage, line)) {
        auto at = line.find("--");
        // An option line starts with two spaces and a dash; headings and wrapped descriptions are
        // skipped. Searching for the double dash passes over a short form, so "  -V, --version"
        // yields --version.
        if (line.rfind("  -", 0) != 0 || at == std::string::npos) continue;
        // The name ends at the first space or comma. When neither follows, the count is far larger
        // than the rest of the line and substr stops at its end.
        std::string name = line.substr(at, line.find_first_of(" ,", at) - at);
        std::string roff = "\\-\\-" + name.substr(2);  // the page writes a dash as \-
        EXPECT_NE(manual.str().find(roff), std::string::npos) << name;
        ++options;
    }
    // A lower bound on the options found, so that a changed help layout that matches no line
    // cannot let the loop pass without checking anything.
    EXPECT_GE(options, 12);
}
