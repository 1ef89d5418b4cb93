/*
 * Chooses the background track for each situation and hands it to the shared audio object. The six
 * methods for the situations go through _PlayKind to Switch and then Play, which load the track
 * names on first use: the settings group first, then the overrides of the configuration file. The
 * mute flags live in the audio object and the volume here, and the setters write both to the world
 * settings.
 */
#include "Classes/App/MusicManager.h"

#include <exception>
#include <memory>
#include <rapidxml/rapidxml.hpp>

#include "Classes/App/FileCenter.h"
#include "Classes/App/QZGameState.h"
#include "core/gmAudio.h"
#include "core/gmFile.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "core/gmSetting.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"

namespace {

typedef MusicManager::String String;

const char* const kGroup = "BGMusic";
// The slot keys, in the order of EBgMusicType.
const char* const kSlotKeys[MusicManager::EBMT_Count] = {
    "LoginMusic", "MainCityMusic", "FunctionMusic", "BattleLevelMusic", "BattleMusic", "BattleReadyMusic",
};
// The order the settings group is read in.
const MusicManager::EBgMusicType kGroupReadOrder[MusicManager::EBMT_Count] = {
    MusicManager::EBMT_Login,       MusicManager::EBMT_DefaultFunction, MusicManager::EBMT_LevelSelect,
    MusicManager::EBMT_BattleReady, MusicManager::EBMT_Battle,          MusicManager::EBMT_MainState,
};
// A "NewMusic" without "keeptime".
const int kNoKeepTime = -1;

gm::Audio* Audio() {
  return gm::Audio::Instance();
}

// Null while no world exists; loading then leaves the slots as they are and saving does nothing.
gm::Setting* WorldSetting() {
  gm::GameWorld* world = gm::GameWorld::Instance();
  return world ? &world->GetSetting() : nullptr;
}

// Without a current state the answer is -1, which equals none of the state ids passed to _PlayKind
// (1, 3 and 4).
int CurrentStateId() {
  gm::GameState* state = gm::GameState::GetCurrentState();
  return state ? state->GetID() : -1;
}

// The index found is also the EBgMusicType value: "BattleLevelMusic" gives 3, EBMT_LevelSelect. An
// unknown or absent name gives -1.
int SlotOfName(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < MusicManager::EBMT_Count; ++i) {
    if (String(name) == kSlotKeys[i]) return i;
  }
  return -1;
}

String AttributeOrEmpty(const gm::XmlNode* node, const char* name) {
  const char* value = gm::GetXmlAttributeValue(node, name);
  return String(value ? value : "");
}

}  // namespace

const char* const MusicManager::kConfigFile = "pack0/config/musicconfig.xml";

MusicManager::MusicManager() {}

MusicManager::~MusicManager() {}

void MusicManager::Play(const String& file, bool loop) {
  _LoadBGMSetting();
  // The login track needs the settings group alone; the first request for another track also reads
  // the configuration file.
  if (file != m_szSlots[EBMT_Login]) _LoadBGMSettingExt();
  if (file == m_szCurMusic && Audio()->IsPlaying() && !Audio()->IsMusicMute()) return;
  m_szCurMusic = file;
  Audio()->PlayBgMusic(file, loop);
}

void MusicManager::Switch(const String& file, bool) {
  // file may be one of the slots: the loads below can change it, and the new text is what plays.
  _LoadBGMSetting();
  if (file != m_szSlots[EBMT_Login]) _LoadBGMSettingExt();
  // Tested after the loads, because _LoadBGMSetting also restores the saved mute flag; an earlier
  // test would miss it on the first call.
  if (Audio()->IsMusicMute()) return;
  if (file == m_szCurMusic && Audio()->IsPlaying()) return;
  m_szRequestedMusic = file;
  Play(m_szRequestedMusic, true);
}

void MusicManager::_PlayKind(EBgMusicType type, int stateId, bool force) {
  // Unforced, PlayLevelSelectMusic in the battle state compares 4 with 3 and plays nothing, yet
  // the type still becomes EBMT_LevelSelect.
  if (force || CurrentStateId() == stateId) Switch(m_szSlots[type]);
  _SetBgMusicType(type);
}

void MusicManager::PlayLoginMusic(bool force) {
  // No game state has id 1: unforced, the login music never plays.
  _PlayKind(EBMT_Login, 1, force);
}

void MusicManager::PlayMainStateMusic(bool force) {
  _PlayKind(EBMT_MainState, EGS_Main, force);
}

void MusicManager::PlayDefaultFunctionMusic(bool force) {
  _PlayKind(EBMT_DefaultFunction, EGS_Main, force);
}

void MusicManager::PlayLevelSelectMusic(bool force) {
  _PlayKind(EBMT_LevelSelect, EGS_Main, force);
}

void MusicManager::PlayBattleMusic(bool force) {
  _PlayKind(EBMT_Battle, EGS_Battle, force);
}

void MusicManager::PlayBattleReadyMusic(bool force) {
  _PlayKind(EBMT_BattleReady, EGS_Battle, force);
}

void MusicManager::Stop() {
  Audio()->StopBgMusic();
}

bool MusicManager::IsPlaying() {
  return Audio()->IsPlaying();
}

bool MusicManager::GetMusicMute() {
  return Audio()->IsMusicMute();
}

bool MusicManager::GetSoundMute() {
  return Audio()->IsSoundMute();
}

const String& MusicManager::GetSlotFile(EBgMusicType type) const {
  static const String kNone;
  return type >= 0 && type < EBMT_Count ? m_szSlots[type] : kNone;
}

int MusicManager::GetKeepTime(const String& file) const {
  std::map<String, int>::const_iterator it = m_mapKeepTime.find(file);
  return it == m_mapKeepTime.end() ? kNoKeepTime : it->second;
}

void MusicManager::SetMusicMute(bool mute) {
  // The flag goes first, so the audio is no longer muted when the track restarts, and saving goes
  // last, because _SaveSetting reads the flag back from the audio.
  Audio()->SetMusicMute(mute);
  if (mute)
    Audio()->StopAll();
  else
    Audio()->PlayBgMusic(m_szCurMusic, true);
  _SaveSetting();
}

void MusicManager::SetSoundMute(bool mute) {
  Audio()->SetSoundMute(mute);
  _SaveSetting();
}

void MusicManager::SetVol(float volume) {
  m_fVolume = volume;
  Audio()->SetMusicVol(volume);
  Audio()->SetSoundVol(volume);
  _SaveSetting();
}

void MusicManager::_SaveSetting() {
  gm::Setting* setting = WorldSetting();
  if (!setting) return;
  setting->SetValueInt(String("MusicMute"), Audio()->IsMusicMute() ? 1 : 0);
  setting->SetValueInt(String("SoundMute"), Audio()->IsSoundMute() ? 1 : 0);
  setting->SetValueFloat(String("MusicVol"), m_fVolume);
  setting->SetValueFloat(String("SoundVol"), m_fVolume);
  setting->SaveChanged();
}

void MusicManager::_LoadSetting() {
  gm::Setting* setting = WorldSetting();
  if (!setting) return;
  bool musicMute = setting->GetValueInt(String("MusicMute"), 0) != 0;
  bool soundMute = setting->GetValueInt(String("SoundMute"), 0) != 0;
  // Music and effects both take their volume from this one key; without it the first load moves
  // the volume from the initial 0.6 to 0.5.
  m_fVolume = setting->GetValueFloat(String("MusicVol"), kDefaultVolume);
  Audio()->SetMusicMute(musicMute);
  Audio()->SetSoundMute(soundMute);
  Audio()->InitVol(musicMute, soundMute, m_fVolume, m_fVolume);
}

void MusicManager::_LoadBGMSetting() {
  if (m_bSettingLoaded) return;
  // Set whether or not a world exists, so the first call has to come after the world is made for
  // its settings to count.
  m_bSettingLoaded = true;
  if (gm::Setting* setting = WorldSetting()) {
    setting->BeginGroup(String(kGroup));
    for (EBgMusicType type : kGroupReadOrder)
      m_szSlots[type] = setting->GetValue(String(kSlotKeys[type]), String());
    // The group is closed before _LoadSetting, whose keys _SaveSetting writes with no group open.
    setting->EndGroup();
  }
  _LoadSetting();
}

void MusicManager::_LoadBGMSettingExt() {
  if (m_bConfigLoaded) return;
  m_bConfigLoaded = true;
  m_mapKeepTime.clear();

  // rapidxml parses in place and its nodes point into this text, so the reader is declared before
  // the document and outlives it.
  std::unique_ptr<gm::FileReader> reader(FileCenter::openFileReader_OnSDorInternal(String(kConfigFile)));
  if (!reader) return;
  char* text = gm::SkipUtf8Bom(reader->Data(), reader->Size());
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(text);
  } catch (const std::exception& e) {
    // A half-read file would leave some situations with the wrong music: none at all instead.
    LOGI("music config broken, no music : %s (%s)", kConfigFile, e.what());
    for (String& slot : m_szSlots) slot = String();
    return;
  }

  gm::XmlNode* group = doc.first_node("Group");
  if (!group) return;
  for (gm::XmlNode* music = group->first_node("NewMusic"); music; music = music->next_sibling("NewMusic")) {
    int slot = SlotOfName(gm::GetXmlAttributeValue(music, "name"));
    if (slot < 0) continue;
    String src = AttributeOrEmpty(music, "src");
    const char* keep = gm::GetXmlAttributeValue(music, "keeptime");
    // An entry named "BattleMusic" with a keeptime of 30 replaces slot 4 and stores 30 under its
    // file name. Keep times belong to files, not slots: when two entries name the same file, the
    // later one's time stands.
    m_szSlots[slot] = src;
    m_mapKeepTime[src] = keep ? gm::StringParas::String2Int32(String(keep)) : kNoKeepTime;
  }
}

// Clearing both load flags makes the next Play read the settings again; the audio object is not
// touched.
void MusicManager::_Reset() {
  m_szCurMusic = String();
  m_szRequestedMusic = String();
  m_fVolume = kInitialVolume;
  for (String& slot : m_szSlots) slot = String();
  m_mapKeepTime.clear();
  m_eMusicType = EBMT_Login;
  m_bSettingLoaded = false;
  m_bConfigLoaded = false;
}
