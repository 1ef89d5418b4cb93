/*
 * Supplies the QZGameWorld object behind the generic game-world pointer that callers receive.
 */
#include "Classes/App/GameWorldFactory.h"

#include "Classes/App/QZGameWorld.h"

gm::GameWorld* CreateGameWorld() {
  return new QZGameWorld();
}
