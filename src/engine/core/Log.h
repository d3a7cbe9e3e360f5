#pragma once

#include <functional>
#include <string>

// One-line log messages. They go to stderr; tests may install a sink to capture them.
namespace engine {

enum class LogLevel { kInfo, kWarning, kError };

void Log(LogLevel level, const std::string& message);
inline void LogInfo(const std::string& message) {
    Log(LogLevel::kInfo, message);
}
inline void LogWarning(const std::string& message) {
    Log(LogLevel::kWarning, message);
}
inline void LogError(const std::string& message) {
    Log(LogLevel::kError, message);
}

// Replaces the output for every later line; an empty function restores stderr. Returns the old sink.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink SetLogSink(LogSink sink);

}  // namespace engine
