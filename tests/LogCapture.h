#pragma once
// Catches the log lines written while it lives, each as "level: line", and hands the log
// back to whoever had it before (an outer capture, or stderr) when it goes, also when a
// test fails half-way.
#include <string>
#include <vector>

#include "platform/Log.h"

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Some line holds `part`.
    bool Has(const std::string& part) const;
    // Some error line holds `part`.
    bool HasError(const std::string& part) const;
    // Lines of `level` ("info", "warning", "error").
    int Count(const std::string& level) const;
    // Every line, one a line, each cut at 400 characters (for failure messages).
    std::string All() const;
    void Clear() { lines.clear(); }

    std::vector<std::string> lines;

private:
    Log::Sink previous;
};
