// One HTTP GET on a thread of its own, so that nothing waits for a server: start it, look each
// frame whether it is done, take the result. The request is bounded by its timeout; a body over
// `maxBytes` is refused. Only http and https are followed, and no redirect.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace kv {

class HttpFetch {
  public:
    struct Result {
        bool ok = false;
        long status = 0;
        std::string body;
        std::string error;  // what went wrong, without the address's query or credentials
    };

    HttpFetch() = default;
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    void Start(std::string url, long timeoutMs, size_t maxBytes = 1 << 20);
    bool Started() const { return worker_.joinable(); }
    bool Done() const { return done_.load(); }
    // The result once Done (joins the thread); empty result before.
    Result Take();

  private:
    std::thread worker_;
    std::atomic<bool> done_{false};
    Result result_;
};

}  // namespace kv
