#pragma once
// One HTTP request: method, address, body bytes, a tag for the caller, and the callback that gets
// the answer on the frame thread. The client keeps the target alive until the request ends.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace http {

class HttpResponse;

class HttpRequest : public Ref {
 public:
  enum class Method { kGet, kPost };
  using Callback = std::function<void(Ref* target, HttpResponse* response)>;

  // An autoreleased request: GET, no address, no body, no tag, no callback.
  static HttpRequest* create();
  ~HttpRequest() override;

  void setMethod(Method method) { m_method = method; }
  Method getMethod() const { return m_method; }
  void setUrl(const std::string& url) { m_url = url; }
  const std::string& getUrl() const { return m_url; }
  void setBody(const char* data, size_t size) { m_body.assign(data, data + size); }
  void setBody(const std::string& bytes) { m_body.assign(bytes.begin(), bytes.end()); }
  const std::vector<char>& getBody() const { return m_body; }
  void setTag(const std::string& tag) { m_tag = tag; }
  const std::string& getTag() const { return m_tag; }

  // The callback gets the target back as its first argument; T is the target's class and A the
  // class the member takes (T itself or one of its bases).
  template <class T, class A>
  void setCallback(T* target, void (T::*member)(A*, HttpResponse*)) {
    setCallback(target, [member](Ref* t, HttpResponse* r) {
      T* self = static_cast<T*>(t);
      (self->*member)(self, r);
    });
  }
  // A target of null is allowed; the target is retained by the client only while the request runs.
  void setCallback(Ref* target, Callback callback);
  Ref* getTarget() const { return m_target; }
  const Callback& getCallback() const { return m_callback; }

 private:
  HttpRequest() = default;

  Method m_method = Method::kGet;
  std::string m_url;
  std::vector<char> m_body;
  std::string m_tag;
  Ref* m_target = nullptr;  // not retained here: the client retains it from send to callback
  Callback m_callback;
};

}  // namespace http
}  // namespace engine
