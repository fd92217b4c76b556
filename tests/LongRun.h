#pragma once
// Tests that take minutes are named LONG_... (KillTest.LONG_ThousandKills). ctest runs them
// only under the label `long` (`ctest -L long`), with CHEF_LONG_RUN set; started by hand from
// the test program (`--gtest_filter=KillTest.*`) they skip unless CHEF_LONG_RUN=1 is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#define CHEF_SKIP_UNLESS_LONG_RUN()                                                           \
    do {                                                                                      \
        const char* longRun = std::getenv("CHEF_LONG_RUN");                                   \
        if (!longRun || std::strcmp(longRun, "1") != 0)                                       \
            GTEST_SKIP() << "a long run: ctest -L long, or set CHEF_LONG_RUN=1 to run it here"; \
    } while (false)
