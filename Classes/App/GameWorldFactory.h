#pragma once
// The one place that decides which game world the delegate makes.

#include "core/gmGameWorld.h"

// A new, uninitialised game world; the application object takes ownership.
gm::GameWorld* CreateGameWorld();
