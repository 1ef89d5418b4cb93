#pragma once
// Writable storage and the package as two scratch folders, for tests of anything that reads or
// writes game files. Header only: tests that use it link the core library themselves.

#include <gtest/gtest.h>

#include "core/gmArchive.h"
#include "core/gmString.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace testsupport {

class StorageFixture : public ::testing::Test {
 protected:
  // split: the resource root is the package and the writable root the sd folder, as on the device;
  // otherwise the sd folder is both.
  explicit StorageFixture(bool split) : m_split(split) {}

  void SetUp() override {
    typedef gm::TStringBase<char> S;
    gm::Archive::ResetRoots();
    if (m_split) {
      gm::Archive::SetResourceSameReadWritePath(false);
      gm::Archive::SetResourceRootPath(S(package.path().c_str()));
      gm::Archive::SetResourceWriteablePath(S(sd.path().c_str()));
    } else {
      gm::Archive::SetResourceRootPath(S(sd.path().c_str()));
    }
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(package.path());
  }

  void TearDown() override {
    gm::Archive::ResetRoots();
    engine::FileUtils::getInstance()->reset();
  }

  TempDir sd;
  TempDir package;

 private:
  bool m_split;
};

}  // namespace testsupport
