#pragma once
// A small store of text keys and text values, kept in a plain text file of "key:value" lines. The
// hero's saves and the settings data file are stores of this kind.

#include <map>

#include "core/gmString.h"

class CData {
 public:
  typedef gm::TStringBase<char> String;
  typedef std::map<String, String> Entries;

  CData() {}

  // Adds the file's entries to those held (held keys win); the writable copy is read when there is
  // one, else the packaged file. False, with the store unchanged, when no file opens. The bool is
  // not used.
  bool LoadData(const String& name, bool unused = false);
  // Adds the entries of text in the file format; what LoadData does after opening the file.
  void ParseText(const char* text, int size);
  // Writes every entry, sorted, to the name under the writable root through a temporary file, so an
  // interrupted save leaves the old file. False when nothing was written.
  bool SaveData(const String& name) const;

  // The value, or an empty string when the key is absent.
  String get(const String& key) const;
  bool has(const String& key) const { return m_entries.count(key) != 0; }
  void addIfAbsent(const String& key, int value);
  void addIfAbsent(const String& key, const String& value);
  // Drops the entries; the loaded flag and the file name stay.
  void clear() { m_entries.clear(); }
  void swap(CData& other);

  bool isLoaded() const { return m_bLoaded; }
  const String& getFileName() const { return m_szFileName; }
  const Entries& entries() const { return m_entries; }
  int size() const { return static_cast<int>(m_entries.size()); }

  void show_debug() const;

  // Called around each write step of a save, numbered from 0: before every line, before the commit
  // and after it. Tests stop the process there to show what an interrupted save leaves.
  static void (*ms_pSaveStepHook)(int step);

 private:
  Entries m_entries;
  bool m_bLoaded = false;
  String m_szFileName;
};

// The settings data file "pack0/setting.cfg"; the game keeps whatever it holds and writes it back.
class Settings {
 public:
  static const char* const kFileName;

  bool LoadData() { return m_data.LoadData(kFileName); }
  bool SaveData() const { return m_data.SaveData(kFileName); }
  CData& data() { return m_data; }

 private:
  CData m_data;
};
