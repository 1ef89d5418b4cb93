/*
 * Pins which names pass as plain relative paths: two dots are refused only as a whole path part,
 * while backslashes and control characters are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/gmPathCheck.h"

namespace {

TEST(PathCheck, AcceptsPlainRelativeNames) {
  for (const char* name :
       {"a.png", "pack0/net_tuijian/icon7.png", "a..b/c", "..a", "a/.../b", "./x", "a b"}) {
    EXPECT_TRUE(gm::IsSafeRelativePath(name)) << name;
  }
}

TEST(PathCheck, RefusesNamesThatLeaveTheirFolderOrHideCharacters) {
  // The byte is 0x01; a real zero would cut the C string to "a".
  const std::string withNul = std::string("a") + '\x01' + "b";
  for (const char* name : {"", "/etc/passwd", "..", "../x", "a/..", "a/../b", "a\\b", "..\\x", "a\nb", "a\tb",
                           "a\x7f", withNul.c_str()}) {
    EXPECT_FALSE(gm::IsSafeRelativePath(name)) << name;
  }
  EXPECT_FALSE(gm::IsSafeRelativePath(nullptr));
}

}  // namespace
