/*
 * Answers name lookups from a table built out of two XML files on first use, and turns the hero's
 * finished dialogs into a task number and its text. Both halves read XML through ForEachChild. The
 * names stay in memory after the first lookup, while the task file is parsed again on each
 * getTaskDetail() call.
 */
#include "Classes/Logic/pro/TransName.h"

#include <functional>
#include <memory>
#include <rapidxml/rapidxml.hpp>

#include "Classes/Logic/pro/CProModule.h"
#include "Ombrix/ombrix2d/gmXmlFile.h"
#include "core/gmFile.h"
#include "core/gmGameWorld.h"
#include "core/gmSetting.h"
#include "core/gmSingleton.h"
#include "engine/log/Log.h"

typedef gm::TStringBase<char> String;

namespace {

const int kStoryDialogLimit = 10000;

bool IsEnglish() {
  return !gm::GameWorld::HasInstance() || gm::GameWorld::Instance()->IsLanguageEnglish();
}

// Parses the file and calls each for every element child of the first top-level element named
// root. A missing or malformed file gives no children.
void ForEachChild(const char* path, const char* root, const std::function<void(const gm::XmlNode*)>& each) {
  std::unique_ptr<gm::FileReader> reader(gm::FileReader::OpenReadFile(String(path)));
  if (!reader) {
    LOGI("XML table missing: %s", path);
    return;
  }
  rapidxml::xml_document<char> doc;
  try {
    // The parser works in place and its nodes point into the reader's buffer. The reader is
    // declared before doc so that it outlives the nodes.
    doc.parse<0>(gm::SkipUtf8Bom(reader->Data(), reader->Size()));
  } catch (const std::exception& e) {
    LOGI("XML parse error in %s: %s", path, e.what());
    return;
  }
  const gm::XmlNode* top = doc.first_node(root);
  if (!top) return;
  for (const gm::XmlNode* child = vq::FirstElement(top); child; child = vq::NextElement(child)) each(child);
}

}  // namespace

void TRANS_NAME::_load() {
  if (m_bLoaded) return;
  // Set before reading, so a missing file is not tried again on later lookups.
  m_bLoaded = true;
  m_entries.resize(0);
  ForEachChild("pack0/config/mapconfig.xml", "MAPINFO", [this](const gm::XmlNode* node) {
    Entry entry;
    entry.name = vq::AttrText(node, "MapName");
    entry.nameEn = vq::AttrText(node, "MapName_En");
    entry.id = vq::AttrInt(node, "MapID");
    entry.image = vq::AttrText(node, "MapImg");
    m_entries.push_back(entry);
  });
  ForEachChild("pack0/config/npcconfig.xml", "NAMES", [this](const gm::XmlNode* node) {
    Entry entry;
    entry.name = vq::AttrText(node, "Name");
    entry.nameEn = vq::AttrText(node, "NameEn");
    m_entries.push_back(entry);
  });
}

String TRANS_NAME::getShowName(const String& name) {
  _load();
  // Maps were added before characters, so a name found in both files gets the map's translation.
  for (const Entry& entry : m_entries) {
    if (entry.name == name) return IsEnglish() ? entry.nameEn : entry.name;
  }
  return name;
}

int TRANS_NAME::TaskIdFor(int a) {
  struct Band {
    int from;  // the band holds from..to
    int to;
    int task;
  };
  // No band gives task 10.
  static const Band kBands[] = {{121, kStoryDialogLimit, 14},
                                {113, 120, 13},
                                {101, 112, 12},
                                {82, 100, 11},
                                {74, 81, 9},
                                {64, 73, 8},
                                {53, 63, 7},
                                {46, 52, 6}};
  // The bands join up from 46 to 10000, which leaves the division for smaller ids: 85 lies in
  // 82..100 and gives 11, 45 gives 45 / 10 + 1 = 5, and 0 gives 1.
  for (const Band& band : kBands) {
    if (a >= band.from && a <= band.to) return band.task;
  }
  return a / 10 + 1;
}

int TRANS_NAME::GetTaskId() {
  const CDialogModule& dialogs = TSingleton<CProModule>::Instance()->m_DialogModule;
  int largest = 0;
  for (int i = 0; i < dialogs.getCount(); ++i) {
    int id = dialogs.getDialogID(i);
    if (id < kStoryDialogLimit && id > largest) largest = id;
  }
  return TaskIdFor(largest);
}

String TRANS_NAME::getTaskDetail() {
  int task = GetTaskId();
  String text;
  bool found = false;
  ForEachChild("pack0/dialog/task.xml", "XML_TASK", [&](const gm::XmlNode* node) {
    // ForEachChild has no early stop, so the flag makes the first matching task win.
    if (found || vq::AttrInt(node, "ID") != task) return;
    found = true;
    text = vq::AttrText(node, IsEnglish() ? "Value_En" : "Value");
  });
  return text;
}
