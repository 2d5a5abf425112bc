/*
 * Funnels messages of every level through Write, which updates the problem counters first and then
 * decides where the line goes. Settings, counters and the open file live in one state object made
 * on first use, so a message may be logged before anything is configured.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace kv {
namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    LogLevel stderrLevel = LogLevel::Info;
    FILE* file = nullptr;
    int errors = 0;
    int warnings = 0;
    std::string lastProblem;
};
LogState& S() {
    static LogState s;
    return s;
}
const char* Name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view where, std::string_view what) {
    LogState& s = S();
    // Counting comes before the level test, so a line that the level drops still shows in the
    // counters and in the last problem. With the level at Off, an error prints nothing but is
    // counted.
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    if (level >= LogLevel::Warning) {
        s.lastProblem.assign(where);
        s.lastProblem += ": ";
        s.lastProblem += what;
    }
    if (level < s.level) return;
    // Standard error needs both levels passed: with level Info and stderrLevel Warning, an Info
    // line can reach the file only. The explicit lengths are needed because a string_view need not
    // end in a null character.
    if (level >= s.stderrLevel)
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", Name(level), int(where.size()), where.data(),
                     int(what.size()), what.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s: %.*s\n", Name(level), int(where.size()), where.data(),
                     int(what.size()), what.data());
        // Flushing after each line keeps the lines already written if the process crashes.
        std::fflush(s.file);
    }
}

void Log::Debug(std::string_view where, std::string_view what) {
    Write(LogLevel::Debug, where, what);
}
void Log::Info(std::string_view where, std::string_view what) {
    Write(LogLevel::Info, where, what);
}
void Log::Warning(std::string_view where, std::string_view what) {
    Write(LogLevel::Warning, where, what);
}
void Log::Error(std::string_view where, std::string_view what) {
    Write(LogLevel::Error, where, what);
}
void Log::SetLevel(LogLevel level) {
    S().level = level;
}
void Log::SetStderrLevel(LogLevel level) {
    S().stderrLevel = level;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = S();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        // The file pointer is null here, so this warning can go to standard error only.
        Write(LogLevel::Warning, "Log", "cannot open log file " + path);
        return false;
    }
    return true;
}

int Log::ErrorCount() {
    return S().errors;
}
int Log::WarningCount() {
    return S().warnings;
}
void Log::ResetCounters() {
    S().errors = 0;
    S().warnings = 0;
    S().lastProblem.clear();
}
std::string Log::LastProblem() {
    return S().lastProblem;
}

}  // namespace kv
