/*
 * Runs particle systems made from property lists or from a config and checks what was read, how
 * long they live, how many particles they hold and what they draw. The fixture supplies a parent
 * that has been entered, so a system added to it is stepped by scheduler updates, while one
 * without a parent is stepped by calling update() directly. Time is passed in as fixed steps of a
 * sixtieth of a second, so the expected frame counts do not depend on the clock. Numbers in the
 * files are deliberately extreme in some tests, to show which become defaults and which are
 * capped.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/Texture2D.h"
#include "support/TestSupport.h"

using namespace engine;
using engine::particles::ParticleConfig;
using engine::particles::ParticleSystem;

namespace {

constexpr float kFrame = 1.0f / 60;

std::string FixturePath(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/engine/particles/" + name);
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = Node::create();
    parent->retain();
    parent->onEnter();  // stands in for the running scene
  }
  // The parent leaves the running state before its reference is dropped. The scheduler and the
  // pool are singletons and are emptied for the next test.
  void TearDown() override {
    parent->onExit();
    parent->release();
    Scheduler::getInstance()->clear();
    AutoreleasePool::getInstance()->clear();
  }
  // Runs whole frames as the director would, until the system leaves its parent or the limit.
  int framesUntilRemoved(int limit) {
    // Counts from 1, so the result is the number of updates it took. It is -1 if the system is
    // still there after the limit.
    for (int frame = 1; frame <= limit; ++frame) {
      Scheduler::getInstance()->update(kFrame);
      AutoreleasePool::getInstance()->clear();
      if (parent->getChildrenCount() == 0) return frame;
    }
    return -1;
  }
  Node* parent = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, ReadsItsKeysFromThePropertyList) {
  ParticleSystem* system = ParticleSystem::create(FixturePath("spark.plist"));
  ASSERT_TRUE(system);
  const ParticleConfig& c = system->getConfig();
  EXPECT_FLOAT_EQ(0.5f, c.duration);
  EXPECT_EQ(40, c.maxCount);
  EXPECT_FLOAT_EQ(0.25f, c.life);
  EXPECT_FLOAT_EQ(-200, c.gravityY);
  EXPECT_FLOAT_EQ(0.8f, c.startColor.g);
  EXPECT_FLOAT_EQ(0, c.endColor.a);
  // Read from a fresh config, so this is the default and not something the file sets.
  EXPECT_FLOAT_EQ(-1, ParticleConfig().endSize);
  // The file name in the list is taken relative to the folder of the property list.
  EXPECT_EQ(FixturePath("spark.png"), c.texture);
  EXPECT_EQ(BlendMode::kAdditive, system->getBlendMode());
  system->setBlendAdditive(false);
  EXPECT_EQ(BlendMode::kNormal, system->getBlendMode());
}

TEST_F(ParticleSystemTest, LifetimeIsExactHeadlessAndItLeavesItsParentWhenDone) {
  // 0.5 s of emission, then the last particle's 0.25 s: 30 + 15 frames at 60 per second.
  ParticleSystem* system = ParticleSystem::create(FixturePath("spark.plist"));
  ASSERT_TRUE(system);
  system->setAutoRemoveOnFinish(true);
  parent->addChild(system, 3);
  system->setPosition(100, 50);
  system->setScale(2);

  // Stops one frame short of the 30 that make up 0.5 s, so that the next update is the one that
  // ends the emission.
  for (int frame = 1; frame <= 29; ++frame) Scheduler::getInstance()->update(kFrame);
  EXPECT_TRUE(system->isActive());
  EXPECT_LE(system->getParticleCount(), 40u);
  EXPECT_GT(system->getParticleCount(), 10u);
  Scheduler::getInstance()->update(kFrame);
  EXPECT_FALSE(system->isActive());
  // 30 frames have passed already, so the 15 that remain are those of the last particle's life.
  EXPECT_EQ(45 - 30, framesUntilRemoved(100));
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveItStaysEmptyAndMaxCountCaps) {
  ParticleConfig config;
  config.duration = 0.1f;
  config.life = 1;
  // At 1000 per second about 16 particles are due in the first frame, more than the cap of 10, so
  // the cap is reached at once.
  config.rate = 1000;
  config.maxCount = 10;
  ParticleSystem* system = ParticleSystem::createWithConfig(config);
  parent->addChild(system);
  size_t most = 0;
  // 120 frames are 2 s, well past the 0.1 s of emission and the 1 s of life. The peak is noted
  // along the way because the count at the end is 0.
  for (int frame = 0; frame < 120; ++frame) {
    Scheduler::getInstance()->update(kFrame);
    most = std::max(most, system->getParticleCount());
  }
  EXPECT_EQ(10u, most);
  EXPECT_EQ(0u, system->getParticleCount());
  EXPECT_EQ(system, parent->getChildren().at(0));

  // Off the running tree it does not step.
  system->removeFromParentAndCleanup(true);
  // Sets the elapsed time back to 0. If the detached system were still stepped, the update below
  // would raise it to a sixtieth of a second.
  system->resetSystem();
  Scheduler::getInstance()->update(kFrame);
  EXPECT_EQ(0.0, system->getElapsed());
}

TEST_F(ParticleSystemTest, AbsurdNumbersInAFileKeepTheDefaultsOrTheCap) {
  // A rate this high once kept the birth loop counting down for ever.
  testsupport::TempDir dir;
  testsupport::WriteFile(
      dir.file("wild.plist"),
      "<plist><dict><key>rate</key><real>1e30</real><key>maxCount</key><integer>5</integer>"
      "<key>life</key><real>nan</real><key>speed</key><real>1e300</real></dict></plist>");
  ParticleSystem* system = ParticleSystem::create(dir.file("wild.plist"));
  ASSERT_TRUE(system);
  // A life that is not a number leaves the default of 1. The speed of 1e300 does not fit in a
  // float and leaves the default of 100.
  EXPECT_FLOAT_EQ(1, system->getConfig().life);
  EXPECT_FLOAT_EQ(100, system->getConfig().speed);
  parent->addChild(system);
  for (int frame = 0; frame < 3; ++frame) Scheduler::getInstance()->update(kFrame);
  // Three frames are 0.05 s, far less than the life of 1 s. The huge rate fills the system up to
  // the file's maxCount of 5 and no further.
  EXPECT_EQ(5u, system->getParticleCount());
}

TEST_F(ParticleSystemTest, NumbersPastTheRangeOfTheirTypeReadSafely) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("wide.plist"),
                         "<plist><dict><key>maxCount</key><real>1e30</real>"
                         "<key>startColor</key><array><real>1e41</real><real>-1e300</real><real>0.5</real>"
                         "<real>3e38</real></array>"
                         "<key>startColorVariance</key><array><real>0</real><real>0</real><real>0</real>"
                         "<real>3e38</real></array><key>life</key><real>0.05</real>"
                         "<key>texture</key><integer>9223372036854775807</integer></dict></plist>");
  ParticleSystem* system = ParticleSystem::create(dir.file("wide.plist"));
  ASSERT_TRUE(system);
  const ParticleConfig& c = system->getConfig();
  // A count that is too large is cut to the upper limit, unlike the colours below, which fall back
  // to their defaults.
  EXPECT_EQ(100000, c.maxCount);
  // 1e41 and -1e300 are both outside the range of a float, so red and green keep the default of 1.
  // Blue fits and is read as given.
  EXPECT_FLOAT_EQ(1, c.startColor.r);
  EXPECT_FLOAT_EQ(1, c.startColor.g);
  EXPECT_FLOAT_EQ(0.5f, c.startColor.b);
  // An integer past the long long range reads as the real it is kept as.
  EXPECT_EQ(dir.file("9.22337e+18"), c.texture);
  // Colours that overflow while the particles age still draw.
  ParticleConfig small = c;
  // Lowers the cap from 100000 to keep the run short. The alpha and its variance are both 3e38,
  // and their sum can pass the largest float, about 3.4e38.
  small.maxCount = 20;
  ParticleSystem* aging = ParticleSystem::createWithConfig(small);
  for (int frame = 0; frame < 3; ++frame) aging->update(kFrame);
  ASSERT_GT(aging->getParticleCount(), 0u);
  NullCanvas canvas;
  // Recording keeps the drawn lists so that they can be counted after the frame. One entry means
  // the particles were drawn together.
  canvas.setRecording(true);
  canvas.beginFrame(Color4B(0, 0, 0, 255));
  aging->draw(&canvas, AffineTransform::identity());
  canvas.endFrame();
  EXPECT_EQ(1u, canvas.getDisplayList().size());
}

TEST_F(ParticleSystemTest, DrawsItsParticlesIntoAWindowCanvas) {
  ParticleConfig config;
  config.rate = 600;
  config.maxCount = 50;
  config.speed = 0;
  config.startSize = 8;
  config.startColor = Color4F(1, 0, 0, 1);
  config.endColor = Color4F(1, 0, 0, 1);
  ParticleSystem* system = ParticleSystem::createWithConfig(config);
  parent->addChild(system);
  system->setPosition(32, 32);
  // 600 per second gives 10 particles a frame, so five frames reach the cap of 50.
  for (int frame = 0; frame < 5; ++frame) Scheduler::getInstance()->update(kFrame);
  ASSERT_GT(system->getParticleCount(), 0u);

  std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(64, 64);
  ASSERT_TRUE(canvas);
  // Turns the y axis over, since nodes count upwards and pixel rows downwards: y becomes 64 - y.
  // The emitter at (32, 32) therefore stays at pixel (32, 32).
  canvas->setViewTransform(AffineTransform::make(1, 0, 0, -1, 0, 64));
  canvas->beginFrame(Color4B(0, 0, 0, 255));
  parent->visit(canvas.get(), AffineTransform::identity());
  canvas->endFrame();
  EXPECT_EQ(1, canvas->getDrawCallsLastFrame());  // all particles in one list
  Image frame;
  ASSERT_TRUE(canvas->readPixels(frame));
  const uint8_t* centre = frame.pixelAt(32, 32);
  // Bounds instead of exact values leave room for how the particles blend. Start and end colour
  // are the same, so age does not change the red.
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[1], 40);
  // The pixel is 30 away from the emitter on both axes and must keep the black background.
  EXPECT_EQ(0, frame.pixelAt(2, 2)[0]);

  system->setVisible(false);
  NullCanvas null;
  null.beginFrame(Color4B(0, 0, 0, 255));
  // The particles are still alive, so the absence of draw calls comes from the visibility flag
  // alone.
  parent->visit(&null, AffineTransform::identity());
  null.endFrame();
  EXPECT_EQ(0, null.getDrawCallsLastFrame());
}

TEST_F(ParticleSystemTest, BrokenOrMissingFilesGiveNullAndALogLine) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("array.plist"), "<plist><array><real>1</real></array></plist>");
  testsupport::WriteFile(dir.file("cut.plist"), "<plist><dict><key>duration</key><real>1");
  // The first file is well formed but has an array where a dictionary is needed, the second breaks
  // off inside a value, and the third was never written.
  for (const std::string& file : {dir.file("array.plist"), dir.file("cut.plist"), dir.file("none.plist")}) {
    // A new capture for each file makes the count below the lines of that one failure.
    engine::log::Capture cap;
    EXPECT_EQ(nullptr, ParticleSystem::create(file)) << file;
    EXPECT_EQ(1u, cap.Lines().size()) << file;
  }
}
