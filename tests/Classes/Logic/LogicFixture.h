#pragma once
// Writable storage and the package are two scratch folders, as on the device.

#include <gtest/gtest.h>

#include <string>

#include "core/gmArchive.h"
#include "core/gmString.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace logictest {

typedef gm::TStringBase<char> S;

class LogicFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gm::Archive::ResetRoots();
    gm::Archive::SetResourceSameReadWritePath(false);
    gm::Archive::SetResourceRootPath(S(package.path().c_str()));
    gm::Archive::SetResourceWriteablePath(S(sd.path().c_str()));
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(package.path());
  }
  void TearDown() override {
    gm::Archive::ResetRoots();
    engine::FileUtils::getInstance()->reset();
  }

  // Puts a copy of tests/fixtures/logic/<fixture> into the package as name.
  void Package(const std::string& name, const std::string& fixture) {
    testsupport::WriteFile(package.file(name),
                           testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/logic/" + fixture)));
  }

  testsupport::TempDir sd;
  testsupport::TempDir package;
};

}  // namespace logictest
