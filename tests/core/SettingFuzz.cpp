// The settings store reads whatever file the device holds and writes it back whole. No bytes may
// crash it; a file it reads must be a file it can save; what it saves it must read again, with the
// value the game set and every plain text value it found.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/gmArchive.h"
#include "core/gmSetting.h"
#include "engine/log/Log.h"
#include "support/FuzzScratch.h"

typedef gm::TStringBase<char> S;

namespace {

const char* const kFile = "config.xml";
// Groups are walked this deep and this many per level: enough for any real file.
const int kMaxDepth = 6;
const int kMaxGroups = 16;

std::string g_folder;
std::string g_path;

void WriteFile(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

std::string ReadFile() {
  std::string bytes;
  FILE* f = std::fopen(g_path.c_str(), "rb");
  if (!f) std::abort();
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
  std::fclose(f);
  return bytes;
}

// Reads every group, key, value and attribute the way the game's readers do.
void Walk(gm::Setting& setting, int depth) {
  const S group = setting.GetGroupName();
  gm::TArray<gm::sSettingNode, true, true, 8> keys = setting.ListKeys();
  gm::TArray<S, true, true, 8> values = setting.ListKeysValue();
  if (values.count() != keys.count()) std::abort();
  for (int i = 0; i < keys.count(); ++i) {
    const gm::XmlNode* node = keys[i].node;
    const S name(node->name(), static_cast<int>(node->name_size()));
    setting.GetValue(name, S());
    setting.GetValueInt(name, 0);
    setting.GetValueUInt(name, 0);
    setting.GetValueFloat(name, 0.0f);
    setting.GetValueBool(name, false);
    setting.GetAttributeStr(keys[i], S("Name"), S());
    setting.GetAttributeInt(keys[i], S("Value"), 0);
  }
  if (depth >= kMaxDepth) return;
  gm::TArray<S, true, true, 8> groups = setting.ListGroups();
  for (int i = 0; i < groups.count() && i < kMaxGroups; ++i) {
    setting.BeginGroup(groups[i]);
    Walk(setting, depth + 1);
    setting.EndGroup();
    if (setting.GetGroupName() != group) std::abort();
  }
}

// The reader drops text that is all blanks, so such a value reads back empty.
bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Names as the game gives its keys; other names are no key it could read.
bool GameName(const S& name) {
  for (int i = 0; i < name.length(); ++i) {
    const char c = name[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
  }
  return !name.empty();
}

// The keys of the top level with a game name whose value is one plain text, with that text.
std::vector<std::pair<S, S>> PlainValues(const gm::Setting& setting) {
  std::vector<std::pair<S, S>> plain;
  gm::TArray<gm::sSettingNode, true, true, 8> keys = setting.ListKeys();
  for (int i = 0; i < keys.count(); ++i) {
    const gm::XmlNode* node = keys[i].node;
    const gm::XmlNode* text = node->first_node();
    if (!text || text->next_sibling() || text->type() != rapidxml::node_data) continue;
    const S name(node->name(), static_cast<int>(node->name_size()));
    // Only the first key of a name is ever read.
    if (!GameName(name) || node != node->parent()->first_node(node->name(), node->name_size())) continue;
    // A NUL (from "&#0;") is not written.
    std::string value(text->value(), text->value_size());
    value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
    plain.emplace_back(name, Blank(value) ? S() : S(value.c_str()));
  }
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Broken files are logged once each; that is millions of lines here.
  engine::log::SetSink([](const engine::log::Line&) {});
  g_folder = testsupport::FuzzScratchFolder("setting");
  g_path = g_folder + "/" + kFile;
  // libFuzzer leaves through exit() when its time is up.
  gm::Archive::SetResourceSameReadWritePath(false);
  gm::Archive::SetResourceRootPath(S(g_folder.c_str()));
  gm::Archive::SetResourceWriteablePath(S(g_folder.c_str()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFile(data, size);
  // The value the game sets: the first bytes of the input, as text without its end marks.
  std::string chosen;
  for (size_t i = 0; i < size && chosen.size() < 24; ++i)
    if (data[i] != 0) chosen += static_cast<char>(data[i]);
  const S value(chosen.c_str());

  std::vector<std::pair<S, S>> plain;
  {
    gm::Setting setting;
    setting.LoadSetting(S(kFile));
    // A file that is there is either read or marked broken, never both.
    if (setting.IsValid() == setting.IsBroken()) std::abort();
    if (!setting.IsValid()) {
      // A broken file is never written over.
      setting.SetValue(S("FuzzValue"), value);
      setting.SaveChanged();
      if (ReadFile() != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
      return 0;
    }
    Walk(setting, 0);
    plain = PlainValues(setting);
    setting.SetValue(S("FuzzValue"), value);
    setting.BeginGroup(S("FuzzGroup"));
    setting.SetValueInt(S("Count"), 7);
    setting.EndGroup();
    if (!setting.SaveChanged()) std::abort();
  }

  gm::Setting again;
  again.LoadSetting(S(kFile));
  if (!again.IsValid()) std::abort();
  if (again.GetValue(S("FuzzValue"), S("missing")) != (Blank(chosen) ? S() : value)) std::abort();
  for (const auto& entry : plain) {
    if (entry.first == "FuzzValue" || entry.first == "FuzzGroup") continue;
    if (again.GetValue(entry.first, S()) != entry.second) std::abort();
  }
  again.BeginGroup(S("FuzzGroup"));
  if (again.GetValueInt(S("Count"), 0) != 7) std::abort();
  again.EndGroup();
  return 0;
}
