/*
 * Sends each account request to a static Java method that takes no arguments and returns nothing.
 * All of them go through CallChannel, and a failed call shows up only as a log line, not to the
 * caller.
 */
#include "Classes/App/QZChannelSDK.h"

#include "engine/jni/JniHelper.h"
#include "engine/log/Log.h"

namespace {

void CallChannel(const char* method, const char* missingLine) {
  // The line goes in through %s, so a percent sign in it would be printed as it is.
  if (!engine::JniHelper::callStaticVoidMethod("com/qm/frowlet/VelomirA", method)) LOGI("%s", missingLine);
}

}  // namespace

void QZChannelSDK::Init() {
  CallChannel("ChannelInit", "can not found jni method QZChannelSDK::Login ChannelInit");
}

void QZChannelSDK::Login() {
  CallChannel("ChannelLogin", "can not found jni method QZChannelSDK::Login ChannelLogin");
}

void QZChannelSDK::Quit() {
  CallChannel("ChannelQuit", "can not found jni method QZChannelSDK::Login ChannelQuit");
}

void QZChannelSDK::LoginServer() {
  CallChannel("ChannelLoginServer", "can not found jni method QZChannelSDK::Login ChannelLoginServer");
}

void QZChannelSDK::UserCenter() {
  CallChannel("ChannelUserCenter", "can not found jni method QZChannelSDK::Login ChannelUserCenter");
}

void QZChannelSDK::QueryPlatformInfo() {
  CallChannel("ChannelQueryPlatformInfo", "can not found jni method QZChannelSDK::ChannelQueryPlatformInfo");
}
