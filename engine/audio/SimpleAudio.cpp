/*
 * Guards and forwards the game's sound calls to a single backend, which is created when a call
 * first needs it. The player owns that backend and the unclamped volumes; every volume passes
 * through Clamp01 on its way out, both when it is set and when a backend is installed. Empty paths
 * and effect id 0 stop here and don't cause a backend to be created.
 */
#include "SimpleAudio.h"

#include <algorithm>

#include "SdlMixerBackend.h"

namespace engine {

namespace {

// Gives 1 for 1.4 and 0 for -0.2. The argument order also turns NaN into 0.
float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

// Holding the pointer in a function-local static lets end() empty it and getInstance() fill it
// again.
std::unique_ptr<SimpleAudio>& Instance() {
  static std::unique_ptr<SimpleAudio> s;
  return s;
}

}  // namespace

SimpleAudio* SimpleAudio::getInstance() {
  std::unique_ptr<SimpleAudio>& s = Instance();
  if (!s) s.reset(new SimpleAudio());
  return s.get();
}

// Pointers from getInstance() are dead after this, and the next player starts with both volumes
// back at 1.
void SimpleAudio::end() {
  std::unique_ptr<SimpleAudio>& s = Instance();
  if (!s) return;
  if (s->m_backend) {
    s->m_backend->stopAllEffects();
    s->m_backend->stopMusic(true);
  }
  s.reset();
}

void SimpleAudio::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Destroys the previous backend before the new one gets its volumes. Passing null is allowed:
  // the next getBackend() then makes the default one.
  m_backend = std::move(backend);
  if (m_backend) {
    m_backend->applyMusicVolume(Clamp01(m_musicVolume));
    m_backend->applyEffectsVolume(Clamp01(m_effectsVolume));
  }
}

AudioBackend* SimpleAudio::getBackend() {
  if (!m_backend) setBackend(std::make_unique<SdlMixerBackend>());
  return m_backend.get();
}

void SimpleAudio::preloadBackgroundMusic(const std::string& path) {
  if (!path.empty()) getBackend()->preloadMusic(path);
}

void SimpleAudio::playBackgroundMusic(const std::string& path, bool loop) {
  if (!path.empty()) getBackend()->playMusic(path, loop);
}

void SimpleAudio::stopBackgroundMusic(bool releaseData) {
  getBackend()->stopMusic(releaseData);
}
void SimpleAudio::pauseBackgroundMusic() {
  getBackend()->pauseMusic();
}
void SimpleAudio::resumeBackgroundMusic() {
  getBackend()->resumeMusic();
}

void SimpleAudio::setBackgroundMusicVolume(float volume) {
  // Stored before getBackend(), so a backend created by that call already starts with the new
  // value. A volume of 1.2 lowered by 0.1 becomes 1.1 and still plays at 1.
  m_musicVolume = volume;
  getBackend()->applyMusicVolume(Clamp01(volume));
}

void SimpleAudio::preloadEffect(const std::string& path) {
  if (!path.empty()) getBackend()->preloadEffect(path);
}

unsigned int SimpleAudio::playEffect(const std::string& path, bool loop) {
  if (path.empty()) return 0;
  return getBackend()->playEffect(path, loop);
}

void SimpleAudio::stopEffect(unsigned int id) {
  if (id != 0) getBackend()->stopEffect(id);
}

void SimpleAudio::stopAllEffects() {
  getBackend()->stopAllEffects();
}

void SimpleAudio::unloadEffect(const std::string& path) {
  if (!path.empty()) getBackend()->unloadEffect(path);
}

void SimpleAudio::setEffectsVolume(float volume) {
  m_effectsVolume = volume;
  getBackend()->applyEffectsVolume(Clamp01(volume));
}

}  // namespace engine
