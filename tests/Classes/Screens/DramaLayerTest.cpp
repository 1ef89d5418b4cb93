// The drama layer: one white picture stretched over the visible area, drawn headless through the
// SDL canvas, gone when the layer hides; a missing picture and the close callback.

#include <gtest/gtest.h>

#include "Classes/Screens/DramaLayer.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "support/GameHarness.h"

namespace {

const uint32_t kWhite = 0xFFFFFFFFu;

// Pixels of the frame that are white, out of all.
double WhiteShare(const engine::Image& image) {
  long white = 0;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) white += image.getPixelRGBA(x, y) == kWhite;
  return double(white) / (double(image.getWidth()) * image.getHeight());
}

TEST(DramaLayer, OneWhitePictureFillsTheVisibleArea) {
  testsupport::GameHarness game;
  DramaLayer* drama = DramaLayer::create();
  ASSERT_NE(drama, nullptr);
  EXPECT_EQ(DramaLayer::sme, drama);
  ASSERT_EQ(drama->getChildren().size(), 1u);
  auto* white = dynamic_cast<engine::Sprite*>(drama->getChildren()[0]);
  ASSERT_NE(white, nullptr);
  // The launcher's 960 x 640 view shows 1080 x 720; the picture is 8 x 8.
  EXPECT_EQ(white->getPosition(), engine::Vec2(540, 360));
  EXPECT_FLOAT_EQ(white->getScaleX(), 1080.0f / 8);
  EXPECT_FLOAT_EQ(white->getScaleY(), 720.0f / 8);
  EXPECT_EQ(white->getZOrder(), 0);
  // Nothing of its own runs per frame.
  drama->update(0.5f);
  EXPECT_EQ(drama->m_llFrameCount, 0u);
}

TEST(DramaLayer, ShownItCoversTheScreenAndHiddenItIsGone) {
  testsupport::GameHarness game;
  game.UseOffscreenCanvas();
  engine::Scene* scene = engine::Scene::create();
  DramaLayer* drama = DramaLayer::create();
  ASSERT_NE(drama, nullptr);
  scene->addChild(drama);
  engine::Director::getInstance()->runWithScene(scene);
  game.Frame();
  engine::Image frame;
  ASSERT_TRUE(testsupport::GameHarness::Screenshot(&frame));
  EXPECT_EQ(frame.getWidth(), testsupport::GameHarness::kDesignWidth);
  EXPECT_DOUBLE_EQ(WhiteShare(frame), 1.0);

  drama->hide();
  EXPECT_FALSE(drama->isVisible());
  game.Frame();
  ASSERT_TRUE(testsupport::GameHarness::Screenshot(&frame));
  EXPECT_DOUBLE_EQ(WhiteShare(frame), 0.0);
  drama->show();
  game.Frame();
  ASSERT_TRUE(testsupport::GameHarness::Screenshot(&frame));
  EXPECT_DOUBLE_EQ(WhiteShare(frame), 1.0);
}

TEST(DramaLayer, WithoutItsPictureTheLayerIsEmpty) {
  testsupport::GameHarness scratch{testsupport::GameHarness::ScratchPackage()};
  DramaLayer* drama = DramaLayer::create();
  ASSERT_NE(drama, nullptr);
  EXPECT_TRUE(scratch.log().Has("TextureCache: cannot load texture data/res/img/region/back_white.png"));
  EXPECT_TRUE(drama->getChildren().empty());
}

TEST(DramaLayer, TheCloseCallbackQuitsTheApplication) {
  testsupport::GameHarness game;
  DramaLayer* drama = DramaLayer::create();
  ASSERT_NE(drama, nullptr);
  drama->menuCloseCallback(nullptr, engine::ui::TouchEventType::kEnded);
  EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
