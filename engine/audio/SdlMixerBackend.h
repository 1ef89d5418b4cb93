#pragma once
// Sound through SDL_mixer. The device opens on first use; when it cannot open (no sound card, no
// driver) a line is logged once and every call goes quiet.

#include <map>
#include <string>

#include "AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
 public:
  SdlMixerBackend() = default;
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void preloadMusic(const std::string& path) override;
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic(bool release) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void applyMusicVolume(float volume) override;

  void preloadEffect(const std::string& path) override;
  unsigned int playEffect(const std::string& path, bool loop) override;
  void stopEffect(unsigned int id) override;
  void stopAllEffects() override;
  void unloadEffect(const std::string& path) override;
  void applyEffectsVolume(float volume) override;

  // Whether the audio device is open (opens it on the first call).
  bool isOpen();

 private:
  _Mix_Music* loadMusic(const std::string& path);
  Mix_Chunk* loadEffect(const std::string& path);
  void freeMusic();
  // Channel still playing the effect with this id, or -1.
  int channelOf(unsigned int id) const;

  enum class Device { kUnopened, kOpen, kFailed };
  Device m_device = Device::kUnopened;

  std::string m_musicPath;
  _Mix_Music* m_music = nullptr;
  std::map<std::string, Mix_Chunk*> m_effects;
  struct Playing {
    int channel;
    Mix_Chunk* chunk;
  };
  std::map<unsigned int, Playing> m_playing;
  unsigned int m_nextEffectId = 1;
  int m_musicVolume = 128;
  int m_effectsVolume = 128;
};

}  // namespace engine
