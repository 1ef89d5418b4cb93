#pragma once
// Shared by the stage tests: a sprite of any kind that does nothing on its own, and the fixture pack.

#include <string>

#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace stagetest {

// A bare actor: every hook answers 0.
class BareSprite : public testsupport::SpriteHooks<CSprite> {
 public:
  BareSprite(int kind, int subkind) : SpriteHooks(0, kind, subkind, 0, nullptr) {}
};

// tests/fixtures/game/stage: a 20 x 12 map "stage" with four target fish (kind 6, subkind 21) and
// three score stars; stages 1 plain, 2 goal, 3 kill-all, 4 goal, 5 timed, 6 with a missing map.
inline std::string StagePack() {
  return testsupport::SourcePath("tests/fixtures/game/stage");
}

}  // namespace stagetest
