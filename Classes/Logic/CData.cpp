/*
 * Merges "key:value" lines into a sorted map and writes the map back in the same form. LoadData
 * opens the file and ParseText feeds its fields to addIfAbsent, so the first value seen for a key
 * stays, within one file and across several loads.
 */
#include "Classes/Logic/CData.h"

#include <memory>

#include "Classes/App/FileCenter.h"
#include "Classes/Logic/TemplateFile.h"
#include "core/gmFile.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"

typedef gm::TStringBase<char> String;

const char* const Settings::kFileName = "pack0/setting.cfg";

void (*CData::ms_pSaveStepHook)(int step) = nullptr;

bool CData::LoadData(const String& name, bool) {
  // Set before the file is opened, so getFileName gives the last name asked for even when the load
  // fails.
  m_szFileName = name;
  std::unique_ptr<gm::FileReader> reader(FileCenter::openFileReader_OnSDorInternal(name));
  if (!reader) {
    LOGI("!!!!!Open LoadData File Error: %s", name.c_str());
    return false;
  }
  ParseText(reader->Data(), reader->Size());
  m_bLoaded = true;
  return true;
}

void CData::ParseText(const char* text, int size) {
  tpl::Lines lines(text, size);
  for (String line = lines.next(); !tpl::IsDataEnd(line); line = lines.next()) {
    if (line[0] == '#') continue;
    gm::StringParas::StringArray& fields = gm::StringParas::ParasLinkDataParam(line, ":");
    // A line with a key alone stores "0", and "a:1" stores "1" under "a". Any other field count,
    // as in "a:1:2", is skipped.
    if (fields.count() == 1) {
      addIfAbsent(fields[0], String("0"));
    } else if (fields.count() == 2) {
      addIfAbsent(fields[0], fields[1]);
    }
  }
}

bool CData::SaveData(const String& name) const {
  std::unique_ptr<gm::FileWriter> writer(gm::FileWriter::OpenWriteFile(name, true));
  if (!writer) {
    LOGI("!!!!!Open SaveData File Error:%s", name.c_str());
    return false;
  }
  int step = 0;
  for (const auto& entry : m_entries) {
    // With two entries the hook gets 0 and 1 before the lines, 2 before the close and 3 after it.
    if (ms_pSaveStepHook) ms_pSaveStepHook(step++);
    String line = String::Format("%s:%s\n", entry.first.c_str(), entry.second.c_str());
    // A failed write marks the writer, whose close then keeps the old file.
    if (writer->WriteData(line.c_str(), line.length()) != 1) break;
  }
  if (ms_pSaveStepHook) ms_pSaveStepHook(step++);
  bool ok = writer->Close();
  if (ms_pSaveStepHook) ms_pSaveStepHook(step);
  if (!ok) LOGI("!!!!!Write SaveData File Error:%s", name.c_str());
  return ok;
}

String CData::get(const String& key) const {
  auto it = m_entries.find(key);
  // A lookup by find does not insert the missing key, as operator[] would.
  return it == m_entries.end() ? String() : it->second;
}

void CData::addIfAbsent(const String& key, int value) {
  if (!has(key)) m_entries[key] = String::Format("%d", value);
}

void CData::addIfAbsent(const String& key, const String& value) {
  // emplace leaves an existing entry untouched, which is what makes held keys win.
  m_entries.emplace(key, value);
}

// The loaded flag and the file name travel with the entries, so the two stores trade places
// completely.
void CData::swap(CData& other) {
  m_entries.swap(other.m_entries);
  std::swap(m_bLoaded, other.m_bLoaded);
  m_szFileName.swap(other.m_szFileName);
}

void CData::show_debug() const {
  LOGI("------------------------------------------------------");
  LOGI("DATA DEBUG IFNO:%s", m_szFileName.c_str());
  for (const auto& entry : m_entries) {
    String line = String::Format("%s:%s\n", entry.first.c_str(), entry.second.c_str());
    LOGI("%s", line.c_str());
  }
}
