#pragma once
// A backend that plays nothing and writes down every call, for tests.
// Each call becomes one line, e.g. "playMusic bg.mp3 loop", "musicVolume 0.5", "playEffect a.wav -> 3".

#include <string>
#include <vector>

#include "AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
 public:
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

  const std::vector<std::string>& calls() const { return m_calls; }
  void clear() { m_calls.clear(); }
  // Last volumes handed over, for checks without parsing the lines.
  float musicVolume() const { return m_musicVolume; }
  float effectsVolume() const { return m_effectsVolume; }

 private:
  void record(const std::string& line) { m_calls.push_back(line); }

  std::vector<std::string> m_calls;
  unsigned int m_nextEffectId = 1;
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
};

}  // namespace engine
