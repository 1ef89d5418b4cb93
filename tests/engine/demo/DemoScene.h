#pragma once
// The engine's demo scene: a sprite sheet drawn through a batch node, a turned and stretched ship
// with a gem riding on it, bitmap-font labels, a menu button and a sun fading in. Built only from
// the engine's own API, so it shows the layer works end to end, in a window or headless.

#include <string>

namespace engine {
class LabelBMFont;
class MenuItemImage;
class Scene;
}  // namespace engine

namespace demo {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 540;
// Frames drawn before the reference screenshot: the sun is half faded in by then.
constexpr int kScreenshotFrame = 30;

struct DemoScene {
  engine::Scene* scene = nullptr;  // autoreleased
  engine::MenuItemImage* button = nullptr;
  engine::LabelBMFont* caption = nullptr;
  int presses = 0;
};

// Points the file utilities at the folder holding tests/fixtures/engine/ (the repository) and sets
// the view up: 1280x720 design, fixed height.
void SetUpEngine(const std::string& repositoryRoot);
// Builds the scene; false (with log lines) when an asset is missing.
bool BuildDemoScene(DemoScene* out);

}  // namespace demo
