#pragma once
// The recommendation manager: up to three recommendation entries (store links to other games,
// shown as icons at the corners of the main menu) and a small promotion configuration, refreshed
// from a recommendation server once per run. Each download is asked for only when the one before
// it succeeded: probe (the configuration itself), entries, "packnamelst.xml", then the icons. All of
// it is kept under "pack0/net_tuijian/" on writable storage for the next run.
//
// A recommendation entry is "corner,x,y,package": the corner name, the icon's offsets and the store
// package identifier ("null" for a corner without icon).

#include <cstddef>
#include <vector>

#include "Classes/Net/GNetResponseDataParaser.h"
#include "core/gmArray.h"
#include "core/gmSetting.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

namespace engine {
namespace http {
class HttpResponse;
}  // namespace http
}  // namespace engine

class GNetTuiJianMgr;

// The callback target of every download. Owned by the manager; when the manager is gone, an answer
// still on its way is dropped.
class GNetTuiJianResponseHolder : public engine::Node {
 public:
  explicit GNetTuiJianResponseHolder(GNetTuiJianMgr* owner) : m_pOwner(owner) {}
  void recvHttpResponse(engine::Node* node, engine::http::HttpResponse* response);
  void detach() { m_pOwner = nullptr; }

 private:
  GNetTuiJianMgr* m_pOwner;
};

// Receives the taps on the recommendation icons; never shown. The icons keep it alive.
class GNetTuiJianLayer : public engine::Layer {
 public:
  explicit GNetTuiJianLayer(GNetTuiJianMgr* owner) : m_pOwner(owner) {}
  // Opens the store page of the entry whose position is the sender's tag.
  void onPressedTuijianMenu(engine::Ref* sender);
  void detach() { m_pOwner = nullptr; }

 private:
  GNetTuiJianMgr* m_pOwner;
};

class GNetTuiJianMgr : public TSingleton<GNetTuiJianMgr> {
 public:
  typedef gm::TStringBase<char> String;
  typedef gm::TArray<String, true, true, 8> StringArray;

  // World settings that hold the two recommendation servers' base addresses; empty sends nothing.
  static const char* const kServerKeyA;
  static const char* const kServerKeyB;
  // Largest answer we take of each request kind.
  static constexpr size_t kMaxConfigBytes = 64 * 1024;
  static constexpr size_t kMaxEntriesBytes = 16 * 1024;
  static constexpr size_t kMaxConfigFileBytes = 256 * 1024;
  static constexpr size_t kMaxIconBytes = 512 * 1024;
  // The icon menus on a layer: tag kIconMenuTag + entry position, z-order kIconMenuZ.
  static constexpr int kIconMenuTag = 9357;
  static constexpr int kIconMenuZ = 100000;

  // The server addresses come from the world settings as they are now.
  GNetTuiJianMgr();
  ~GNetTuiJianMgr();
  GNetTuiJianMgr(const GNetTuiJianMgr&) = delete;
  GNetTuiJianMgr& operator=(const GNetTuiJianMgr&) = delete;

  // Loads the stored entries (by the device language) and the start-up configuration, then probes.
  void init();
  // One probe per server with an address, unless a server is chosen; the first good answer chooses.
  void checkAvailableServerPath();
  // One GET; an empty address sends nothing.
  void sendHttpDownloadFileRequest(const String& url, const String& tag);
  // A checked, successful answer; parser holds the body text, response the raw bytes.
  void onDownloadSUC(GNetResponseDataParaser& parser, engine::http::HttpResponse* response);
  String _getTuiJianTxtUrlPath();
  // The download at that list position, when there is one and a server is chosen.
  void continueDownloadConfigFile(int index);
  void continueDownloadIcon(int index);

  // The configuration loaded at start-up: a download takes effect on the next run.
  gm::Setting& ServerConfigSetting() { return m_LocalConfigSetting; }
  gm::Setting& PacknameLstSetting();

  // Puts one icon menu per usable entry on the layer, at the entry's corner.
  void addTuiJianOnLayer(engine::Node* layer);
  // Opens the store page of entry index.
  void onClickTuijianIndex(int index);

  // Whether an answer of the request with that tag may be used; false with why when it may not.
  static bool AcceptAnswer(int tag, const std::vector<char>& body, String* why);
  // "market://details?id=" + the identifier to the store, when it is a package identifier.
  static bool OpenStorePage(const String& identifier);
  // Where store links go; the platform services unless a test looks at them.
  static void (*ms_pfnGoStore)(const String& link);

  // "TUIJIAN_ICON_SCALE" of the start-up configuration; 1 unless it is a finite number above 0.
  float getIconScale() const { return IconScale(m_LocalConfigSetting); }
  static float IconScale(const gm::Setting& config);
  const StringArray& getTuiJianEntries() const { return m_arrTuiJianEntry; }
  const StringArray& getIconNames() const { return m_arrIconName; }
  bool isServerChosen() const { return m_bServerChosen; }
  const String& getCurServerPath() const { return m_strCurServerPath; }
  gm::Setting& TuiJianSetting() { return m_TuiJianSetting; }
  gm::Setting& DownloadConfigSetting() { return m_DownloadConfigSetting; }

 private:
  // Takes the three entries of the device's language out of the six values (tuijian0..2_cn first).
  void _TakeEntries(const String values[6]);
  // Writes a download under "pack0/net_tuijian/"; false (logged) when it was not written.
  static bool _WriteDownload(const String& name, const std::vector<char>& bytes);
  // The application's own package identifier.
  static String _PackageID();

  GNetTuiJianResponseHolder* m_ResponseHolder;  // one reference ours, one per request in flight
  GNetTuiJianLayer* m_MenuLayer;                // one reference ours, one per icon made
  gm::Setting m_TuiJianSetting;
  gm::Setting m_PacknameLstSetting;
  StringArray m_arrServerPath;
  gm::Setting m_LocalConfigSetting;
  gm::Setting m_DownloadConfigSetting;
  bool m_bServerChosen;
  String m_strCurServerPath;
  StringArray m_arrTuiJianEntry;
  StringArray m_arrConfigFile;
  StringArray m_arrIconName;
};
