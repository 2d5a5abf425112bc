// The uploader against a local stand-in collector (a Python http.server the test starts): what
// it accepts leaves the outbox, what it refuses or lets time out stays and goes again, in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/OtlpUploader.h"
#include "engine/prefs/EventOutbox.h"
#include "prefs/TempDir.h"

extern char** environ;

namespace {

using kv::OtlpUploader;

class Collector {
  public:
    explicit Collector(const std::string& plan) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::string script = std::string(KORVANE_SOURCE_DIR) + "/tests/net/otlp_test_server.py";
        std::vector<std::string> args = {"python3", "-u", script, plan};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
        std::string first = Line();
        if (!first.empty()) port_ = std::atoi(first.c_str());
    }
    ~Collector() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) fclose(out_);
    }
    bool ok() const { return port_ > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The next request the collector saw, as "<answer> <names>"; blocks until it comes.
    std::string Line() {
        char buf[65536];
        if (!out_ || !fgets(buf, sizeof buf, out_)) return "";
        std::string s(buf);
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = 0;
};

bool HavePython() {
    return std::system("python3 -c 'import http.server' >/dev/null 2>&1") == 0;
}

class UploaderTest : public ::testing::Test {
  protected:
    kv::test::TempDir dir;
    kv::EventOutbox box;
    kv::OtlpUploaderConfig config;
    void SetUp() override {
        if (!HavePython()) GTEST_SKIP() << "python3 with http.server is needed for the local collector";
        ASSERT_TRUE(box.Open(dir.path() / "prefs.db"));
        config.serviceVersion = "1.0";
        config.installId = "test-install";
        config.timeoutMs = 300;
        config.batchSize = 2;
    }
    void Add(int n) {
        for (int i = 0; i < n; ++i) box.Append("e" + std::to_string(i), R"({"mode":"endless"})", 1000 + i);
        box.Flush();
    }
};

TEST_F(UploaderTest, AcceptedBatchesLeaveRefusedAndTimedOutOnesStayAndGoAgainInOrder) {
    Collector server("refuse,hang,accept");
    ASSERT_TRUE(server.ok());
    config.endpoint = server.Url();
    Add(5);
    OtlpUploader up(box, config);

    EXPECT_EQ(up.SendOnce(), OtlpUploader::Result::Refused);
    EXPECT_EQ(server.Line(), "refuse e0,e1");
    EXPECT_EQ(box.Count(), 5);
    EXPECT_EQ(up.SendOnce(), OtlpUploader::Result::Failed);
    EXPECT_EQ(server.Line(), "hang e0,e1");
    EXPECT_EQ(box.Count(), 5);
    EXPECT_EQ(up.SendOnce(), OtlpUploader::Result::Sent);
    EXPECT_EQ(server.Line(), "accept e0,e1");
    EXPECT_EQ(box.Count(), 3);
    EXPECT_EQ(up.SendOnce(), OtlpUploader::Result::Sent);
    EXPECT_EQ(server.Line(), "accept e2,e3");
    EXPECT_EQ(up.SendOnce(), OtlpUploader::Result::Sent);
    EXPECT_EQ(server.Line(), "accept e4");
    EXPECT_EQ(up.SendOnce(), OtlpUploader::Result::Empty);
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(up.sentEvents(), 5);
}

TEST_F(UploaderTest, TheWorkerBacksOffAndDrainsTheOutbox) {
    Collector server("refuse,refuse,refuse");
    ASSERT_TRUE(server.ok());
    config.endpoint = server.Url() + "/v1/logs";
    config.minBackoff = 0.01;
    config.idleWait = 0.01;
    Add(5);
    OtlpUploader up(box, config);
    ASSERT_TRUE(up.Start());
    std::vector<std::string> lines;
    int accepted = 0;
    while (accepted < 3) {
        std::string l = server.Line();
        ASSERT_FALSE(l.empty()) << "the collector stopped";
        lines.push_back(l);
        if (l.rfind("accept", 0) == 0) ++accepted;
    }
    up.Stop();
    EXPECT_EQ(lines, (std::vector<std::string>{"refuse e0,e1", "refuse e0,e1", "refuse e0,e1", "accept e0,e1",
                                               "accept e2,e3", "accept e4"}));
    EXPECT_EQ(box.Count(), 0);
    EXPECT_GE(up.failedAttempts(), 3);
}

TEST_F(UploaderTest, NoServerKeepsEverything) {
    config.endpoint = "http://127.0.0.1:9";  // discard port: nothing listens
    Add(3);
    OtlpUploader up(box, config);
    EXPECT_NE(up.SendOnce(), OtlpUploader::Result::Sent);
    EXPECT_EQ(box.Count(), 3);
    OtlpUploader off(box, kv::OtlpUploaderConfig{});
    EXPECT_FALSE(off.Start());
}

TEST(OtlpBody, RecordsCarryTimeNameSequenceAndPayload) {
    kv::OtlpUploaderConfig c;
    c.serviceVersion = "1.0";
    c.installId = "abc";
    auto j = nlohmann::json::parse(OtlpUploader::Body({{7, 123, "ui.x", R"({"mode":"career"})"}}, c));
    auto& rl = j["resourceLogs"][0];
    EXPECT_EQ(rl["resource"]["attributes"][2]["value"]["stringValue"], "abc");
    auto& r = rl["scopeLogs"][0]["logRecords"][0];
    EXPECT_EQ(r["timeUnixNano"], "123");
    EXPECT_EQ(r["body"]["stringValue"], "ui.x");
    EXPECT_EQ(r["attributes"][1]["value"]["intValue"], "7");
    EXPECT_EQ(r["attributes"][2]["key"], "mode");
    EXPECT_EQ(r["attributes"][2]["value"]["stringValue"], "career");
}

TEST(OtlpBody, LogLinesNeverShowCredentialsOrQueries) {
    EXPECT_EQ(OtlpUploader::Redacted("https://user:secret@collector.example:4318/v1/logs?key=abc"),
              "https://collector.example:4318/v1/logs");
    EXPECT_EQ(OtlpUploader::Redacted("http://host/x#frag"), "http://host/x");
}

}  // namespace
