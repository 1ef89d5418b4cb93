/*
 * Passes music and effect requests to the engine's shared SimpleAudio player, checking the mute
 * switches before anything is started. The music name and loop flag are kept so that the music can
 * be started again without arguments. m_bPlaying records the requests made here, not what the
 * player reports. Calls from other threads go through Inbox.
 */
#include "core/gmAudio.h"

#include <utility>

#include "core/gmInbox.h"
#include "engine/audio/SimpleAudio.h"

namespace gm {

namespace {

engine::SimpleAudio* Player() {
  return engine::SimpleAudio::getInstance();
}

std::string Path(const TStringBase<char>& path) {
  return std::string(IOSFULL_PATH(path).c_str());
}

}  // namespace

Audio::Audio() {
  // A virtual call from a constructor runs this class's own version, not an override in a derived
  // class.
  Initialize();
}

Audio::~Audio() = default;

void Audio::Initialize() {
  m_bPlaying = false;
  m_bMusicMute = false;
  m_bSoundMute = false;
}

void Audio::Destory() {
  ClearAll();
  m_mapNames.clear();
}

int Audio::PlayBgMusic(const String& name, bool loop) {
  if (m_bMusicMute || name.empty()) return -1;
  m_szMusicName = name;
  m_bMusicLoop = loop;
  return PlayBgMusic();
}

int Audio::PlayBgMusic() {
  if (m_bMusicMute || m_szMusicName.empty()) return -1;
  Player()->preloadBackgroundMusic(Path(m_szMusicName));
  Player()->playBackgroundMusic(Path(m_szMusicName), m_bMusicLoop);
  m_bPlaying = true;
  return 0;
}

void Audio::StopBgMusic() {
  m_bPlaying = false;
  Player()->stopBackgroundMusic(true);
}

void Audio::SetMusicVol(float volume) {
  Player()->setBackgroundMusicVolume(volume);
}

void Audio::SetSoundVol(float volume) {
  Player()->setEffectsVolume(volume);
}

float Audio::GetMusicVol() const {
  return Player()->getBackgroundMusicVolume();
}

float Audio::GetSoundVol() const {
  return Player()->getEffectsVolume();
}

void Audio::InitVol(bool musicMute, bool soundMute, float musicVolume, float soundVolume) {
  m_bMusicMute = musicMute;
  m_bSoundMute = soundMute;
  // Volumes are passed on even when muted, so they already apply once a switch is turned off.
  SetMusicVol(musicVolume);
  SetSoundVol(soundVolume);
}

void Audio::PreloadSound(const String& path) {
  if (!path.empty()) Player()->preloadEffect(Path(path));
}

int Audio::PlayAudioSound(const String& path, bool loop) {
  if (m_bSoundMute || path.empty()) return -1;
  return static_cast<int>(Player()->playEffect(Path(path), loop));
}

void Audio::StopSound(int id) {
  // The cast reverses the one in PlayAudioSound, so an id above the int range comes back
  // unchanged.
  Player()->stopEffect(static_cast<unsigned int>(id));
}

void Audio::StopAllSound() {
  Player()->stopAllEffects();
}

void Audio::_StopEverything() {
  m_bPlaying = false;
  Player()->stopBackgroundMusic(false);
  Player()->stopAllEffects();
}

void Audio::StopAll() {
  _StopEverything();
}

void Audio::Clear(const String& path) {
  if (!path.empty()) Player()->unloadEffect(Path(path));
}

void Audio::ClearAll() {
  _StopEverything();
}

void Audio::PostFromAnyThread(std::function<void(Audio&)> call) {
  // An empty function would throw when called.
  if (!call) return;
  // Instance() is called when the posted call runs, not while posting.
  Inbox::Instance().Post([call = std::move(call)] { call(*Instance()); });
}

}  // namespace gm
