/*
 * Builds the numbered game events and passes them to GNetMessageMgr, and sorts finished responses
 * into usable answers and failures. Account and player-data events go to one receiver, rank and
 * lottery to the stage receiver, while events 120 to 124 are answered on the spot without a
 * request. ReadAnswer and ReportFailure share the sender's net error flag: a failure with a tag
 * above 1 sets it and an accepted answer clears it.
 */
#include "Classes/Net/GNetEventSender.h"

#include "Classes/Net/GNetCheck.h"
#include "Classes/Net/GNetEvent.h"
#include "Classes/Net/GNetMessageMgr.h"
#include "Classes/Net/GNetResponseDataParaser.h"
#include "core/gmStringParas.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/log/Log.h"

namespace {

typedef gm::TStringBase<char> String;

const char kReceiver[] = "script_event_receiver";
const char kStageReceiver[] = "script_event_receiver_stage";

void Send(GNetEvent& event, const char* receiver) {
  event.setUrl(String(receiver));
  TSingleton<GNetMessageMgr>::Instance()->sendHttpRequest(event);
}

}  // namespace

void GNetEventSender::ReportFailure(const char* tag, long responseCode, const char* error) {
  engine::log::EngineLog("fail response of event: %s", tag);
  engine::log::EngineLog("response code: %d", static_cast<int>(responseCode));
  engine::log::EngineLog("error buffer: %s", error);
  // A failed probe, or an icon of the first two, says nothing about the game's connection.
  if (gm::StringParas::String2Int32(String(tag)) > 1)
    TSingleton<GNetEventSender>::Instance()->setNetError(true);
}

bool GNetEventSender::ReadAnswer(engine::http::HttpResponse* response, AnswerCheck check,
                                 GNetResponseDataParaser* parser) {
  // The conditional yields a temporary string, which this reference keeps alive to the end of the
  // function; a response without a request gets an empty tag.
  const std::string& tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : std::string();
  const int tagNumber = gm::StringParas::String2Int32(String(tag.c_str()));
  if (!response->isSucceed()) {
    ReportFailure(tag.c_str(), response->getResponseCode(), response->getErrorBuffer().c_str());
    return false;
  }
  // A refused answer is a failed step, as a failed transfer is.
  String why;
  // The check is optional: with a null one, any successful transfer is accepted. On either failure
  // the parser is left untouched.
  if (check && !check(tagNumber, response->getResponseData(), &why)) {
    ReportFailure(tag.c_str(), response->getResponseCode(), why.c_str());
    return false;
  }
  TSingleton<GNetEventSender>::Instance()->setNetError(false);
  parser->setEventID(tagNumber);
  parser->setResponseData(GNetCheck::BodyText(response->getResponseData()));
  return true;
}

// A value the form cannot carry, such as "a&b", is left out, yet the event is still handed on,
// with getRefusedField() naming the field.
void GNetEventSender::_SendAccount(int eventId, const String& user, const String& password) {
  GNetEvent event;
  event.setEventID(eventId);
  event.setHeadParam();
  event.addParam(String("Username"), user);
  event.addParam(String("Password"), password);
  Send(event, kReceiver);
}

void GNetEventSender::_SendWholeNumber(int eventId, const char* name, int value) {
  GNetEvent event;
  event.setEventID(eventId);
  event.setHeadParam();
  // For sendEventRank(20) the body becomes "EventId=150&nStartIndex=20".
  event.addParam(String(name), value);
  Send(event, kStageReceiver);
}

void GNetEventSender::sendEventLogin(const String& user, const String& password) {
  _SendAccount(100, user, password);
}

void GNetEventSender::sendEventRegister(const String& user, const String& password) {
  _SendAccount(101, user, password);
}

void GNetEventSender::sendEventGetPlayerData() {
  GNetEvent event;
  event.setEventID(110);
  event.setHeadParam();
  Send(event, kReceiver);
}

void GNetEventSender::sendEventRank(int startIndex) {
  _SendWholeNumber(150, "nStartIndex", startIndex);
}

void GNetEventSender::sendEventLottery(int type) {
  _SendWholeNumber(160, "nType", type);
}

// Hands the response holder a parser with an event number and no data, directly within the
// caller's call, so handling can happen before the sendEvent function returns.
void GNetEventSender::_AnswerLocally(int eventId) {
  GNetResponseDataParaser parser;
  parser.setEventID(eventId);
  TSingleton<GNetMessageMgr>::Instance()->responseHolder().processResponse(parser);
}

// Here and in the local events below the arguments are ignored; only the event number is passed
// on.
void GNetEventSender::sendEventStageFinish(int, int, int, int) {
  _AnswerLocally(120);
}

void GNetEventSender::sendEventDefendFinish(int, int, int, int) {
  _AnswerLocally(121);
}

void GNetEventSender::sendEventAttackFinish(int, int, int, int) {
  _AnswerLocally(122);
}

void GNetEventSender::sendEventAttackRequest(int) {
  _AnswerLocally(123);
}

void GNetEventSender::sendEventStageLogin() {
  _AnswerLocally(124);
}
