// The runtime's log: levelled plain-text lines to standard error and, once a file is set,
// to a log file in the data folder. Every line names where it came from.
#pragma once

#include <string>
#include <string_view>

namespace kv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
  public:
    static void Debug(std::string_view where, std::string_view what);
    static void Info(std::string_view where, std::string_view what);
    static void Warning(std::string_view where, std::string_view what);
    static void Error(std::string_view where, std::string_view what);
    static void Write(LogLevel level, std::string_view where, std::string_view what);

    // Lines below this level are dropped (default Info).
    static void SetLevel(LogLevel level);
    // Lines below this level go to the file only (default Warning when stderr is quiet).
    static void SetStderrLevel(LogLevel level);
    // Appends to this file from now on; an empty path closes it. Returns false if it cannot be opened.
    static bool SetFile(const std::string& path);

    // Counters let tests and the headless runner check that a run logged no error.
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounters();
    // The last line written at Warning or above, for tests that check a message.
    static std::string LastProblem();
};

}  // namespace kv
