#pragma once
// Writable storage and the package are two scratch folders, as on the device.

#include <gtest/gtest.h>

#include <string>

#include "core/gmArchive.h"
#include "core/gmString.h"
#include "engine/storage/FileUtils.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace logictest {

typedef gm::TStringBase<char> S;

class LogicFixture : public testsupport::StorageFixture {
 protected:
  LogicFixture() : StorageFixture(true) {}

  // Puts a copy of tests/fixtures/logic/<fixture> into the package as name.
  void Package(const std::string& name, const std::string& fixture) {
    testsupport::WriteFile(package.file(name),
                           testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/logic/" + fixture)));
  }
};

}  // namespace logictest
