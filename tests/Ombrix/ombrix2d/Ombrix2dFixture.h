#pragma once
// Shared set-up of the model library tests: the package root is the fixture folder, and small XML
// files can be written into a scratch folder and read by their absolute path.

#include <string>

#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace ombrix2dtest {

inline void UseFixturePackage() {
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("tests/fixtures/ombrix2d"));
}

// A base that sets the package up before the members of a test fixture are built.
struct FixturePackage {
  FixturePackage() { UseFixturePackage(); }
};

// Writes a Vumo document with the given body and returns its absolute path.
inline std::string WriteVumo(const testsupport::TempDir& dir, const std::string& name,
                             const std::string& body) {
  std::string path = dir.file(name);
  testsupport::WriteFile(path, "<?xml version=\"1.0\"?>\n<Vumo>" + body + "</Vumo>\n");
  return path;
}

const char* const kHeroModel = "data/res/world2d/2dmodel/hero.2dm";

}  // namespace ombrix2dtest
