#pragma once
// The string table: a text key becomes the text of the current language. A key without an entry
// stands for itself, so untranslated keys show as they are.

#include <map>

#include "core/gmString.h"

namespace gm {

class International {
 public:
  typedef TStringBase<char> String;

  // Merges the entries of the section named language (case-sensitive) of the table file at path; later
  // entries win. A missing or malformed file, table or section leaves the map as it was.
  static void Load(const String& path, const String& language);
  // The stored text of key, or key itself; a caller that keeps the result copies it.
  static const String& Get(const String& key);

  static std::map<String, String> ms_TransMap;
};

}  // namespace gm
