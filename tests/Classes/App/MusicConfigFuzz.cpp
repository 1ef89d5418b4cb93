// The music of each situation comes from the settings group "BGMusic" and the music configuration
// file, both read from whatever the device holds. The input is the settings file, a NUL byte, then
// the configuration file (without a NUL the whole input is the configuration and there are no
// settings). No input may crash the reader, and each request must play what its slot names.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/App/MusicManager.h"
#include "core/gmArchive.h"
#include "core/gmAudio.h"
#include "core/gmGameWorld.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/FuzzScratch.h"

typedef gm::TStringBase<char> S;

namespace {

std::string g_folder;
gm::GameWorld* g_world = nullptr;
engine::RecordingAudioBackend* g_audio = nullptr;

// Writes the bytes, or removes the file for a null pointer.
void Put(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = g_folder + "/" + name;
  if (!data) {
    std::remove(path.c_str());
    return;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  g_folder = testsupport::FuzzScratchFolder("music");
  std::filesystem::create_directories(g_folder + "/pack0/config");
  // Both the writable copy and the package are the scratch folder: nothing else is read.
  engine::FileUtils::getInstance()->setPackageRoot(g_folder);
  gm::Archive::SetResourceSameReadWritePath(false);
  gm::Archive::SetResourceRootPath(S(g_folder.c_str()));
  gm::Archive::SetResourceWriteablePath(S(g_folder.c_str()));
  g_audio = new engine::RecordingAudioBackend();
  engine::SimpleAudio::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(g_audio));
  // The world whose settings the manager reads; it lives as long as the process.
  g_world = new gm::GameWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (split) {
    Put("pack0/config.xml", data, static_cast<size_t>(split - data));
    Put("pack0/config/musicconfig.xml", split + 1, size - static_cast<size_t>(split - data) - 1);
  } else {
    Put("pack0/config.xml", nullptr, 0);
    Put("pack0/config/musicconfig.xml", data, size);
  }
  g_world->GetSetting().LoadSetting(S("pack0/config.xml"));

  MusicManager* music = TSingleton<MusicManager>::Instance();
  music->_Reset();
  gm::Audio::Instance()->SetMusicMute(false);
  g_audio->clear();

  // Forced requests play their slot's file, unless the settings mute the music or name no file.
  music->PlayMainStateMusic(true);
  const S main = music->GetSlotFile(MusicManager::EBMT_MainState);
  if (!gm::Audio::Instance()->IsMusicMute() && !main.empty() && music->GetCurBgMusic() != main) std::abort();
  music->PlayBattleMusic(true);
  music->PlayLoginMusic(true);
  music->PlayBattleReadyMusic(true);
  music->PlayLevelSelectMusic(true);
  music->PlayDefaultFunctionMusic(true);
  for (int slot = 0; slot < MusicManager::EBMT_Count; ++slot)
    music->GetKeepTime(music->GetSlotFile(static_cast<MusicManager::EBgMusicType>(slot)));
  // Whatever the settings hold, the backend only ever gets volumes it can use.
  for (float volume : {g_audio->musicVolume(), g_audio->effectsVolume()})
    if (!(volume >= 0.0f && volume <= 1.0f)) std::abort();
  music->Stop();

  music->_Reset();
  g_audio->clear();
  // The settings are read again from the next input's file.
  g_world->GetSetting().LoadSetting(S("pack0/none.xml"));
  return 0;
}
