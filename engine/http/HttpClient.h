#pragma once
// The HTTP client: transfers run on one worker thread (libcurl's multi interface, so several run at
// once); finished answers wait in a queue until the frame thread collects them, and every callback
// runs there. Only http and https addresses are fetched; https peers are verified. A proxy comes
// from the environment as libcurl reads it (http_proxy, https_proxy, all_proxy, and no_proxy for the
// hosts that skip it); the client sets none of its own.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace http {

class HttpRequest;

class HttpClient {
 public:
  static constexpr int kDefaultConnectTimeoutSeconds = 30;
  static constexpr int kDefaultTransferTimeoutSeconds = 60;
  static constexpr size_t kDefaultMaxBodyBytes = 8 * 1024 * 1024;

  static HttpClient* getInstance();
  // Stops the worker; requests still running end without a callback, their targets released.
  static void destroyInstance();

  // Queues the request (retained, and its target with it) and starts it on the worker. Call on the
  // frame thread. A request without an address fails on the next dispatch.
  void send(HttpRequest* request);

  // Delivers every finished answer to its callback, then drops the client's references. The
  // scheduler calls it once per frame while requests are outstanding; tests may call it directly.
  void dispatchPending();

  // Requests sent and not yet delivered.
  size_t outstanding() const { return m_inFlight.size(); }

  void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
  int getTimeoutForConnect() const { return m_connectTimeout; }
  // The whole transfer, connection included.
  void setTimeoutForRead(int seconds) { m_transferTimeout = seconds; }
  int getTimeoutForRead() const { return m_transferTimeout; }
  // Answers with a longer body fail and their body is dropped.
  void setMaxBodySize(size_t bytes) { m_maxBodyBytes = bytes; }
  size_t getMaxBodySize() const { return m_maxBodyBytes; }

  struct Transfer;
  struct Finished {
    uint64_t id = 0;
    bool completed = false;  // the transfer ran to its end
    long status = 0;
    std::vector<char> body;
    std::string error;
  };

 private:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void startWorker();
  void workerLoop();
  void hookScheduler();

  // Frame thread only.
  std::map<uint64_t, HttpRequest*> m_inFlight;
  uint64_t m_nextId = 1;
  int m_connectTimeout = kDefaultConnectTimeoutSeconds;
  int m_transferTimeout = kDefaultTransferTimeoutSeconds;
  size_t m_maxBodyBytes = kDefaultMaxBodyBytes;

  // Shared with the worker, under m_mutex.
  std::mutex m_mutex;
  std::deque<std::unique_ptr<Transfer>> m_incoming;
  std::vector<Finished> m_finished;
  bool m_stopping = false;
  void* m_multi = nullptr;  // CURLM*, woken from send and stop
  std::thread m_worker;
};

}  // namespace http
}  // namespace engine
