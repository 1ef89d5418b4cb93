/*
 * Runs gm::Audio over a player that records its calls instead of making sound, so tests can check
 * both the answers and what reached the player. The wrapper remembers the last music name, a
 * playing flag and two mute flags. Calls from other threads are queued in the Inbox and run when
 * it is drained.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/gmAudio.h"
#include "core/gmInbox.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"

namespace {

typedef std::vector<std::string> Calls;

// A fresh wrapper over a recording player for each test.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // The plain pointer is taken before the move empties the unique_ptr; from then on SimpleAudio
    // owns the player.
    player = backend.get();
    engine::SimpleAudio::getInstance()->setBackend(std::move(backend));
    // Drops anything recorded during setup, so tests count only their own calls.
    player->clear();
  }
  ~AudioTest() override { engine::SimpleAudio::end(); }

  engine::RecordingAudioBackend* player = nullptr;
  gm::Audio audio;
};

// A refused play returns -1 and leaves the remembered name alone. After "battle.ogg" is refused by
// the mute and "" for being empty, playing without a name still starts "menu.ogg".
TEST_F(AudioTest, MutedMusicIsNotRememberedAndEmptyNamesAreRefused) {
  EXPECT_EQ(-1, audio.PlayBgMusic());  // nothing remembered yet
  EXPECT_EQ(0, audio.PlayBgMusic("menu.ogg", true));
  EXPECT_TRUE(audio.IsPlaying());

  audio.SetMusicMute(true);
  EXPECT_TRUE(audio.IsPlaying());  // the flag alone stops nothing
  EXPECT_EQ(-1, audio.PlayBgMusic("battle.ogg", false));
  EXPECT_EQ(-1, audio.PlayBgMusic());
  audio.SetMusicMute(false);
  EXPECT_EQ(-1, audio.PlayBgMusic("", false));
  EXPECT_STREQ("menu.ogg", audio.GetMusicName().c_str());

  player->clear();
  EXPECT_EQ(0, audio.PlayBgMusic());
  ASSERT_EQ(2u, player->calls().size());
  // The play is the second of two calls to the player.
  EXPECT_NE(std::string::npos, player->calls()[1].find("playMusic menu.ogg"));
}

TEST_F(AudioTest, MutedSoundPlaysNothing) {
  audio.SetSoundMute(true);
  EXPECT_EQ(-1, audio.PlayAudioSound("hit.wav", false));
  EXPECT_EQ(Calls{}, player->calls());
  audio.SetSoundMute(false);
  EXPECT_EQ(-1, audio.PlayAudioSound("", false));
  int id = audio.PlayAudioSound("hit.wav", false);
  EXPECT_GT(id, 0);
  // Each sound that does play gets the next id, even for the same file.
  EXPECT_EQ(id + 1, audio.PlayAudioSound("hit.wav", false));
}

TEST_F(AudioTest, EveryStopClearsThePlayingFlag) {
  for (void (gm::Audio::*stop)() :
       {&gm::Audio::StopBgMusic, &gm::Audio::StopAll, &gm::Audio::ClearAll, &gm::Audio::Destory}) {
    // Music is started again each round, so every stop is tested from a playing state.
    audio.PlayBgMusic("menu.ogg", true);
    ASSERT_TRUE(audio.IsPlaying());
    (audio.*stop)();
    EXPECT_FALSE(audio.IsPlaying());
  }
}

TEST_F(AudioTest, VolumesAndMutesAreIndependent) {
  audio.InitVol(true, false, 0.3f, 0.7f);
  EXPECT_TRUE(audio.IsMusicMute());
  EXPECT_FALSE(audio.IsSoundMute());
  EXPECT_FLOAT_EQ(0.3f, audio.GetMusicVol());
  EXPECT_FLOAT_EQ(0.7f, audio.GetSoundVol());
  // Volumes are kept as set, even past the ends.
  audio.SetMusicVol(1.1f);
  EXPECT_FLOAT_EQ(1.1f, audio.GetMusicVol());
  // The wrapper keeps 1.1, but the player's own volume ends at 1.0.
  EXPECT_FLOAT_EQ(1.0f, player->musicVolume());
}

TEST_F(AudioTest, CallsFromOtherThreadsWaitForTheFrameThread) {
  audio.SetMusicVol(0.5f);
  std::thread java([] {
    gm::Audio::PostFromAnyThread([](gm::Audio& a) {
      float v = a.GetMusicVol();
      a.SetMusicVol(v + 0.1f);
      a.SetSoundVol(v + 0.1f);
    });
  });
  java.join();
  // The other thread has finished, yet the volume is unchanged: posting only queues the call.
  EXPECT_FLOAT_EQ(0.5f, gm::Audio::Instance()->GetMusicVol());
  // Draining runs the queued call on this thread. It reads 0.5 once and sets both volumes from
  // that value, so both become 0.6.
  gm::Inbox::Instance().Drain();
  EXPECT_FLOAT_EQ(0.6f, audio.GetMusicVol());
  EXPECT_FLOAT_EQ(0.6f, audio.GetSoundVol());
}

}  // namespace
