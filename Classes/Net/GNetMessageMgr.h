#pragma once
// The game-event client: posts numbered game events to one of two game servers and hands their
// answers on. The first valid answer to the probe (event 1) names the server to use.

#include <cstddef>
#include <vector>

#include "Classes/Net/GNetEvent.h"
#include "Classes/Net/GNetResponseDataParaser.h"
#include "core/gmArray.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"
#include "engine/nodes/Node.h"

namespace engine {
namespace http {
class HttpResponse;
}  // namespace http
}  // namespace engine

class GNetMessageMgr;

// The callback target of every request of the client. Owned by the manager; when the manager is
// gone, an answer still on its way is dropped.
class GNetMessageResponseHolder : public engine::Node {
 public:
  explicit GNetMessageResponseHolder(GNetMessageMgr* owner) : m_pOwner(owner) {}

  void recvHttpResponse(engine::Node* node, engine::http::HttpResponse* response);
  // The manager first, then every receiver.
  void processResponse(GNetResponseDataParaser& parser);
  void detach() { m_pOwner = nullptr; }

  // The server side of these events is not there yet: the receivers take the answer and do nothing.
  void recvEventLogin(GNetResponseDataParaser&) {}
  void recvEventRegister(GNetResponseDataParaser&) {}
  void recvEventPlayerDataGet(GNetResponseDataParaser&) {}
  void recvEventStageFinish(GNetResponseDataParaser&) {}
  void recvEventDefendFinish(GNetResponseDataParaser&) {}
  void recvEventAttackFinish(GNetResponseDataParaser&) {}
  void recvEventAttackRequest(GNetResponseDataParaser&) {}
  void recvEventItemUpgrade(GNetResponseDataParaser&) {}
  void recvEventItemEquip(GNetResponseDataParaser&) {}
  void recvEventItemSale(GNetResponseDataParaser&) {}
  void recvEventRank(GNetResponseDataParaser&) {}
  void recvEventLottery(GNetResponseDataParaser&) {}
  void recvEventStageLogin(GNetResponseDataParaser&) {}
  void doS2CEventRelogin(GNetResponseDataParaser&) {}

 private:
  GNetMessageMgr* m_pOwner;
};

class GNetMessageMgr : public TSingleton<GNetMessageMgr> {
 public:
  typedef gm::TStringBase<char> String;

  // World settings that hold the two game servers' base addresses; empty sends nothing.
  static const char* const kServerKeyA;
  static const char* const kServerKeyB;
  // Largest answer body we read.
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;

  // The server addresses come from the world settings as they are now.
  GNetMessageMgr();
  ~GNetMessageMgr();
  GNetMessageMgr(const GNetMessageMgr&) = delete;
  GNetMessageMgr& operator=(const GNetMessageMgr&) = delete;

  void init() { checkAvailableServerPath(); }
  // One probe (event 1) per server with an address, unless a server is chosen.
  void checkAvailableServerPath();
  // To the server in use + the event's address.
  void sendHttpRequest(GNetEvent& event);
  void sendHttpRequestByFullPath(const String& address, GNetEvent& event);
  // Takes the server choice from an answer to event 1; true for event 1.
  bool processResponse(GNetResponseDataParaser& parser);

  // Answers no larger than kMaxAnswerBytes.
  static bool AcceptAnswer(int tag, const std::vector<char>& body, String* why);

  GNetMessageResponseHolder& responseHolder() { return *m_pResponseHolder; }
  bool isServerChosen() const { return m_bServerChosen; }
  const String& getCurServerPath() const { return m_strCurServerPath; }

 private:
  GNetMessageResponseHolder* m_pResponseHolder;  // one reference ours, one per request in flight
  bool m_bServerChosen;
  String m_strCurServerPath;
  gm::TArray<String, true, true, 8> m_arrServerPath;
};
