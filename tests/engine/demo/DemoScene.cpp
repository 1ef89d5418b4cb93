/*
 * Prepares the engine and builds the demo's single scene: a batched row of gems, a nested ship and
 * gem, a fading sun, labels and a button that counts its presses. The engine must be set up first,
 * because asset paths are relative to the package root. Building loads the sheet, creates and
 * checks the parts, then attaches them to one layer and fills in the caller's struct. The button
 * callback keeps writing to that struct afterwards.
 */
#include "DemoScene.h"

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/LabelBMFont.h"

namespace demo {

namespace {

using namespace engine;

const char* const kSheet = "tests/fixtures/engine/demo/sheet.plist";
const char* const kSheetImage = "tests/fixtures/engine/demo/sheet.png";
const char* const kFont = "tests/fixtures/engine/fonts/demo.fnt";

// Looks the frame up by name, so the sheet must be loaded first; the result may be null and is
// checked by the builder.
Sprite* Frame(const char* name) {
  return Sprite::createWithSpriteFrameName(name);
}

}  // namespace

void SetUpEngine(const std::string& repositoryRoot) {
  FileUtils::getInstance()->setPackageRoot(repositoryRoot);
  Director* director = Director::getInstance();
  director->setDesignResolutionSize(1280, 720, ResolutionPolicy::kFixedHeight);
  director->setClearColor(Color4B(20, 24, 48, 255));
}

bool BuildDemoScene(DemoScene* out) {
  if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet)) return false;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);

  // A row of gems from the sheet, drawn as one batch.
  SpriteBatchNode* batch = SpriteBatchNode::create(kSheetImage);
  Sprite* ship = Frame("demo_ship.png");
  Sprite* rider = Frame("demo_gem.png");
  Sprite* sun = Frame("demo_sun.png");
  Sprite* normal = Frame("demo_button.png");
  Sprite* pressed = Frame("demo_button_pressed.png");
  LabelBMFont* title = LabelBMFont::create("TOLVANE ENGINE DEMO", kFont);
  LabelBMFont* caption = LabelBMFont::create("Tap the button", kFont, 600, TextAlignment::kCenter);
  LabelBMFont* play = LabelBMFont::create("PLAY", kFont);
  // Everything is checked before any of it is attached or used, and on failure the caller's struct
  // is left untouched.
  if (!batch || !ship || !rider || !sun || !normal || !pressed || !title || !caption || !play) {
    engine::log::EngineLog("demo: assets missing");
    return false;
  }
  layer->addChild(batch, 0);
  for (int i = 0; i < 8; ++i) {
    // Not checked for null, since the same frame name has already produced the rider. The last
    // gem, i = 7, sits at x = 1075, turned 105 degrees with opacity 115, so the cast stays in
    // range.
    Sprite* gem = Frame("demo_gem.png");
    gem->setPosition(200 + 125 * i, 110);
    gem->setRotation(i * 15.0f);
    gem->setOpacity(static_cast<uint8_t>(255 - i * 20));
    batch->addChild(gem);
  }

  // Nested transforms: the ship turns and stretches, the gem turns and squashes inside it.
  ship->setPosition(380, 400);
  ship->setRotation(-20);
  ship->setScale(1.6f, 1.1f);
  rider->setPosition(40, 56);
  rider->setRotation(30);
  rider->setScale(1.3f, 0.6f);
  // As a child of the ship, the rider takes its position, turn and scale within the ship's own
  // space.
  ship->addChild(rider);
  layer->addChild(ship, 1);

  sun->setPosition(1000, 430);
  sun->setScale(1.5f);
  // Starts invisible, so the sun doesn't flash at full strength before the fade begins.
  sun->setOpacity(0);
  sun->runAction(FadeIn::create(1.0f));
  layer->addChild(sun, 1);

  title->setPosition(640, 650);
  title->setColor(Color3B(255, 220, 90));
  title->setScale(1.5f);
  layer->addChild(title, 2);

  caption->setPosition(640, 190);
  layer->addChild(caption, 2);

  MenuItemImage* button = MenuItemImage::createWithSprites(normal, pressed, nullptr, nullptr, nullptr);
  // Half the button's size centres the label, because a child's position is relative to its
  // parent.
  play->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
  button->addChild(play, 1);
  button->setPosition(640, 290);
  // The callback holds the caller's pointer, so the struct must live as long as the button can be
  // pressed. The count goes up before the text is built, so the first press reads "Pressed 1 time"
  // and the second "Pressed 2 times".
  button->setCallback([out, caption](Ref*) {
    ++out->presses;
    caption->setString("Pressed " + std::to_string(out->presses) + (out->presses == 1 ? " time" : " times"));
  });
  Menu* menu = Menu::create({button});
  menu->setPosition(0, 0);
  layer->addChild(menu, 3);

  // Filled in only on success; the count is zeroed here, before the caller runs the scene and a
  // press can arrive.
  out->scene = scene;
  out->button = button;
  out->caption = caption;
  out->presses = 0;
  return true;
}

}  // namespace demo
