#pragma once
// Why an ad could not be loaded or shown.
#include <string>

struct AdError {
    enum class Code { NotInitialized, UnknownUnit, NoFill, NotReady, AlreadyShowing, NoCanvas };
    Code code = Code::NoFill;
    std::string message;
};
