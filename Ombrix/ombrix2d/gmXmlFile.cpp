/*
 * Loads an XML file, finds its root element and offers small readers that let loaders walk
 * elements and fetch attributes without testing for missing ones. The nodes handed out belong to
 * the XmlFile and must not be used after it is gone.
 */
#include "Ombrix/ombrix2d/gmXmlFile.h"

#include <cstdlib>
#include <cstring>

#include "core/gmFile.h"
#include "core/gmSetting.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"

namespace vq {

XmlFile::XmlFile(const String& name) : m_pReader(nullptr), m_pVumo(nullptr) {
  m_pReader = Object::OpenFullPath(name);
  if (!m_pReader) return;
  try {
    // Parsing in place writes into the reader's buffer, and node names and values point into it,
    // so the reader must live as long as the document.
    m_doc.parse<0>(m_pReader->Data());
  } catch (const rapidxml::parse_error& e) {
    // A broken file reads as an empty one.
    LOGI("xml parse error in %s : %s", name.c_str(), e.what());
    m_doc.clear();
    return;
  }
  m_pVumo = m_doc.first_node("Vumo");
  if (m_pVumo && m_pVumo->type() != rapidxml::node_element) m_pVumo = nullptr;
}

XmlFile::~XmlFile() {
  // The document is emptied before the buffer it points into is freed.
  m_doc.clear();
  delete m_pReader;
}

XmlNode* FirstElement(const XmlNode* parent) {
  XmlNode* node = parent ? parent->first_node() : nullptr;
  while (node && node->type() != rapidxml::node_element) node = node->next_sibling();
  return node;
}

XmlNode* NextElement(const XmlNode* node) {
  XmlNode* next = node ? node->next_sibling() : nullptr;
  while (next && next->type() != rapidxml::node_element) next = next->next_sibling();
  return next;
}

bool NameBeginsWith(const XmlNode* node, const char* prefix) {
  size_t n = std::strlen(prefix);
  // The length test rejects names shorter than the prefix; the comparison is case-sensitive.
  return node->name_size() >= n && std::strncmp(node->name(), prefix, n) == 0;
}

String AttrText(const XmlNode* node, const char* name) {
  return String(gm::GetXmlAttributeValue(node, name));
}

int AttrInt(const XmlNode* node, const char* name) {
  const char* text = gm::GetXmlAttributeValue(node, name);
  // atoi must not be given null; it reads "12px" as 12.
  return text ? std::atoi(text) : 0;
}

bool AttrBool(const XmlNode* node, const char* name) {
  return gm::StringParas::String2Bool(AttrText(node, name));
}

void AttrPair(const XmlNode* node, const char* name, float* x, float* y) {
  float pair[2] = {0.0f, 0.0f};
  const char* text = gm::GetXmlAttributeValue(node, name);
  // Missing or empty text skips the parser, leaving both zeros.
  if (text && *text) gm::StringParas::StringArray2FloatArray(String(text), pair, 2);
  *x = pair[0];
  *y = pair[1];
}

String AttrPath(const XmlNode* node, const char* name) {
  String path = AttrText(node, name);
  gm::StringParas::WinPath2LixPath(path);
  return path;
}

}  // namespace vq
