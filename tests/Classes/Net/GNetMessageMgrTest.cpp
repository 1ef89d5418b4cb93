/*
 * Sends the game's events to an HTTP server on the loopback and checks which game server gets
 * chosen, what is posted and what the log shows. A test sets the addresses and routes first, then
 * creates the manager or takes the sender singleton, and runs frames so that the answers come in.
 * Results are read from the manager's choice, the requests the server saw and the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Net/GNetEvent.h"
#include "Classes/Net/GNetEventSender.h"
#include "Classes/Net/GNetMessageMgr.h"
#include "NetFixture.h"
#include "engine/log/Log.h"

namespace {

using nettest::Reply;
using nettest::S;

class GNetMessageMgrTest : public nettest::NetFixture {
 protected:
  void SetUp() override {
    nettest::NetFixture::SetUp();
    // The flag lives in a singleton that outlives a test, and a failed request can leave it set.
    TSingleton<GNetEventSender>::Instance()->setNetError(false);
  }
  bool NetOk() { return TSingleton<GNetEventSender>::Instance()->isNetOk(); }
  // Nothing listens on this port, so the connection itself fails and the log shows response code 0
  // instead of an HTTP status.
  std::string ClosedServer() {
    return "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/";
  }
  // No line of the capture contains the text.
  static bool NowhereIn(const engine::log::Capture& cap, const std::string& text) {
    for (const std::string& line : cap.Texts()) {
      if (line.find(text) != std::string::npos) return false;
    }
    return true;
  }
};

TEST_F(GNetMessageMgrTest, ServerBIsChosenWhenAFailsAndAFailedProbeLeavesTheFlag) {
  // Position 0 is A and position 1 is B, so the answer Index:1 names B. B's address is given
  // without its last slash; the chosen path has one.
  MakeWorld({{"GameServerA", ClosedServer()}, {"GameServerB", server.url("/b")}});
  Route("/b/script_event_receiver", "Index:1");
  GNetMessageMgr mgr;
  engine::log::Capture cap;
  mgr.init();
  RunFrames();

  EXPECT_TRUE(mgr.isServerChosen());
  EXPECT_EQ(server.url("/b/"), mgr.getCurServerPath().c_str());
  EXPECT_TRUE(cap.Has("Available Priority Server : " + server.url("/b/")));
  EXPECT_TRUE(cap.Has("fail response of event: 1"));
  EXPECT_TRUE(cap.Has("response code: 0"));
  EXPECT_TRUE(NetOk());
  ASSERT_EQ(1u, server.seen().size());
  EXPECT_EQ("POST", server.seen()[0].method);
  // The body carries the position of the server being asked, 1 for B.
  EXPECT_EQ("EventId=1&Index=1", server.seen()[0].body);

  // Chosen once: another probe sends nothing.
  mgr.checkAvailableServerPath();
  EXPECT_EQ(0u, engine::http::HttpClient::getInstance()->outstanding());
}

// In the loop 2 and -1 lie outside the two positions, three answers have no number after a colon,
// and Index:1 is B, whose address is empty.
TEST_F(GNetMessageMgrTest, OnlyAValidPositionChoosesAndTheFirstChoiceStays) {
  // The first value names the server; B has no address, so it cannot be chosen.
  for (const char* answer : {"Index:2", "Index:-1", "Index:", "", "1", "Index:1"}) {
    MakeWorld({{"GameServerA", server.url("/a/")}, {"GameServerB", ""}});
    Route("/a/script_event_receiver", answer);
    GNetMessageMgr mgr;
    engine::log::Capture cap;
    mgr.init();
    RunFrames();
    EXPECT_FALSE(mgr.isServerChosen()) << answer;
    // Until a choice is made the path is that of the first server, so A is in use without being
    // chosen.
    EXPECT_EQ(server.url("/a/"), mgr.getCurServerPath().c_str()) << answer;
    EXPECT_FALSE(cap.Has("Available Priority Server : " + server.url("/a/")));
  }
  EXPECT_EQ(6u, server.seen().size());  // the empty server B was never asked

  // Without init nothing is sent to these addresses; the answers are handed to processResponse
  // directly.
  MakeWorld({{"GameServerA", "https://a.example/"}, {"GameServerB", "https://b.example/"}});
  GNetMessageMgr mgr;
  GNetResponseDataParaser first, second, other;
  first.setEventID(1);
  first.setResponseData(S("EventId:1|Index:0"));
  second.setEventID(1);
  second.setResponseData(S("Index:0"));
  other.setEventID(150);
  other.setResponseData(S("Index:0"));
  // The event number decides, not the text: Index:0 under event 150 is no probe answer.
  EXPECT_FALSE(mgr.processResponse(other));
  EXPECT_FALSE(mgr.isServerChosen());
  EXPECT_TRUE(mgr.processResponse(first));
  // Handled, hence true, but its value 0 would name server A and the choice of B stays.
  EXPECT_TRUE(mgr.processResponse(second));
  // "EventId:1" came first: its value named server B.
  EXPECT_STREQ("https://b.example/", mgr.getCurServerPath().c_str());
}

TEST_F(GNetMessageMgrTest, SendersPostTheirBodyWithTheEventAsTagAndLoginNeedsHttps) {
  // The client's singleton takes its addresses when first used, which is here.
  MakeWorld({{"GameServerA", server.url("/g/")}, {"GameServerB", ""}});
  Route("/g/script_event_receiver", "EventId:110");
  GNetEventSender* sender = TSingleton<GNetEventSender>::Instance();
  engine::log::Capture cap;

  sender->sendEventRank(20);
  RunFrames();
  ASSERT_EQ(1u, server.seen().size());
  EXPECT_EQ("POST", server.seen()[0].method);
  EXPECT_EQ("/g/script_event_receiver_stage", server.seen()[0].path);
  EXPECT_EQ("EventId=150&nStartIndex=20", server.seen()[0].body);
  EXPECT_TRUE(cap.Has("Net: event:150 was send"));
  // Not routed, so a 404: the failure names the tag, and the flag goes on.
  EXPECT_TRUE(cap.Has("fail response of event: 150"));
  EXPECT_TRUE(cap.Has("response code: 404"));
  EXPECT_FALSE(NetOk());

  sender->sendEventGetPlayerData();
  RunFrames();
  ASSERT_EQ(2u, server.seen().size());
  EXPECT_EQ("/g/script_event_receiver", server.seen()[1].path);
  EXPECT_EQ("", server.seen()[1].body);
  // The answered request clears the flag that the 404 had set.
  EXPECT_TRUE(NetOk());

  // Answered here, with no request.
  sender->sendEventStageFinish(1, 2, 3, 4);
  sender->sendEventStageLogin();
  EXPECT_EQ(0u, engine::http::HttpClient::getInstance()->outstanding());

  // The password never goes to a plain http server, nor to the log.
  cap.Clear();
  sender->sendEventLogin(S("ann"), S("sesame-42"));
  sender->sendEventRegister(S("ann"), S("sesame-42"));
  // The & would end the password and start another field, Index=1.
  sender->sendEventLogin(S("ann"), S("a&Index=1"));
  RunFrames();
  EXPECT_EQ(2u, server.seen().size());
  EXPECT_TRUE(cap.Has("Net: event:100 not sent, it needs an https game server"));
  EXPECT_TRUE(cap.Has("Net: event:101 not sent, it needs an https game server"));
  EXPECT_TRUE(cap.Has("Net: event:100 not sent, field Password would change the form"));
  EXPECT_TRUE(NowhereIn(cap, "sesame"));
}

// The https address is the loopback one with its first four letters, http, cut off and https put
// in their place, so host and port stay the same.
TEST_F(GNetMessageMgrTest, LoginGoesToAnHttpsAddressAndNothingOfItIsLogged) {
  MakeWorld({});
  GNetMessageMgr mgr;
  GNetEvent login;
  login.setEventID(100);
  login.setHeadParam();
  login.addParam(S("Username"), S("ann"));
  login.addParam(S("Password"), S("sesame-42"));
  login.setUrl(S("script_event_receiver"));
  engine::log::Capture cap;
  // A TLS hello to the plain loopback server: sent, and it fails there.
  mgr.sendHttpRequestByFullPath(S(("https" + server.url("/script_event_receiver").substr(4)).c_str()), login);
  RunFrames();
  EXPECT_TRUE(cap.Has("Net: event:100 was send"));
  EXPECT_TRUE(cap.Has("fail response of event: 100"));
  // The handshake fails before the form is sent, so the server has no request to record.
  EXPECT_TRUE(server.seen().empty());
  EXPECT_TRUE(NowhereIn(cap, "sesame"));

  // Without an address nothing is sent.
  mgr.sendHttpRequest(login);
  // sendHttpRequest builds on the game server's address, and this world has none; the call above
  // brought its own.
  EXPECT_TRUE(cap.Has("Net: event:100 not sent, no game server address"));
  EXPECT_EQ(0u, engine::http::HttpClient::getInstance()->outstanding());
}

TEST_F(GNetMessageMgrTest, OversizeAnswerIsAFailedAnswer) {
  MakeWorld({{"GameServerA", server.url("/a/")}});
  // Eight bytes over the limit. The text starts with a usable Index:0, so a choice would show that
  // the oversize answer had been read after all.
  Route("/a/script_event_receiver", "Index:0|" + std::string(GNetMessageMgr::kMaxAnswerBytes, 'x'));
  GNetMessageMgr mgr;
  engine::log::Capture cap;
  mgr.init();
  RunFrames();
  EXPECT_FALSE(mgr.isServerChosen());
  EXPECT_TRUE(cap.Has("fail response of event: 1"));
  EXPECT_TRUE(cap.Has("response code: 200"));
  EXPECT_TRUE(cap.Has("error buffer: answer larger than 65536 bytes"));
}

TEST_F(GNetMessageMgrTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
  nettest::HeldServer held("Index:0");
  MakeWorld({{"GameServerA", held.url("/")}});
  GNetMessageMgr* mgr = new GNetMessageMgr();
  engine::log::Capture cap;
  mgr->init();
  // The request must be under way before the manager goes, and the answer is held back until after
  // the delete.
  ASSERT_TRUE(held.WaitForRequest());
  delete mgr;
  held.LetGo();
  RunFrames();
  EXPECT_EQ(0u, engine::http::HttpClient::getInstance()->outstanding());
  EXPECT_FALSE(cap.Has("Available Priority Server : " + held.url("/")));
}

}  // namespace
