/*
 * Posts game events as request bodies to the server in use and routes the answers back.
 * Construction reads both server addresses and starts on the first; probes then go to each
 * configured server, and the first answer with a usable index fixes the path for the rest of the
 * run. Every request calls back the response holder, which has GNetEventSender::ReadAnswer check
 * and parse the body, then passes the result to the manager and after it to the receivers. The
 * holder's owner pointer decides whether an answer is still handled.
 */
#include "Classes/Net/GNetMessageMgr.h"

#include <strings.h>

#include "Classes/Net/GNetCheck.h"
#include "Classes/Net/GNetEventSender.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/log/Log.h"

namespace {

const int kEventProbe = 1;
const int kEventLogin = 100;
const int kEventRegister = 101;
const char kProbeReceiver[] = "script_event_receiver";

// Events whose fields must travel only over TLS.
bool NeedsHttps(int eventId) {
  return eventId == kEventLogin || eventId == kEventRegister;
}

}  // namespace

const char* const GNetMessageMgr::kServerKeyA = "GameServerA";
const char* const GNetMessageMgr::kServerKeyB = "GameServerB";

GNetMessageMgr::GNetMessageMgr()
    : m_pResponseHolder(new GNetMessageResponseHolder(this)), m_bServerChosen(false) {
  // The order matters: a position in this list is the "Index" a probe sends and the number its
  // answer is looked up by. Until an answer chooses, the first address is used; if that one is
  // empty, sendHttpRequest drops its events.
  m_arrServerPath.push_back(GNetCheck::ServerAddress(kServerKeyA));
  m_arrServerPath.push_back(GNetCheck::ServerAddress(kServerKeyB));
  m_strCurServerPath = m_arrServerPath[0];
}

GNetMessageMgr::~GNetMessageMgr() {
  // Requests in flight keep the holder alive; without us it drops what they bring.
  m_pResponseHolder->detach();
  // This gives up only our own reference. The holder may live on in a request, so its owner
  // pointer has to be cleared before this.
  m_pResponseHolder->release();
}

void GNetMessageMgr::checkAvailableServerPath() {
  if (m_bServerChosen) return;
  for (int i = 0; i < m_arrServerPath.count(); ++i) {
    // Skipping keeps the numbering: the second server is still probed as 1 when the first has no
    // address.
    if (m_arrServerPath[i].empty()) continue;
    GNetEvent event;
    event.setEventID(kEventProbe);
    event.setHeadParam();
    event.addParam(String("Index"), i);
    sendHttpRequestByFullPath(m_arrServerPath[i] + kProbeReceiver, event);
  }
}

void GNetMessageMgr::sendHttpRequest(GNetEvent& event) {
  if (m_strCurServerPath.empty()) {
    engine::log::EngineLog("Net: event:%s not sent, no game server address",
                           event.getEventIDString().c_str());
    return;
  }
  sendHttpRequestByFullPath(m_strCurServerPath + event.getUrl(), event);
}

void GNetMessageMgr::sendHttpRequestByFullPath(const String& address, GNetEvent& event) {
  const char* tag = event.getEventIDString().c_str();
  if (!event.getRefusedField().empty()) {
    engine::log::EngineLog("Net: event:%s not sent, field %s would change the form", tag,
                           event.getRefusedField().c_str());
    return;
  }
  // The test ignores case and covers the eight characters of the scheme. It stands here because
  // sendHttpRequest also ends in this method, so neither route avoids it.
  if (NeedsHttps(event.getEventID()) && strncasecmp(address.c_str(), "https://", 8) != 0) {
    engine::log::EngineLog("Net: event:%s not sent, it needs an https game server", tag);
    return;
  }
  engine::log::EngineLog("Net: event:%s was send", tag);
  engine::http::HttpRequest* request = engine::http::HttpRequest::create();
  request->setMethod(engine::http::HttpRequest::Method::kPost);
  request->setUrl(address.c_str());
  request->setBody(event.getParams().c_str(), static_cast<size_t>(event.getParams().length()));
  // The tag comes back as the parser's event number, which is how processResponse recognises a
  // probe answer.
  request->setTag(tag);
  request->setCallback(m_pResponseHolder, &GNetMessageResponseHolder::recvHttpResponse);
  // The request is autoreleased: the client holds it (and the holder) until it ends.
  engine::http::HttpClient::getInstance()->send(request);
}

bool GNetMessageMgr::processResponse(GNetResponseDataParaser& parser) {
  if (parser.getEventID() != kEventProbe) return false;
  // A later probe answer still counts as handled but cannot move the run to another server.
  if (m_bServerChosen) return true;
  // The first value of the body is the index: "Index:1" chooses m_arrServerPath[1]. A missing or
  // empty value becomes -1 and fails the range test below.
  int index = parser.getDataInt(0, -1);
  // A server without an address (none is set in the world settings) cannot serve the run.
  if (index >= 0 && index < m_arrServerPath.count() && !m_arrServerPath[index].empty()) {
    m_strCurServerPath = m_arrServerPath[index];
    m_bServerChosen = true;
    engine::log::EngineLog("Available Priority Server : %s", m_strCurServerPath.c_str());
  }
  return true;
}

bool GNetMessageMgr::AcceptAnswer(int, const std::vector<char>& body, String* why) {
  // The limit is inclusive: 65536 bytes pass, 65537 do not.
  if (body.size() <= kMaxAnswerBytes) return true;
  if (why) *why = String::Format("answer larger than %d bytes", static_cast<int>(kMaxAnswerBytes));
  return false;
}

void GNetMessageResponseHolder::recvHttpResponse(engine::Node*, engine::http::HttpResponse* response) {
  if (!response || !m_pOwner) return;
  GNetResponseDataParaser parser;
  if (GNetEventSender::ReadAnswer(response, &GNetMessageMgr::AcceptAnswer, &parser)) processResponse(parser);
}

void GNetMessageResponseHolder::processResponse(GNetResponseDataParaser& parser) {
  if (!m_pOwner) return;
  // The result is not used, so a probe answer goes on to the receivers too.
  m_pOwner->processResponse(parser);
  recvEventLogin(parser);
  recvEventRegister(parser);
  recvEventPlayerDataGet(parser);
  recvEventStageFinish(parser);
  recvEventDefendFinish(parser);
  recvEventAttackFinish(parser);
  recvEventAttackRequest(parser);
  recvEventItemUpgrade(parser);
  recvEventItemEquip(parser);
  recvEventItemSale(parser);
  recvEventRank(parser);
  recvEventLottery(parser);
  recvEventStageLogin(parser);
}
