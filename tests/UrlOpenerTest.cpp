// The desktop's opener of web addresses: only web addresses are handed on, as one argument
// that no shell reads, and never to a browser started as root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/UrlOpener.h"
#include "tests/GameFixture.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for the life of the object, then puts back what was there.
struct Env {
    Env(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) had = true, before = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Env() {
        if (had) setenv(name, before.c_str(), 1);
        else unsetenv(name);
    }
    const char* name;
    bool had = false;
    std::string before;
};

}  // namespace

TEST(UrlOpener, HandsOnOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c : {Case{"https://chefstack.game/", true}, {"http://example.org/a?b=c&d=e", true},
                          {"https://a/$(touch${IFS}x)", true}, {"file:///etc/passwd", false}, {"--help", false},
                          {"-https://a", false}, {"https://", false}, {"https://a b", false}, {"https://a\nb", false},
                          {"javascript:alert(1)", false}, {"", false}}) {
        EXPECT_EQ(UrlOpener::Acceptable(c.url), c.accepted) << c.url;
    }
    std::string why;
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd", why));
    EXPECT_NE(why.find("not a web address"), std::string::npos);
}

TEST(UrlOpener, StartsTheOpenerWithTheAddressAsItsOneArgumentAndNeverAsRoot) {
    // A stand-in for xdg-open that writes down what it was given and who ran it.
    std::string folder = GameFixture::TempFolder() + "opener/";
    mkdir(folder.c_str(), 0777);
    chmod(folder.c_str(), 0777);
    std::string script = folder + "xdg-open", out = folder + "given", done = folder + "done";
    std::remove(out.c_str());
    std::remove(done.c_str());
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << out << "\nid -u >> " << out << "\ntouch " << done << "\n";
    chmod(script.c_str(), 0755);
    std::string saved = UrlOpener::program;
    UrlOpener::program = script;
    const std::string url = "https://a/$(touch${IFS}" + folder + "shell)";
    std::string why;
    bool opened = false;
    {
        Env sudo("SUDO_UID", nullptr);
        if (geteuid() == 0) {
            // Root with nobody to hand the address to: nothing starts, and the player is told why.
            EXPECT_FALSE(UrlOpener::Open(url, why));
            EXPECT_NE(why.find("root"), std::string::npos) << why;
        } else {
            opened = UrlOpener::Open(url, why);
        }
    }
    if (geteuid() == 0) {
        // Run through sudo: the desktop of the user who ran it opens the page (nobody here).
        Env sudo("SUDO_UID", "65534");
        opened = UrlOpener::Open(url, why);
    }
    ASSERT_TRUE(opened) << why;
    // The opener runs on its own; wait for it, bounded.
    for (int i = 0; i < 2000 && access(done.c_str(), F_OK) != 0; ++i) usleep(5000);
    UrlOpener::program = saved;
    std::string given = Read(out);
    std::string uid = geteuid() == 0 ? "65534" : std::to_string(geteuid());
    EXPECT_EQ(given, "1|" + url + uid + "\n");
    EXPECT_NE(access((folder + "shell").c_str(), F_OK), 0) << "a shell read the address";

    UrlOpener::program = folder + "missing";
    EXPECT_FALSE(UrlOpener::Open("https://chefstack.game/", why));
    EXPECT_NE(why.find("not found"), std::string::npos);
    UrlOpener::program = saved;
}
