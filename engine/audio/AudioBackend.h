#pragma once
// What actually makes the sound. SimpleAudio keeps the bookkeeping (stored volumes, refused empty
// paths) and hands the rest to one of these.

#include <string>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads the music so that a later play starts without a stall.
  virtual void preloadMusic(const std::string& path) = 0;
  // Starts the music from its beginning; loop repeats it until stopped.
  virtual void playMusic(const std::string& path, bool loop) = 0;
  // Stops the music; release also frees its loaded data.
  virtual void stopMusic(bool release) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // Volume in 0..1, already clamped.
  virtual void applyMusicVolume(float volume) = 0;

  virtual void preloadEffect(const std::string& path) = 0;
  // Plays the effect; returns its id (above 0), or 0 when nothing plays.
  virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
  virtual void stopEffect(unsigned int id) = 0;
  virtual void stopAllEffects() = 0;
  // Stops the effect where it plays and frees its data.
  virtual void unloadEffect(const std::string& path) = 0;
  // Volume in 0..1, already clamped.
  virtual void applyEffectsVolume(float volume) = 0;
};

}  // namespace engine
