#pragma once
// The game's one entry to sound: background music by path with a loop flag, effects by path, the
// two mute switches and the two volumes, over the engine's simple audio player. While music is
// muted no music starts; while sound is muted no effect plays.

#include <cstddef>
#include <functional>
#include <map>

#include "core/gmSingleton.h"
#include "core/gmString.h"

namespace gm {

// Paths reach the player as they are.
inline const TStringBase<char>& IOSFULL_PATH(const TStringBase<char>& path) {
  return path;
}

class Audio : public TSingleton<Audio> {
 public:
  typedef TStringBase<char> String;

  Audio();
  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Clears the playing flag and both mute switches.
  virtual void Initialize();
  // ClearAll(), then empties the name map.
  virtual void Destory();

  // Remembers and plays name; -1 while music is muted (nothing remembered) or for an empty name.
  int PlayBgMusic(const String& name, bool loop);
  // Plays the remembered music again; -1 while muted or when none is remembered.
  int PlayBgMusic();
  // Stops the music and releases its data.
  void StopBgMusic();
  // The flags only: music that plays keeps playing.
  void SetMusicMute(bool mute) { m_bMusicMute = mute; }
  void SetSoundMute(bool mute) { m_bSoundMute = mute; }
  bool IsMusicMute() const { return m_bMusicMute; }
  bool IsSoundMute() const { return m_bSoundMute; }
  // Whether music was started and not stopped since.
  bool IsPlaying() const { return m_bPlaying; }
  const String& GetMusicName() const { return m_szMusicName; }
  bool GetMusicLoop() const { return m_bMusicLoop; }

  void SetMusicVol(float volume);
  void SetSoundVol(float volume);
  float GetMusicVol() const;
  float GetSoundVol() const;
  void InitVol(bool musicMute, bool soundMute, float musicVolume, float soundVolume);

  void PreloadSound(const String& path);
  // The player's effect id; -1 while sound is muted or for an empty path.
  int PlayAudioSound(const String& path, bool loop);
  void StopSound(int id);
  // Effects are stopped by id only: does nothing.
  void StopSound(const String& path) {}
  void StopAllSound();
  // Stops the music (keeping its data) and every effect.
  void StopAll();
  // Unloads the effect.
  void Clear(const String& path);
  void Clear(int id) {}
  void ClearAll();

  // Runs call on the frame thread at the world's next tick; for the Java side's volume keys.
  static void PostFromAnyThread(std::function<void(Audio&)> call);

 private:
  void _StopEverything();

  String m_szMusicName;
  bool m_bMusicLoop = false;
  std::map<String, int> m_mapNames;
  bool m_bPlaying = false;
  bool m_bMusicMute = false;
  bool m_bSoundMute = false;
};

}  // namespace gm
