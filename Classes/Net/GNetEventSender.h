#pragma once
// Builds the game events of the game-event client and keeps the net-error flag, which every failed
// transfer of the network services raises and every successful one clears.

#include <vector>

#include "core/gmSingleton.h"
#include "core/gmString.h"

class GNetResponseDataParaser;

namespace engine {
namespace http {
class HttpResponse;
}  // namespace http
}  // namespace engine

class GNetEventSender : public TSingleton<GNetEventSender> {
 public:
  typedef gm::TStringBase<char> String;

  GNetEventSender() : m_bNetError(false) {}

  // Login and register carry a password: they go only to an https game server.
  void sendEventLogin(const String& user, const String& password);
  void sendEventRegister(const String& user, const String& password);
  void sendEventGetPlayerData();
  void sendEventRank(int startIndex);
  void sendEventLottery(int type);
  // Answered here, without a request: the receivers get an empty answer of the event.
  void sendEventStageFinish(int, int, int, int);
  void sendEventDefendFinish(int, int, int, int);
  void sendEventAttackFinish(int, int, int, int);
  void sendEventAttackRequest(int);
  void sendEventStageLogin();
  // Not served yet.
  void sendEventDataStoreSave() {}
  void sendEventItemUpgrade(int) {}
  void sendEventItemEquip(int, int, int) {}
  void sendEventItemSale(int) {}

  // The three lines of a failed (or refused) answer; the flag goes on when the tag's number is above 1.
  static void ReportFailure(const char* tag, long responseCode, const char* error);
  // Whether an answer of the request with that tag may be used; false with why when it may not.
  typedef bool (*AnswerCheck)(int tag, const std::vector<char>& body, String* why);
  // The start of every answer callback of the network services: a failed or refused answer gets the
  // failure lines and false; otherwise the flag goes off and parser holds the answer, with the tag's
  // number as its event and the body's text.
  static bool ReadAnswer(engine::http::HttpResponse* response, AnswerCheck check,
                         GNetResponseDataParaser* parser);

  void setNetError(bool error) { m_bNetError = error; }
  bool isNetOk() const { return !m_bNetError; }

 private:
  static void _SendAccount(int eventId, const String& user, const String& password);
  static void _SendWholeNumber(int eventId, const char* name, int value);
  static void _AnswerLocally(int eventId);

  bool m_bNetError;
};
