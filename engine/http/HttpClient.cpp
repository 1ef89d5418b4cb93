/*
 * Sends HTTP requests on one worker thread and delivers the answers from the scheduler. send()
 * copies what the worker needs into a Transfer and queues it in m_incoming; the worker drives the
 * transfers through libcurl and puts results into m_finished; dispatchPending() matches them by id
 * with m_inFlight and calls back. The mutex guards the two queues and m_stopping. The worker
 * touches neither m_inFlight nor the request objects, so those need no lock as long as send() and
 * the scheduler stay on one thread.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstring>

#include "engine/base/Scheduler.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace engine {
namespace http {

namespace {

const char* const kDispatchKey = "engine.http.dispatch";
// Redirects are followed this far, and never from https down to http.
constexpr long kMaxRedirects = 5;
// The worker wakes at least this often even when nothing happens.
constexpr int kPollMilliseconds = 500;

HttpClient* s_instance = nullptr;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

struct HttpClient::Transfer {
  uint64_t id = 0;
  std::string url;
  bool post = false;
  std::vector<char> body;
  long connectTimeout = 0;
  long transferTimeout = 0;
  size_t maxBody = 0;

  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::vector<char> received;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {0};

  ~Transfer() {
    // The handle goes first, as it may still refer to the header list. By now it must have left
    // the multi handle.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    Transfer* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    // Checked before storing, so received never exceeds maxBody: with a limit of 1000 and 900
    // stored, a block of 150 is refused whole.
    if (t->received.size() + n > t->maxBody) {
      t->tooLarge = true;
      return 0;  // aborts the transfer
    }
    t->received.insert(t->received.end(), data, data + n);
    return n;
  }

  bool setUp() {
    easy = curl_easy_init();
    if (!easy) return false;
    const bool secure = StartsWithNoCase(url, "https://");
    headers = curl_slist_append(nullptr, "Expect:");  // no 100-continue round trip for larger bodies
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // libcurl keeps this pointer, the error buffer and the body without copying them, so the
    // Transfer must stay at one address until its handle is closed; the unique_ptr sees to that.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, transferTimeout);
    // Refuses an answer whose announced length is too big; OnBody() counts the bytes when no
    // length is announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      // With a null pointer libcurl would ask a read callback for the body, so an empty body still
      // needs a real pointer.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    }
    return true;
  }

  // The size case comes first because an abort by OnBody() reaches here as a plain write error. A
  // 404 that arrived whole counts as completed: it keeps its body and also gets an error text. A
  // partial body is dropped.
  Finished finish(CURLcode rc) {
    Finished f;
    f.id = id;
    f.completed = rc == CURLE_OK;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
    if (tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      f.completed = false;
      f.error = "answer larger than " + std::to_string(maxBody) + " bytes";
    } else if (rc != CURLE_OK) {
      f.error = error[0] ? error : curl_easy_strerror(rc);
    } else if (f.status < 200 || f.status > 299) {
      f.error = "server answered " + std::to_string(f.status);
    }
    if (f.completed) f.body.swap(received);
    return f;
  }
};

HttpClient* HttpClient::getInstance() {
  if (!s_instance) s_instance = new HttpClient();
  return s_instance;
}

void HttpClient::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

HttpClient::HttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  m_multi = curl_multi_init();
}

// The worker must be joined before the multi handle is closed, since it uses that handle to the
// end. Requests still in flight get no callback; only the references from send() are given back.
HttpClient::~HttpClient() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  if (m_worker.joinable()) {
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    m_worker.join();
  }
  curl_multi_cleanup(static_cast<CURLM*>(m_multi));
  Scheduler::getInstance()->unschedule(kDispatchKey);
  for (auto& entry : m_inFlight) {
    if (entry.second->getTarget()) entry.second->getTarget()->release();
    entry.second->release();
  }
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  request->retain();
  if (request->getTarget()) request->getTarget()->retain();
  const uint64_t id = m_nextId++;
  m_inFlight[id] = request;
  hookScheduler();

  const std::string& url = request->getUrl();
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
    // Even a refusal goes through the queue, so the callback never runs inside send().
    Finished refused;
    refused.id = id;
    refused.error = url.empty() ? "no address" : "not an http or https address";
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished.push_back(std::move(refused));
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->url = url;
  transfer->post = request->getMethod() == HttpRequest::Method::kPost;
  transfer->body = request->getBody();
  transfer->connectTimeout = m_connectTimeout;
  transfer->transferTimeout = m_transferTimeout;
  transfer->maxBody = m_maxBodyBytes;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_incoming.push_back(std::move(transfer));
  }
  startWorker();
  // Ends the worker's poll at once; otherwise a new request could wait up to 500 ms.
  curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpClient::startWorker() {
  if (!m_worker.joinable()) m_worker = std::thread(&HttpClient::workerLoop, this);
}

// The hook lasts only while something is in flight. A callback that sends again refills m_inFlight
// before the check, so the hook then stays.
void HttpClient::hookScheduler() {
  Scheduler* scheduler = Scheduler::getInstance();
  if (scheduler->isScheduled(kDispatchKey)) return;
  scheduler->schedule(kDispatchKey, [this](float) {
    dispatchPending();
    if (m_inFlight.empty()) Scheduler::getInstance()->unschedule(kDispatchKey);
  });
}

void HttpClient::workerLoop() {
  CURLM* multi = static_cast<CURLM*>(m_multi);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  while (true) {
    std::deque<std::unique_ptr<Transfer>> incoming;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) break;
      incoming.swap(m_incoming);
    }
    for (auto& t : incoming) {
      if (!t->setUp()) {
        Finished f;
        f.id = t->id;
        f.error = "cannot start the transfer";
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished.push_back(std::move(f));
        continue;
      }
      curl_multi_add_handle(multi, t->easy);
      CURL* easy = t->easy;
      running[easy] = std::move(t);
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = running.find(msg->easy_handle);
      if (it == running.end()) continue;
      // The result is read before the handle is removed, because msg does not survive that call.
      // Only then may erase() close the handle.
      Finished f = it->second->finish(msg->data.result);
      curl_multi_remove_handle(multi, msg->easy_handle);
      running.erase(it);
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finished.push_back(std::move(f));
    }
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  for (auto& entry : running) curl_multi_remove_handle(multi, entry.first);
}

void HttpClient::dispatchPending() {
  std::vector<Finished> done;
  {
    // Swapped out so that callbacks run without the lock; send() takes the same mutex and would
    // block forever if called from one.
    std::lock_guard<std::mutex> lock(m_mutex);
    done.swap(m_finished);
  }
  for (Finished& f : done) {
    auto it = m_inFlight.find(f.id);
    if (it == m_inFlight.end()) continue;
    HttpRequest* request = it->second;
    m_inFlight.erase(it);  // before the callback, which may send again

    HttpResponse* response = new HttpResponse(request);
    const bool ok = f.completed && f.status >= 200 && f.status <= 299;
    response->setResult(ok, f.status, std::move(f.body), std::move(f.error));
    Ref* target = request->getTarget();
    if (request->getCallback()) request->getCallback()(target, response);
    // Request and target were kept alive for the callback by send()'s references, which end here.
    // A callback that wants the response for longer must retain it.
    response->release();
    if (target) target->release();
    request->release();
  }
}

}  // namespace http
}  // namespace engine
