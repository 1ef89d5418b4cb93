/*
 * The request keeps its target as a bare pointer, while a response holds a counted reference on
 * its request.
 */
#include "engine/http/HttpRequest.h"

#include "engine/http/HttpResponse.h"

namespace engine {
namespace http {

HttpRequest* HttpRequest::create() {
  HttpRequest* request = new HttpRequest();
  request->autorelease();
  return request;
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::setCallback(Ref* target, Callback callback) {
  m_target = target;
  m_callback = std::move(callback);
}

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
  // A null request is accepted here; the destructor tests the same pointer, so each retain is
  // matched by one release.
  if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
  if (m_request) m_request->release();
}

void HttpResponse::setResult(bool succeeded, long status, std::vector<char> body, std::string error) {
  m_succeeded = succeeded;
  m_status = status;
  m_body = std::move(body);
  m_error = std::move(error);
}

}  // namespace http
}  // namespace engine
