#pragma once
// One-line diagnostics on stderr. Tests can capture them through SetSink.
#include <functional>
#include <string>

namespace Log {

void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);

// Replaces where lines go (nullptr restores stderr). Returns the previous sink.
using Sink = std::function<void(const std::string& level, const std::string& line)>;
Sink SetSink(Sink sink);

}  // namespace Log
