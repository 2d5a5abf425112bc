// Runs a child process that saves in a loop and reports each finished save's generation, kills it
// with SIGKILL at a random moment, and lets the caller inspect what it left; many times over.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <random>

namespace kv::test {

// Call from the child after each finished save.
inline void ReportSaved(int fd, int64_t generation) {
    if (write(fd, &generation, sizeof generation) != sizeof generation) _exit(4);
}

// `child(fd)` never returns; `check(lastReported)` runs after each kill with the generation of
// the last save the child finished, and returns the generation it found (the next minimum).
inline void KillLoop(int kills, uint32_t seed, const std::function<void(int fd)>& child,
                     const std::function<int64_t(int64_t lastReported, int kill)>& check) {
    std::mt19937 rng(seed);
    int64_t lastReported = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            child(fds[1]);
            _exit(0);
        }
        close(fds[1]);

        // Let the child finish a few saves, then kill it somewhere inside a later one.
        int waitFor = 1 + int(rng() % 3);
        int64_t gen = 0;
        for (int seen = 0; seen < waitFor; ++seen) {
            ASSERT_EQ(read(fds[0], &gen, sizeof gen), ssize_t(sizeof gen)) << "child stopped before saving";
            lastReported = gen;
        }
        for (unsigned spin = rng() % 400; spin > 0; --spin) sched_yield();
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited on its own with " << WEXITSTATUS(status);
        // Saves that finished after the reads above were reported too.
        while (read(fds[0], &gen, sizeof gen) == ssize_t(sizeof gen)) lastReported = gen;
        close(fds[0]);

        int64_t found = check(lastReported, kill);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) return;
        lastReported = found;
    }
}

}  // namespace kv::test
