#include "Classes/Logic/pro/TransName.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <rapidxml/rapidxml.hpp>

#include "Classes/Logic/pro/CProModule.h"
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

String Attribute(const gm::XmlNode* node, const char* name) {
  const char* value = gm::GetXmlAttributeValue(node, name);
  return String(value ? value : "");
}

int IntAttribute(const gm::XmlNode* node, const char* name) {
  const char* value = gm::GetXmlAttributeValue(node, name);
  int number = 0;
  if (!value || std::sscanf(value, "%d", &number) != 1) return 0;
  return number;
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
    doc.parse<0>(gm::SkipUtf8Bom(reader->Data(), reader->Size()));
  } catch (const std::exception& e) {
    LOGI("XML parse error in %s: %s", path, e.what());
    return;
  }
  const gm::XmlNode* top = doc.first_node(root);
  if (!top) return;
  for (const gm::XmlNode* child = top->first_node(); child; child = child->next_sibling()) {
    if (child->type() == rapidxml::node_element) each(child);
  }
}

}  // namespace

void TRANS_NAME::_load() {
  if (m_bLoaded) return;
  m_bLoaded = true;
  m_entries.resize(0);
  ForEachChild("pack0/config/mapconfig.xml", "MAPINFO", [this](const gm::XmlNode* node) {
    Entry entry;
    entry.name = Attribute(node, "MapName");
    entry.nameEn = Attribute(node, "MapName_En");
    entry.id = IntAttribute(node, "MapID");
    entry.image = Attribute(node, "MapImg");
    m_entries.push_back(entry);
  });
  ForEachChild("pack0/config/npcconfig.xml", "NAMES", [this](const gm::XmlNode* node) {
    Entry entry;
    entry.name = Attribute(node, "Name");
    entry.nameEn = Attribute(node, "NameEn");
    m_entries.push_back(entry);
  });
}

String TRANS_NAME::getShowName(const String& name) {
  _load();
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
    if (found || IntAttribute(node, "ID") != task) return;
    found = true;
    text = Attribute(node, IsEnglish() ? "Value_En" : "Value");
  });
  return text;
}
