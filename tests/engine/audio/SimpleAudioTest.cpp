/*
 * Checks the audio front end against a backend that records its calls as text, and the SDL mixer
 * backend against real files. The front end owns the backend it is given, keeps volumes as set,
 * clamps them on the way to the backend and drops empty paths and id 0. The mixer tests write
 * their sound files to a temporary directory and skip themselves when no device opens.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/log/Log.h"
#include "support/TestSupport.h"

namespace {

using engine::RecordingAudioBackend;
using engine::SimpleAudio;

class SimpleAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw pointer is taken before ownership moves to the front end. It is good only until the
    // backend is replaced or the front end is ended.
    auto backend = std::make_unique<RecordingAudioBackend>();
    rec = backend.get();
    SimpleAudio::getInstance()->setBackend(std::move(backend));
    // Installing a backend pushes the stored volumes to it, and those calls would otherwise head
    // the recorded list.
    rec->clear();
  }
  void TearDown() override { SimpleAudio::end(); }

  SimpleAudio* audio() { return SimpleAudio::getInstance(); }
  RecordingAudioBackend* rec = nullptr;
};

TEST_F(SimpleAudioTest, CallsReachTheBackendInOrder) {
  audio()->preloadBackgroundMusic("bg.mp3");
  audio()->playBackgroundMusic("bg.mp3", true);
  audio()->pauseBackgroundMusic();
  audio()->resumeBackgroundMusic();
  unsigned int a = audio()->playEffect("hit.wav");
  unsigned int b = audio()->playEffect("coin.wav", true);
  audio()->stopEffect(a);
  audio()->preloadEffect("jump.wav");
  audio()->unloadEffect("coin.wav");
  audio()->stopAllEffects();
  audio()->stopBackgroundMusic();
  audio()->stopBackgroundMusic(true);

  EXPECT_NE(a, b);
  // Ids count up from 1 on the fresh recorder, and the flag on the stop call decides between keep
  // and release.
  std::vector<std::string> want = {
      "preloadMusic bg.mp3",
      "playMusic bg.mp3 loop",
      "pauseMusic",
      "resumeMusic",
      "playEffect hit.wav once -> 1",
      "playEffect coin.wav loop -> 2",
      "stopEffect 1",
      "preloadEffect jump.wav",
      "unloadEffect coin.wav",
      "stopAllEffects",
      "stopMusic keep",
      "stopMusic release",
  };
  EXPECT_EQ(rec->calls(), want);
}

TEST_F(SimpleAudioTest, VolumesKeptAsSetAndClampedWhenApplied) {
  struct Case {
    float set;
    float applied;
  } cases[] = {{0.5f, 0.5f}, {1.1f, 1.0f}, {-0.1f, 0.0f}, {0.0f, 0.0f}};
  // Setting 1.1 reads back as 1.1 while the backend gets 1.0; -0.1 reads back as -0.1 while the
  // backend gets 0.
  for (const Case& c : cases) {
    audio()->setBackgroundMusicVolume(c.set);
    audio()->setEffectsVolume(c.set);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.set);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.set);
    EXPECT_FLOAT_EQ(rec->musicVolume(), c.applied);
    EXPECT_FLOAT_EQ(rec->effectsVolume(), c.applied);
  }
  // The volume keys step from the stored value, so 1.1 - 0.1 is back to a full 1.0.
  audio()->setBackgroundMusicVolume(1.1f);
  // Had the stored value been clamped to 1.0, this step would land on 0.9.
  audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume() - 0.1f);
  EXPECT_FLOAT_EQ(rec->musicVolume(), 1.0f);
}

TEST_F(SimpleAudioTest, NewBackendGetsTheStoredVolumes) {
  audio()->setBackgroundMusicVolume(0.25f);
  audio()->setEffectsVolume(2.0f);
  auto next = std::make_unique<RecordingAudioBackend>();
  RecordingAudioBackend* fresh = next.get();
  audio()->setBackend(std::move(next));
  // Handing over the backend is enough to send both volumes, music first, and the stored 2.0
  // arrives clamped to 1.
  EXPECT_EQ(fresh->calls(), (std::vector<std::string>{"musicVolume 0.25", "effectsVolume 1"}));
}

TEST_F(SimpleAudioTest, EmptyPathsAndIdZeroNeverReachTheBackend) {
  audio()->preloadBackgroundMusic("");
  audio()->playBackgroundMusic("", true);
  audio()->preloadEffect("");
  // Id 0 means that nothing was played, which is why stopping it below is also dropped.
  EXPECT_EQ(audio()->playEffect(""), 0u);
  audio()->unloadEffect("");
  audio()->stopEffect(0);
  EXPECT_TRUE(rec->calls().empty());
}

// Writes a short silent 16-bit mono WAV file.
std::string SilentWav() {
  // 2205 samples at 22050 a second last 0.1 s and take 4410 bytes.
  const uint32_t rate = 22050, samples = 2205;
  std::string d;
  // WAV numbers are little-endian, so the low byte goes first whatever the host order: 22050, or
  // 0x5622, is written as 22 56 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d += char((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    d += char(v & 0xff);
    d += char(v >> 8);
  };
  d += "RIFF";
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8
  // for the data chunk header make 36, plus the samples.
  u32(36 + samples * 2);
  d += "WAVEfmt ";
  // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second, bytes
  // per sample frame and bits per sample, in that order.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  d += "data";
  u32(samples * 2);
  d += std::string(samples * 2, '\0');
  return d;
}

TEST(SdlMixerBackendTest, PlaysEffectsOnTheDummyDriver) {
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::WriteFile(dir.file("beep.wav"), SilentWav()));
  engine::SdlMixerBackend mixer;
  if (!mixer.isOpen()) GTEST_SKIP() << "no audio device here";

  // Looping keeps this short sound from running out before it is stopped by id.
  unsigned int id = mixer.playEffect(dir.file("beep.wav"), true);
  EXPECT_GT(id, 0u);
  unsigned int other = mixer.playEffect(dir.file("beep.wav"), false);
  EXPECT_NE(other, id);
  mixer.stopEffect(id);
  mixer.stopEffect(id);  // a second stop of the same id is harmless
  mixer.unloadEffect(dir.file("beep.wav"));
  mixer.stopAllEffects();
  mixer.applyEffectsVolume(0.5f);
  mixer.stopMusic(true);
}

TEST(SdlMixerBackendTest, MissingFilesPlayNothingAndLog) {
  engine::SdlMixerBackend mixer;
  if (!mixer.isOpen()) GTEST_SKIP() << "no audio device here";
  // The capture has to exist before the failing calls for their log lines to be found in it.
  engine::log::Capture cap;
  EXPECT_EQ(mixer.playEffect("sound/none.wav", false), 0u);
  mixer.playMusic("sound/none.ogg", true);
  EXPECT_TRUE(cap.Has("audio: no file sound/none.wav"));
  EXPECT_TRUE(cap.Has("audio: no file sound/none.ogg"));

  // A file that is there but is no sound: one line starting with the name.
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::WriteFile(dir.file("bad.wav"), "not a sound"));
  // Drops the two lines about missing files, so the count of one below covers the bad file alone.
  cap.Clear();
  EXPECT_EQ(mixer.playEffect(dir.file("bad.wav"), false), 0u);
  ASSERT_EQ(cap.Texts().size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test and
  // the reason after the name may vary.
  EXPECT_EQ(cap.Texts()[0].rfind("audio: cannot load " + dir.file("bad.wav"), 0), 0u);
  mixer.stopMusic(true);
}

}  // namespace
