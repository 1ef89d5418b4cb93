/*
 * Turns each backend call into a line of text and appends it to one list, so the order of the
 * lines is the order of the calls. Nothing is loaded or checked: paths go into the text as given,
 * and playing an effect succeeds every time. The two volume calls also keep the raw number.
 */
#include "RecordingAudioBackend.h"

#include <cstdio>

namespace engine {

namespace {

// %g drops trailing zeros, so 0.5f reads "0.5" and 1.0f reads "1"; expected lines must be spelled
// that way.
std::string Volume(const char* what, float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %g", what, v);
  return buf;
}

}  // namespace

void RecordingAudioBackend::preloadMusic(const std::string& path) {
  record("preloadMusic " + path);
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
  record("playMusic " + path + (loop ? " loop" : " once"));
}

void RecordingAudioBackend::stopMusic(bool release) {
  record(release ? "stopMusic release" : "stopMusic keep");
}
void RecordingAudioBackend::pauseMusic() {
  record("pauseMusic");
}
void RecordingAudioBackend::resumeMusic() {
  record("resumeMusic");
}

void RecordingAudioBackend::applyMusicVolume(float volume) {
  m_musicVolume = volume;
  record(Volume("musicVolume", volume));
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
  record("preloadEffect " + path);
}

unsigned int RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
  // Counting starts at 1 because 0 means that nothing plays. Playing the same path twice gives two
  // ids.
  unsigned int id = m_nextEffectId++;
  record("playEffect " + path + (loop ? " loop" : " once") + " -> " + std::to_string(id));
  return id;
}

void RecordingAudioBackend::stopEffect(unsigned int id) {
  record("stopEffect " + std::to_string(id));
}
void RecordingAudioBackend::stopAllEffects() {
  record("stopAllEffects");
}
void RecordingAudioBackend::unloadEffect(const std::string& path) {
  record("unloadEffect " + path);
}

void RecordingAudioBackend::applyEffectsVolume(float volume) {
  m_effectsVolume = volume;
  record(Volume("effectsVolume", volume));
}

}  // namespace engine
