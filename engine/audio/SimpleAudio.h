#pragma once
// The game's sound player: one background music and any number of short effects.
// Volumes are stored as the caller set them (the volume keys may push them past 0..1) and are
// clamped only when handed to the backend.

#include <memory>
#include <string>

#include "AudioBackend.h"

namespace engine {

class SimpleAudio {
 public:
  // The process-wide player; its backend is SDL_mixer until a test sets another.
  static SimpleAudio* getInstance();
  // Stops everything and drops the backend (the next call makes a fresh SDL_mixer one).
  static void end();

  // Replaces the backend; the stored volumes are applied to the new one.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* getBackend();

  void preloadBackgroundMusic(const std::string& path);
  void playBackgroundMusic(const std::string& path, bool loop = false);
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  float getBackgroundMusicVolume() const { return m_musicVolume; }
  void setBackgroundMusicVolume(float volume);

  void preloadEffect(const std::string& path);
  // Returns the effect's id, 0 when nothing plays (empty path, unreadable file).
  unsigned int playEffect(const std::string& path, bool loop = false);
  void stopEffect(unsigned int id);
  void stopAllEffects();
  void unloadEffect(const std::string& path);
  float getEffectsVolume() const { return m_effectsVolume; }
  void setEffectsVolume(float volume);

 private:
  SimpleAudio() = default;
  SimpleAudio(const SimpleAudio&) = delete;
  SimpleAudio& operator=(const SimpleAudio&) = delete;

  std::unique_ptr<AudioBackend> m_backend;
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
};

}  // namespace engine
