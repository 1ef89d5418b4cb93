/*
 * Reads sprite sequences through their shared cache and checks frames, texture, position and frame
 * delay. Load adds a name and then looks it up, so a null result means that the add left no entry.
 * A success is remembered under the requested name; a failure is not, so a later request opens the
 * file again.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix2dFixture.h"
#include "engine/log/Log.h"

namespace {

using ombrix2dtest::WriteVumo;
using vq::CAnimateSprite;
using vq::CAnimateSpriteMgr;

CAnimateSprite* Load(const std::string& name) {
  CAnimateSpriteMgr* cache = TSingleton<CAnimateSpriteMgr>::Instance();
  cache->add(name.c_str());
  return cache->find(name.c_str());
}

TEST(SequenceTest, TheLastSequenceOfAFileIsKeptUnderTheRequestedName) {
  ombrix2dtest::UseFixturePackage();
  CAnimateSprite* sprite = Load("data/res/world2d/sprite/spark.xml");
  ASSERT_NE(sprite, nullptr);
  ASSERT_EQ(sprite->m_frames.count(), 2);  // "frame" is not a frame, "FrameA" is
  EXPECT_EQ(sprite->m_frames[0], "body");
  EXPECT_EQ(sprite->m_frames[1], "arm");
  EXPECT_FALSE(sprite->m_bPlayOnce);
  EXPECT_EQ(sprite->m_textureFile, "data/res/world2d/txg/hero.txg");
  EXPECT_EQ(sprite->m_pos.x, 3.0f);
  EXPECT_EQ(sprite->m_pos.y, 4.0f);
  EXPECT_FLOAT_EQ(sprite->m_fFrameDelay, 0.5f);
  // A second request reads nothing.
  engine::log::Capture cap;
  // The capture opens after the first load, so an empty log means that the second was answered
  // from the cache.
  EXPECT_EQ(Load("data/res/world2d/sprite/spark.xml"), sprite);
  EXPECT_TRUE(cap.Lines().empty());
}

TEST(SequenceTest, FrameDelayFollowsTimeAndFrameCount) {
  testsupport::TempDir dir;
  // The delay is Time over the frame count, turned from milliseconds to seconds: 1000 / 4 = 250,
  // or 0.25. Without Time it is 0; without frames there is nothing to divide by and it is 0.1.
  struct Case {
    const char* attributes;
    int frames;
    float delay;
  } cases[] = {{"Time=\"1000\"", 4, 0.25f}, {"", 4, 0.0f}, {"Time=\"1000\"", 0, 0.1f}};
  int n = 0;
  for (const Case& c : cases) {
    std::string frames;
    for (int i = 0; i < c.frames; ++i) frames += "<Frame Clip=\"f\"/>";
    std::string path =
        WriteVumo(dir, "seq" + std::to_string(n++) + ".xml",
                  std::string("<Sprite><Sequence ") + c.attributes + ">" + frames + "</Sequence></Sprite>");
    CAnimateSprite* sprite = Load(path);
    ASSERT_NE(sprite, nullptr) << c.attributes;
    EXPECT_FLOAT_EQ(sprite->m_fFrameDelay, c.delay) << c.attributes << " frames " << c.frames;
  }
}

TEST(SequenceTest, MissingOrBrokenFilesLeaveNoEntryAndAreTriedAgain) {
  testsupport::TempDir dir;
  std::string missing = dir.file("missing.xml");
  engine::log::Capture cap;
  EXPECT_EQ(Load(missing), nullptr);
  EXPECT_EQ(Load(missing), nullptr);
  // Two requests, two failed opens.
  EXPECT_EQ(cap.Count("open file fail : " + missing), 2);

  std::string broken = dir.file("broken.xml");
  testsupport::WriteFile(broken, "<Vumo><Sprite><Sequence Time=\"1\"></Sprite>");
  cap.Clear();
  EXPECT_EQ(Load(broken), nullptr);
  bool logged = false;
  for (const std::string& text : cap.Texts()) logged |= text.find("xml parse error in " + broken) == 0;
  EXPECT_TRUE(logged);

  // Well-formed, but without a Sequence there is nothing to keep.
  EXPECT_EQ(Load(WriteVumo(dir, "empty.xml", "<Sprite/>")), nullptr);
}

}  // namespace
