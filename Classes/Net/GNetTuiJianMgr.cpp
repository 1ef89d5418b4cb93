/*
 * Shows recommendation icons from stored data while refreshing that data over the network. Loading
 * the stored entries and configuration comes first, then the probes; from there each accepted
 * answer starts the next download, and the request tag alone tells onDownloadSUC which step it has
 * reached. A refused answer or a failed write ends the chain for this run. Icons placed on a layer
 * carry their entry's position as tag, and a tap travels through the menu layer back to the
 * manager, which looks the entry up again and opens its store page.
 */
#include "Classes/Net/GNetTuiJianMgr.h"

#include <cmath>

#include "Classes/App/FileCenter.h"
#include "Classes/App/GKCenter.h"
#include "Classes/Net/GNetCheck.h"
#include "Classes/Net/GNetEventSender.h"
#include "core/gmArchive.h"
#include "core/gmGameWorld.h"
#include "core/gmPathCheck.h"
#include "core/gmStringParas.h"
#include "engine/director/Director.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/log/Log.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemImage.h"

namespace {

typedef gm::TStringBase<char> String;

// Also the prefix that _WriteDownload demands of every file name.
const char kFolder[] = "pack0/net_tuijian/";
const char kTuiJianFile[] = "pack0/net_tuijian/tuijian.xml";
const char kConfigFile[] = "pack0/net_tuijian/config.xml";
const char kPacknameLstFile[] = "pack0/net_tuijian/packnamelst.xml";
const char kPacknameLst[] = "packnamelst.xml";
const char kStylesheets[] = "stylesheets/";
const char kStoreLink[] = "market://details?id=%s";

// Request tags: probes from 100, the entries 120, configuration files from 1000, icons from 0.
const int kTagProbe = 100;
const int kTagEntries = 120;
const int kTagConfigFile = 1000;
// Both ends of a range count: probes own 100 to 110, entries 120 to 130 and configuration files
// 1000 to 1100. With at most three entries, icon tags stay within 0 to 2 and cannot fall into
// another range.
const int kTagRange = 10;
const int kTagConfigFileRange = 100;

const int kEntryCount = 3;
// tuijian0_cn..tuijian2_cn for a Chinese device, then tuijian0..tuijian2 for any other.
const char* const kEntryKeys[2 * kEntryCount] = {"tuijian0_cn", "tuijian1_cn", "tuijian2_cn",
                                                 "tuijian0",    "tuijian1",    "tuijian2"};
const int kLanguageChinese = 1;

bool IsProbeTag(int t) {
  return t >= kTagProbe && t <= kTagProbe + kTagRange;
}
bool IsEntriesTag(int t) {
  return t >= kTagEntries && t <= kTagEntries + kTagRange;
}
bool IsConfigFileTag(int t) {
  return t >= kTagConfigFile && t <= kTagConfigFile + kTagConfigFileRange;
}

// The fields of an entry, copied out of the splitter's shared array.
gm::StringParas::StringArray EntryFields(const String& entry) {
  return gm::StringParas::ParasLinkDataParam(entry, String(","));
}

}  // namespace

const char* const GNetTuiJianMgr::kServerKeyA = "TuiJianServerA";
const char* const GNetTuiJianMgr::kServerKeyB = "TuiJianServerB";
void (*GNetTuiJianMgr::ms_pfnGoStore)(const String& link) = &GKCenter::GoGooglePlayDownload;

void GNetTuiJianResponseHolder::recvHttpResponse(engine::Node*, engine::http::HttpResponse* response) {
  if (!response || !m_pOwner) return;
  GNetResponseDataParaser parser;
  if (GNetEventSender::ReadAnswer(response, &GNetTuiJianMgr::AcceptAnswer, &parser))
    m_pOwner->onDownloadSUC(parser, response);
}

void GNetTuiJianLayer::onPressedTuijianMenu(engine::Ref* sender) {
  engine::Node* node = dynamic_cast<engine::Node*>(sender);
  // Tags belong to nodes, so a sender that is not a node is ignored, as is a tap after the manager
  // has gone.
  if (!node || !m_pOwner) return;
  m_pOwner->onClickTuijianIndex(node->getTag());
}

GNetTuiJianMgr::GNetTuiJianMgr()
    : m_ResponseHolder(new GNetTuiJianResponseHolder(this)),
      m_MenuLayer(new GNetTuiJianLayer(this)),
      m_bServerChosen(false) {
  // The position is added to the probe tag and taken off again in onDownloadSUC: tag 101 means
  // m_arrServerPath[1].
  m_arrServerPath.push_back(GNetCheck::ServerAddress(kServerKeyA));
  m_arrServerPath.push_back(GNetCheck::ServerAddress(kServerKeyB));
  m_strCurServerPath = m_arrServerPath[0];
}

GNetTuiJianMgr::~GNetTuiJianMgr() {
  // Requests in flight keep the holder alive and icons keep the layer: without us both do nothing.
  m_ResponseHolder->detach();
  m_ResponseHolder->release();
  // An icon still on a layer can send taps after the manager is destroyed, so the layer must lose
  // its owner before our reference goes.
  m_MenuLayer->detach();
  m_MenuLayer->release();
}

String GNetTuiJianMgr::_PackageID() {
  return GKCenter::sme ? GKCenter::sme->getPackageID() : String();
}

void GNetTuiJianMgr::_TakeEntries(const String values[6]) {
  // The values are two groups of three: a Chinese device takes 0 to 2, any other 3 to 5. They are
  // appended, so callers clear the list first.
  const int first = MyGKCenter::GetDeviceLanguage() == kLanguageChinese ? 0 : kEntryCount;
  for (int i = 0; i < kEntryCount; ++i) m_arrTuiJianEntry.push_back(values[first + i]);
}

void GNetTuiJianMgr::init() {
  m_arrTuiJianEntry.clear();
  FileCenter::loadSettingOrCreateOne(m_TuiJianSetting, String(kTuiJianFile));
  String values[2 * kEntryCount];
  for (int i = 0; i < 2 * kEntryCount; ++i)
    values[i] = m_TuiJianSetting.GetValue(String(kEntryKeys[i]), String());
  _TakeEntries(values);
  // This has to be read before the probes start, because a probe answer overwrites the same file.
  FileCenter::loadSettingOrCreateOne(m_LocalConfigSetting, String(kConfigFile));
  checkAvailableServerPath();
}

void GNetTuiJianMgr::checkAvailableServerPath() {
  if (m_bServerChosen) return;
  for (int i = 0; i < m_arrServerPath.count(); ++i) {
    if (m_arrServerPath[i].empty()) continue;
    // The probe already asks for the configuration file, so the answer that chooses a server is
    // also the first download.
    sendHttpDownloadFileRequest(m_arrServerPath[i] + kStylesheets + _PackageID() + "/config.xml",
                                String::Format("%d", kTagProbe + i));
  }
}

void GNetTuiJianMgr::sendHttpDownloadFileRequest(const String& url, const String& tag) {
  if (url.empty()) return;
  engine::http::HttpRequest* request = engine::http::HttpRequest::create();
  request->setMethod(engine::http::HttpRequest::Method::kGet);
  request->setUrl(url.c_str());
  request->setTag(tag.c_str());
  request->setCallback(m_ResponseHolder, &GNetTuiJianResponseHolder::recvHttpResponse);
  // The request is autoreleased: the client holds it (and the holder) until it ends.
  engine::http::HttpClient::getInstance()->send(request);
}

String GNetTuiJianMgr::_getTuiJianTxtUrlPath() {
  return m_strCurServerPath + kStylesheets + _PackageID() + "/tuijian.txt";
}

bool GNetTuiJianMgr::AcceptAnswer(int tag, const std::vector<char>& body, String* why) {
  // A tag outside the three named ranges is treated as an icon, with the icon limit here and the
  // image check at the end.
  size_t cap = kMaxIconBytes;
  if (IsProbeTag(tag)) {
    cap = kMaxConfigBytes;
  } else if (IsEntriesTag(tag)) {
    cap = kMaxEntriesBytes;
  } else if (IsConfigFileTag(tag)) {
    cap = kMaxConfigFileBytes;
  }
  if (body.size() > cap) {
    if (why) *why = String::Format("answer larger than %d bytes", static_cast<int>(cap));
    return false;
  }
  // Settings documents are written as they came and loaded on the next run: only a well-formed one
  // may replace the file we have.
  if (IsProbeTag(tag) || IsConfigFileTag(tag))
    return GNetCheck::IsSettingDocument(body.data(), body.size(), why);
  // The entries are text for the parser and are not stored as a file, so only their size is
  // checked.
  if (IsEntriesTag(tag)) return true;
  return GNetCheck::IsPngImage(body.data(), body.size(), why);
}

bool GNetTuiJianMgr::_WriteDownload(const String& name, const std::vector<char>& bytes) {
  // Parts of the name can come from the server. The prefix keeps downloads out of other folders,
  // but alone it would let "pack0/net_tuijian/../x" through, hence the second test.
  if (!name.beginsWith(kFolder) || !gm::IsSafeRelativePath(name.c_str())) {
    engine::log::EngineLog("net tuijian: refused file name");
    return false;
  }
  if (!FileCenter::createNewFileOnSD(name, bytes.data(), static_cast<int>(bytes.size()))) {
    engine::log::EngineLog("net tuijian: cannot write %s", name.c_str());
    return false;
  }
  return true;
}

void GNetTuiJianMgr::onDownloadSUC(GNetResponseDataParaser& parser, engine::http::HttpResponse* response) {
  static const std::vector<char> kNoBytes;
  // A null response counts as an empty body; the entries step does not need the bytes, since it
  // reads the parser.
  const std::vector<char>& bytes = response ? response->getResponseData() : kNoBytes;
  const int t = parser.getEventID();

  if (IsProbeTag(t)) {
    // Both servers may answer. The later answer is dropped whole, so the stored configuration
    // stays that of the chosen server.
    if (m_bServerChosen) return;
    const int server = t - kTagProbe;
    // The probe range is wider than the server list, so the position is checked before use.
    if (server < m_arrServerPath.count()) {
      m_strCurServerPath = m_arrServerPath[server];
      m_bServerChosen = true;
      engine::log::EngineLog("Available Priority Server : %s", m_strCurServerPath.c_str());
    }
    // The server stays chosen when the write fails, so this run sends no further probe and asks
    // for no entries.
    if (!_WriteDownload(String(kConfigFile), bytes)) return;
    // Loaded into its own object, so that the start-up configuration keeps its values until the
    // next run.
    FileCenter::loadSettingOrCreateOne(m_DownloadConfigSetting, String(kConfigFile));
    // Without a world only the version copy is skipped; the download chain goes on.
    if (gm::GameWorld* world = gm::GameWorld::Instance()) {
      world->GetSetting().SetValueInt(
          String("PACKAGE_CODE_VERSION"),
          m_DownloadConfigSetting.GetValueInt(String("PACKAGE_CODE_VERSION_ANDROID"), -1));
      world->GetSetting().SaveChanged();
    }
    sendHttpDownloadFileRequest(_getTuiJianTxtUrlPath(), String::Format("%d", kTagEntries));
    return;
  }

  if (IsEntriesTag(t)) {
    if (!parser.getHeaderError().empty()) return;
    const int received = parser.getDataInt(String("version"), 0);
    // Only a higher version goes on. With 4 stored, an answer with 4 or without a version (read as
    // 0) ends here, and no icons are fetched; 5 replaces the entries.
    if (m_TuiJianSetting.GetValueInt(String("version"), 0) >= received) return;

    m_arrTuiJianEntry.clear();
    String values[2 * kEntryCount];
    for (int i = 0; i < 2 * kEntryCount; ++i) values[i] = parser.getDataValue(String(kEntryKeys[i]));
    _TakeEntries(values);

    m_TuiJianSetting.SetValueInt(String("version"), received);
    // All six values are stored, not just the three in use, so a device whose language changes
    // finds its entries on the next run.
    for (int i = 0; i < 2 * kEntryCount; ++i) m_TuiJianSetting.SetValue(String(kEntryKeys[i]), values[i]);
    if (!m_TuiJianSetting.SaveChanged()) {
      engine::log::EngineLog("net tuijian: cannot write %s", kTuiJianFile);
      return;
    }

    m_arrIconName.clear();
    for (int i = 0; i < m_arrTuiJianEntry.count(); ++i) {
      if (m_arrTuiJianEntry[i].empty()) continue;
      gm::StringParas::StringArray fields = EntryFields(m_arrTuiJianEntry[i]);
      // An entry without exactly four fields, or with "null" as its package, has no icon to fetch.
      if (fields.count() != 4 || fields[3] == "null") continue;
      // The identifier becomes a file name and a store link.
      if (!GNetCheck::IsPackageIdentifier(fields[3])) {
        engine::log::EngineLog("net tuijian: refused package identifier of entry %d", i);
        continue;
      }
      // This list has no gaps, so its positions can differ from entry positions: if entry 0 is
      // "null", the icon of entry 1 is download 0.
      m_arrIconName.push_back(fields[3]);
    }

    m_arrConfigFile.clear();
    m_arrConfigFile.push_back(String(kPacknameLst));
    continueDownloadConfigFile(0);
    return;
  }

  if (IsConfigFileTag(t)) {
    const int k = t - kTagConfigFile;
    // The configuration range allows more tags than the list has files; one beyond the list is
    // ignored.
    if (k >= m_arrConfigFile.count()) return;
    if (!_WriteDownload(kFolder + m_arrConfigFile[k], bytes)) return;
    continueDownloadConfigFile(k + 1);
    // Icons start once the last file is written. With the single file here k is 0: the call above
    // asks for position 1, past the end, and sends nothing, then this starts icon 0.
    if (k == m_arrConfigFile.count() - 1) continueDownloadIcon(0);
    return;
  }

  if (t >= 0 && t < m_arrIconName.count()) {
    const String& name = m_arrIconName[t];
    // The identifier is tested again just before it becomes a path. A failure here also leaves the
    // icons after it unfetched.
    if (!GNetCheck::IsPackageIdentifier(name) || !_WriteDownload(kFolder + name + ".png", bytes)) return;
    continueDownloadIcon(t + 1);
  }
}

void GNetTuiJianMgr::continueDownloadConfigFile(int index) {
  // The range test is also how the chain ends: the step after the last file lands here and sends
  // nothing.
  if (index < 0 || index >= m_arrConfigFile.count() || !m_bServerChosen) return;
  sendHttpDownloadFileRequest(m_strCurServerPath + kStylesheets + m_arrConfigFile[index],
                              String::Format("%d", kTagConfigFile + index));
}

void GNetTuiJianMgr::continueDownloadIcon(int index) {
  if (index < 0 || index >= m_arrIconName.count() || !m_bServerChosen) return;
  if (!GNetCheck::IsPackageIdentifier(m_arrIconName[index])) return;
  // The plain position is the tag, which onDownloadSUC uses to find the name again and to ask for
  // the next one.
  sendHttpDownloadFileRequest(m_strCurServerPath + kStylesheets + m_arrIconName[index] + ".png",
                              String::Format("%d", index));
}

gm::Setting& GNetTuiJianMgr::PacknameLstSetting() {
  // Loaded on first use rather than in init, so a list downloaded before that first call is the
  // one read.
  if (!m_PacknameLstSetting.IsValid())
    FileCenter::loadSettingOrCreateOne(m_PacknameLstSetting, String(kPacknameLstFile));
  return m_PacknameLstSetting;
}

float GNetTuiJianMgr::IconScale(const gm::Setting& config) {
  float s = config.GetValueFloat(String("TUIJIAN_ICON_SCALE"), 1.0f);
  // The scale multiplies both icon size and offsets, so zero, a negative number, an infinity or a
  // NaN would hide or misplace the icons.
  return (std::isfinite(s) && s > 0.0f) ? s : 1.0f;
}

bool GNetTuiJianMgr::OpenStorePage(const String& identifier) {
  // "null" is tested by itself because it marks an entry without a package, whatever the
  // identifier check makes of it.
  if (identifier == "null" || !GNetCheck::IsPackageIdentifier(identifier)) return false;
  ms_pfnGoStore(String::Format(kStoreLink, identifier.c_str()));
  return true;
}

void GNetTuiJianMgr::addTuiJianOnLayer(engine::Node* layer) {
  if (!layer) return;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const float w = visible.width, h = visible.height, ox = origin.x, oy = origin.y;

  for (int i = 0; i < m_arrTuiJianEntry.count(); ++i) {
    if (m_arrTuiJianEntry[i].empty()) continue;
    gm::StringParas::StringArray fields = EntryFields(m_arrTuiJianEntry[i]);
    if (fields.count() != 4) continue;
    const String corner = fields[0];
    const int x = gm::StringParas::String2Int32(fields[1]);
    const int y = gm::StringParas::String2Int32(fields[2]);
    const String identifier = fields[3];
    if (identifier == "null") continue;
    if (!GNetCheck::IsPackageIdentifier(identifier)) {
      LOGI("net tuijian: refused package identifier of entry %d", i);
      continue;
    }

    const String local = kFolder + identifier + ".png";
    const String full = gm::Archive::GetFullWritePath(local);
    LOGI("net tuijian info: check file on sd");
    LOGI("%s", full.c_str());
    // Writable storage is asked first, so a downloaded icon wins over the one packed with the
    // application.
    const bool onSd = FileCenter::isFileExitOnSD(full);
    LOGI("%s", onSd ? "file exit" : "file not find");
    const engine::MenuHandler onPressed = ENGINE_MENU_SELECTOR(GNetTuiJianLayer::onPressedTuijianMenu);
    engine::MenuItemImage* item = nullptr;
    if (onSd) {
      item = engine::MenuItemImage::create(full.c_str(), full.c_str(), m_MenuLayer, onPressed);
    } else if (FileCenter::isFileExitInternal(local)) {
      item = engine::MenuItemImage::create(local.c_str(), local.c_str(), m_MenuLayer, onPressed);
    } else {
      // Neither copy: the next run fetches the entries and their icons again.
      m_TuiJianSetting.SetValueInt(String("version"), 0);
      m_TuiJianSetting.SaveChanged();
      continue;
    }
    // The file exists here but gave no item; unlike a missing file, this leaves the stored version
    // alone.
    if (!item) {
      LOGI("net tuijian: icon of entry %d does not load", i);
      continue;
    }
    item->setUserObject(m_MenuLayer);  // the tap target lives as long as the icon
    item->setPosition(0, 0);
    // The entry's position, not a running count of icons, because onClickTuijianIndex looks the
    // entry up by it.
    item->setTag(i);

    const float s = getIconScale();
    engine::Menu* menu = engine::Menu::createWithItem(item);
    // Removes the menu an earlier call left for this entry, so calling again for the same layer
    // does not stack icons.
    layer->removeChildByTag(kIconMenuTag + i);
    // Offsets are added: a negative one moves an icon at a right or top corner inwards. A corner
    // name we do not know keeps the icon at the visible origin.
    float px = ox, py = oy;
    if (corner == "padding_lefttop") {
      px = s * x + ox;
      py = (h + oy) + s * y;
    } else if (corner == "padding_righttop") {
      // Vertical positions grow upwards, so the top edge is h + oy. With an 800 by 480 view at
      // origin 0 and scale 0.5, offsets -60 and -40 give 800 - 30 = 770 and 480 - 20 = 460.
      px = (w + ox) + s * x;
      py = (h + oy) + s * y;
    } else if (corner == "padding_leftbottom") {
      px = s * x + ox;
      py = s * y + oy;
    } else if (corner == "padding_rightbottom") {
      px = (w + ox) + s * x;
      py = s * y + oy;
    }
    menu->setPosition(static_cast<float>(GNetCheck::TruncateToInt(px)),
                      static_cast<float>(GNetCheck::TruncateToInt(py)));
    menu->setTag(kIconMenuTag + i);
    menu->setVisible(true);
    menu->setScale(s);
    layer->addChild(menu, kIconMenuZ, kIconMenuTag + i);
  }
}

void GNetTuiJianMgr::onClickTuijianIndex(int index) {
  // The entry now at that position: a download may have replaced it since the icon was made.
  if (index < 0 || index >= m_arrTuiJianEntry.count() || m_arrTuiJianEntry[index].empty()) return;
  gm::StringParas::StringArray fields = EntryFields(m_arrTuiJianEntry[index]);
  // A replaced entry may be malformed, so the field count is tested again before the package is
  // read.
  if (fields.count() != 4) return;
  // The result is not needed: for "null" or a refused identifier the tap simply opens nothing.
  OpenStorePage(fields[3]);
}
