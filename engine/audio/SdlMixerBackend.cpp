/*
 * Plays one music and many short effects through SDL_mixer, opening the device when something is
 * first loaded. Loads go through isOpen, so m_music and m_effects can only be filled while the
 * device is open; the other calls test m_device themselves and never open it. Effects are cached
 * by path, and each play gets an id that m_playing maps to a channel and chunk. Since SDL_mixer
 * reuses channels, an id is checked against what its channel holds now before it is used to stop
 * anything.
 */
#include "SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Adding 0.5 before the cast rounds to the nearest step: 0.7 gives 89.6 + 0.5 = 90.1, so 90 of
// 128. This expects v in 0..1.
int MixerVolume(float v) {
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

std::string Resolve(const std::string& path) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) engine::log::EngineLog("audio: no file %s", path.c_str());
  return full;
}

}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
  // Without an open device nothing was loaded, so there is nothing to free or close.
  if (m_device != Device::kOpen) return;
  // Playback stops before the chunks are freed, and all sound data goes before the mixer closes.
  Mix_HaltChannel(-1);
  freeMusic();
  for (auto& e : m_effects) Mix_FreeChunk(e.second);
  m_effects.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::isOpen() {
  if (m_device != Device::kUnopened) return m_device == Device::kOpen;
  // Set before the attempt, so each early return below leaves the device marked failed and later
  // calls don't try again.
  m_device = Device::kFailed;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log::EngineLog("audio: no audio device: %s", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::log::EngineLog("audio: cannot open the mixer: %s", Mix_GetError());
    // Undoes the successful SDL_InitSubSystem above; the destructor won't, as it skips a device
    // that isn't open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Sixteen effects can sound at once; one more makes playEffect return 0.
  Mix_AllocateChannels(16);
  m_device = Device::kOpen;
  // Volumes set before the device opened were only stored, so they reach the mixer here.
  Mix_VolumeMusic(m_musicVolume);
  Mix_Volume(-1, m_effectsVolume);
  return true;
}

void SdlMixerBackend::freeMusic() {
  if (!m_music) return;
  Mix_HaltMusic();
  Mix_FreeMusic(m_music);
  m_music = nullptr;
  m_musicPath.clear();
}

// The new music is loaded before the old one is freed, so a missing or unreadable file leaves the
// current music playing. Asking for the path already loaded returns it without touching the disk.
_Mix_Music* SdlMixerBackend::loadMusic(const std::string& path) {
  if (!isOpen()) return nullptr;
  if (m_music && m_musicPath == path) return m_music;
  std::string full = Resolve(path);
  if (full.empty()) return nullptr;
  Mix_Music* music = Mix_LoadMUS(full.c_str());
  if (!music) {
    engine::log::EngineLog("audio: cannot load %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  // One music at a time: a new one replaces the old.
  freeMusic();
  m_music = music;
  m_musicPath = path;
  return m_music;
}

void SdlMixerBackend::preloadMusic(const std::string& path) {
  loadMusic(path);
}

void SdlMixerBackend::playMusic(const std::string& path, bool loop) {
  Mix_Music* music = loadMusic(path);
  // For music the count is the number of plays, so 1 is once; for Mix_PlayChannel it is the number
  // of extra repeats, so once is 0 there. In both, -1 repeats without end.
  if (music) Mix_PlayMusic(music, loop ? -1 : 1);
}

void SdlMixerBackend::stopMusic(bool release) {
  if (m_device != Device::kOpen) return;
  Mix_HaltMusic();
  if (release) freeMusic();
}

void SdlMixerBackend::pauseMusic() {
  if (m_device == Device::kOpen) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
  if (m_device == Device::kOpen) Mix_ResumeMusic();
}

void SdlMixerBackend::applyMusicVolume(float volume) {
  m_musicVolume = MixerVolume(volume);
  if (m_device == Device::kOpen) Mix_VolumeMusic(m_musicVolume);
}

Mix_Chunk* SdlMixerBackend::loadEffect(const std::string& path) {
  if (!isOpen()) return nullptr;
  auto it = m_effects.find(path);
  if (it != m_effects.end()) return it->second;
  std::string full = Resolve(path);
  if (full.empty()) return nullptr;
  // We close the stream ourselves: SDL_mixer leaks it when the data is no sound.
  SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    engine::log::EngineLog("audio: cannot load %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  m_effects[path] = chunk;
  return chunk;
}

void SdlMixerBackend::preloadEffect(const std::string& path) {
  loadEffect(path);
}

unsigned int SdlMixerBackend::playEffect(const std::string& path, bool loop) {
  Mix_Chunk* chunk = loadEffect(path);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy
  Mix_Volume(channel, m_effectsVolume);
  // A channel is reused once its effect ends; forget ids that pointed at it.
  for (auto it = m_playing.begin(); it != m_playing.end();) {
    // If id 1 ended on channel 0 and this effect now gets channel 0, the entry for id 1 is dropped
    // here.
    it = it->second.channel == channel ? m_playing.erase(it) : std::next(it);
  }
  unsigned int id = m_nextEffectId++;
  m_playing[id] = Playing{channel, chunk};
  return id;
}

int SdlMixerBackend::channelOf(unsigned int id) const {
  auto it = m_playing.find(id);
  if (it == m_playing.end()) return -1;
  int channel = it->second.channel;
  // Both tests matter: a finished channel still reports its last chunk, and a busy one may be
  // playing a different chunk.
  if (!Mix_Playing(channel) || Mix_GetChunk(channel) != it->second.chunk) return -1;
  return channel;
}

void SdlMixerBackend::stopEffect(unsigned int id) {
  if (m_device != Device::kOpen) return;
  int channel = channelOf(id);
  if (channel >= 0) Mix_HaltChannel(channel);
  // The id is forgotten even when its effect had already ended.
  m_playing.erase(id);
}

void SdlMixerBackend::stopAllEffects() {
  if (m_device != Device::kOpen) return;
  Mix_HaltChannel(-1);
  m_playing.clear();
}

void SdlMixerBackend::unloadEffect(const std::string& path) {
  auto it = m_effects.find(path);
  if (it == m_effects.end()) return;
  for (auto p = m_playing.begin(); p != m_playing.end();) {
    if (p->second.chunk == it->second) {
      // channelOf looks the id up in m_playing, so it must run before the entry is erased. Entries
      // must also be gone before the chunk is freed, because a later chunk could get the same
      // address and match a stale id.
      if (channelOf(p->first) >= 0) Mix_HaltChannel(p->second.channel);
      p = m_playing.erase(p);
    } else {
      ++p;
    }
  }
  Mix_FreeChunk(it->second);
  m_effects.erase(it);
}

void SdlMixerBackend::applyEffectsVolume(float volume) {
  m_effectsVolume = MixerVolume(volume);
  if (m_device == Device::kOpen) Mix_Volume(-1, m_effectsVolume);
}

}  // namespace engine
