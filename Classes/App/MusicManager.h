#pragma once
// The background music of the game's situations, and the player's music and sound switches and
// volume kept in the world settings. The music files come from the settings group "BGMusic",
// overridden by "pack0/config/musicconfig.xml".

#include <map>

#include "core/gmSingleton.h"
#include "core/gmString.h"

class MusicManager : public TSingleton<MusicManager> {
 public:
  typedef gm::TStringBase<char> String;

  enum EBgMusicType {
    EBMT_Login = 0,
    EBMT_MainState = 1,
    EBMT_DefaultFunction = 2,
    EBMT_LevelSelect = 3,
    EBMT_Battle = 4,
    EBMT_BattleReady = 5,
    EBMT_Count = 6,
  };

  static const char* const kConfigFile;
  // The volume before the settings are read.
  static constexpr float kInitialVolume = 0.6f;
  // "MusicVol" when the settings lack it.
  static constexpr float kDefaultVolume = 0.5f;

  MusicManager();
  ~MusicManager();

  // Plays file unless it is already the music playing.
  void Play(const String& file, bool loop);
  // Plays file looping unless music is muted or file is already playing; the flag is not used.
  void Switch(const String& file, bool unused = false);
  // Each plays its slot's file when forced or when the current game state is the slot's state;
  // otherwise only the music type is set.
  void PlayLoginMusic(bool force);
  void PlayMainStateMusic(bool force);
  void PlayDefaultFunctionMusic(bool force);
  void PlayLevelSelectMusic(bool force);
  void PlayBattleMusic(bool force);
  void PlayBattleReadyMusic(bool force);
  void Stop();

  static bool IsPlaying();
  static bool GetMusicMute();
  static bool GetSoundMute();
  const String& GetCurBgMusic() const { return m_szCurMusic; }
  const String& GetRequestedMusic() const { return m_szRequestedMusic; }
  EBgMusicType GetBgMusicType() const { return m_eMusicType; }
  float GetVol() const { return m_fVolume; }
  // The file of a slot as loaded so far.
  const String& GetSlotFile(EBgMusicType type) const;
  // The "keeptime" of a configured file, -1 when it has none or is not configured.
  int GetKeepTime(const String& file) const;

  // Muting stops the music and every effect; unmuting plays the current music again. Saved.
  void SetMusicMute(bool mute);
  void SetSoundMute(bool mute);
  // The one volume of music and effects. Saved.
  void SetVol(float volume);

  void _SetBgMusicType(EBgMusicType type) { m_eMusicType = type; }
  // Writes the mute flags and the volume into the world settings and saves them.
  void _SaveSetting();
  // Reads the mute flags and the volume from the world settings into the audio wrapper.
  void _LoadSetting();
  // Once per process: the slot files of the settings group, then the switches and the volume.
  void _LoadBGMSetting();
  // Once per process: the slot overrides of the configuration file.
  void _LoadBGMSettingExt();

  // Back to the state of a fresh process; for tests.
  void _Reset();

 private:
  void _PlayKind(EBgMusicType type, int stateId, bool force);

  String m_szCurMusic;
  String m_szRequestedMusic;
  float m_fVolume = kInitialVolume;
  String m_szSlots[EBMT_Count];
  std::map<String, int> m_mapKeepTime;
  EBgMusicType m_eMusicType = EBMT_Login;
  bool m_bSettingLoaded = false;
  bool m_bConfigLoaded = false;
};
