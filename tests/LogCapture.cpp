/*
 * Collects log lines for as long as the object lives, each stored behind its level, as in
 * "warning: text", so the queries can match a level as a prefix; the destructor puts the earlier
 * sink back.
 */
#include "tests/LogCapture.h"

LogCapture::LogCapture() {
    previous = Log::SetSink([this](const std::string& level, const std::string& line) {
        lines.push_back(level + ": " + line);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Has(const std::string& part) const {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

bool LogCapture::HasError(const std::string& part) const {
    for (const auto& line : lines)
        if (line.rfind("error: ", 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(const std::string& level) const {
    int n = 0;
    for (const auto& line : lines) n += line.rfind(level + ": ", 0) == 0;
    return n;
}

std::string LogCapture::All() const {
    std::string all;
    // The 400 characters kept of each line include the level prefix.
    for (const auto& line : lines) all += line.substr(0, 400) + "\n";
    return all;
}
