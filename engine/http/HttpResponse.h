#pragma once
// The answer to one request, handed to its callback on the frame thread.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace http {

class HttpRequest;

class HttpResponse : public Ref {
 public:
  // Retains the request for as long as the response lives.
  explicit HttpResponse(HttpRequest* request);
  ~HttpResponse() override;

  HttpRequest* getHttpRequest() const { return m_request; }
  // True only when the transfer completed and the server answered with a 2xx status.
  bool isSucceed() const { return m_succeeded; }
  // The HTTP status; 0 when no answer came (refused, timed out, cut off).
  long getResponseCode() const { return m_status; }
  const std::vector<char>& getResponseData() const { return m_body; }
  // Why the request failed; empty on success.
  const std::string& getErrorBuffer() const { return m_error; }

  void setResult(bool succeeded, long status, std::vector<char> body, std::string error);

 private:
  HttpRequest* m_request;
  bool m_succeeded = false;
  long m_status = 0;
  std::vector<char> m_body;
  std::string m_error;
};

}  // namespace http
}  // namespace engine
