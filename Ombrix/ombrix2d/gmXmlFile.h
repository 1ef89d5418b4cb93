#pragma once
// Reading the library's XML files (models, sprite sequences): the document root and attribute values
// in the forms the loaders share.

#include <rapidxml/rapidxml.hpp>

#include "Ombrix/ombrix2d/gmObject.h"

namespace gm {
class FileReader;
}

namespace vq {

typedef rapidxml::xml_node<char> XmlNode;

// Opens name through Object::OpenFullPath, parses it in place and holds the reader while the document is
// used.
class XmlFile {
 public:
  explicit XmlFile(const String& name);
  ~XmlFile();
  XmlFile(const XmlFile&) = delete;
  XmlFile& operator=(const XmlFile&) = delete;

  // The first top-level element named exactly "Vumo"; null for a missing or malformed file.
  XmlNode* vumo() const { return m_pVumo; }

 private:
  gm::FileReader* m_pReader;
  rapidxml::xml_document<char> m_doc;
  XmlNode* m_pVumo;
};

// Child elements only (text and comments are skipped).
XmlNode* FirstElement(const XmlNode* parent);
XmlNode* NextElement(const XmlNode* node);
bool NameBeginsWith(const XmlNode* node, const char* prefix);

// Attribute values; missing ones give the empty text, 0 or false.
String AttrText(const XmlNode* node, const char* name);
// As atoi reads it.
int AttrInt(const XmlNode* node, const char* name);
bool AttrBool(const XmlNode* node, const char* name);
// Two numbers separated by a comma; missing pieces are 0.
void AttrPair(const XmlNode* node, const char* name, float* x, float* y);
// Backslashes turned into slashes.
String AttrPath(const XmlNode* node, const char* name);

}  // namespace vq
