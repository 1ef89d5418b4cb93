/*
 * Fills one process-wide map from the language section of an XML file and answers lookups from it.
 * Load clears nothing: after a second language is loaded, keys it lacks keep their earlier text.
 */
#include "core/gmInternational.h"

#include <exception>
#include <memory>
#include <rapidxml/rapidxml.hpp>

#include "core/gmFile.h"
#include "core/gmSetting.h"
#include "engine/log/Log.h"

namespace gm {

std::map<International::String, International::String> International::ms_TransMap;

void International::Load(const String& path, const String& language) {
  // rapidxml parses in place and its nodes point into this buffer, so the reader must outlive the
  // document.
  std::unique_ptr<FileReader> reader(FileReader::OpenReadFile(path));
  if (!reader) return;

  char* text = SkipUtf8Bom(reader->Data(), reader->Size());
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(text);
  } catch (const std::exception& e) {
    // Nothing is merged from a table we could not read whole.
    LOGI("string table broken, not loaded : %s (%s)", path.c_str(), e.what());
    return;
  }

  XmlNode* table = doc.first_node("International");
  if (!table) return;
  XmlNode* section = table->first_node(language.c_str(), language.length());
  // An empty name could match a text node, whose name is empty too.
  if (!section || language.empty()) return;
  for (XmlNode* entry = section->first_node("T"); entry; entry = entry->next_sibling("T")) {
    String& slot = ms_TransMap[String(GetXmlAttributeValue(entry, "ID"))];
    slot = String(GetXmlAttributeValue(entry, "Value"));
  }
}

const International::String& International::Get(const String& key) {
  // Uses find, since operator[] would add an empty entry for each miss. On a miss the result
  // refers to the argument and lives only as long as it does.
  std::map<String, String>::const_iterator it = ms_TransMap.find(key);
  return it == ms_TransMap.end() ? key : it->second;
}

}  // namespace gm
