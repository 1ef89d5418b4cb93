#pragma once
// A thin bridge to a distribution channel's account functions on the Java side. The game itself
// does not call it.

#include "core/gmString.h"

class QZChannelSDK {
 public:
  static int IsUseSDK() { return 1; }
  static void Init();
  static void Login();
  static void Quit();
  static void LoginServer();
  static void UserCenter();
  static void QueryPlatformInfo();
  static void UpdateAPK(const gm::TStringBase<char>& url, bool force, bool silent) {}
};
