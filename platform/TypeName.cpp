#include "platform/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string Demangle(const char* mangled) {
    if (!mangled) return "";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    // A name the demangler does not know is still the best name there is.
    if (status != 0 || !readable) return mangled;
    return readable.get();
}
