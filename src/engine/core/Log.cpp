/*
 * Passes each message to the installed sink, or prints it to stderr with a level prefix when there
 * is none.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& Sink() {
    // Created on first use, so logging works even during another file's static initialisation.
    static LogSink sink;
    return sink;
}
}  // namespace

void Log(LogLevel level, const std::string& message) {
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    const char* prefix = level == LogLevel::kError     ? "error: "
                         : level == LogLevel::kWarning ? "warning: "
                                                       : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

LogSink SetLogSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

}  // namespace engine
