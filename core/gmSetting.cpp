/*
 * Keeps an XML settings document in memory and reads or edits it relative to a current group.
 * LoadSetting parses the file and points m_pCurGroup at the document; BeginGroup and EndGroup move
 * that pointer down and up, and key lookups start from it. The typed getters and setters convert
 * to and from text on top of the shared node helpers. Value and attribute edits set m_bChanged,
 * and SaveChanged, which the destructor also runs, prints the whole tree only when that flag is
 * set. While nothing is loaded m_pCurGroup is null, so getters by key give their defaults and
 * setters by key do nothing.
 */
#include "core/gmSetting.h"

#include <cstdio>
#include <exception>
#include <rapidxml/rapidxml_print.hpp>

#include "core/gmFile.h"
#include "engine/log/Log.h"

namespace gm {

namespace {

const char kGroup[] = "Group";
const char kGroupName[] = "Name";

bool IsGroup(const XmlNode* node) {
  return node->type() == rapidxml::node_element && node->name_size() == sizeof(kGroup) - 1 &&
         gmStrCmp(node->name(), kGroup) == 0;
}

// Names that the printer writes as they are: anything that would break the file on the next load is
// refused, and so is the reserved group name.
bool IsUsableName(const TStringBase<char>& name) {
  if (name.empty() || name == kGroup) return false;
  for (int i = 0; i < name.length(); ++i) {
    // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
    // and the control character test would refuse them.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c == 0x7F) return false;
    switch (c) {
      case '<':
      case '>':
      case '/':
      case '=':
      case '?':
      case '!':
      case '&':
      case '"':
      case '\'':
        return false;
      default:
        break;
    }
  }
  return true;
}

XmlNode* FirstChild(const XmlNode* parent, const TStringBase<char>& name) {
  return parent->first_node(name.c_str(), name.length());
}

// The lone text node of a key element holds its value; any other element is its own value holder.
XmlNode* ValueNode(XmlNode* key) {
  // <A>5</A> parses to an element with one data child, which is returned. A key created at run
  // time has no child, so the element itself carries the value.
  XmlNode* child = key->first_node();
  return (child && !child->next_sibling() && child->type() == rapidxml::node_data) ? child : key;
}

bool SameText(const char* a, const TStringBase<char>& b) {
  return a && gmStrCmp(a, b.c_str()) == 0;
}

// The format must match T. When sscanf converts nothing, value keeps the default: "abc" gives the
// default, while "12px" gives 12.
template <typename T>
T ScanValue(const char* text, const char* format, T defaultValue) {
  T value = defaultValue;
  if (text) std::sscanf(text, format, &value);
  return value;
}

}  // namespace

const char* GetXmlAttributeValue(const XmlNode* node, const char* name) {
  if (!node) return nullptr;
  rapidxml::xml_attribute<char>* attribute = name ? node->first_attribute(name) : node->first_attribute();
  return attribute ? attribute->value() : nullptr;
}

// The result points into the same buffer, so the error position logged by LoadSetting, measured
// from the start of the data, still counts the three mark bytes.
char* SkipUtf8Bom(char* text, int size) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  return (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? text + 3 : text;
}

void FileWriterIterator::Block::Flush() {
  if (count > 0) writer->WriteData(data, count);
  count = 0;
}

Setting::Setting() : m_pCurGroup(nullptr), m_bChanged(false), m_bBroken(false), m_pSource(nullptr) {}

// Delegating first matters: LoadSetting calls _Release, which deletes m_pSource, so that pointer
// must already be null.
Setting::Setting(const String& path) : Setting() {
  LoadSetting(path);
}

Setting::~Setting() {
  SaveChanged();
  _Release();
}

// The document is cleared first so that no node outlives the text it points into. m_pCurGroup is
// not reset here, so LoadSetting nulls it before calling.
void Setting::_Release() {
  m_doc.clear();
  delete m_pSource;
  m_pSource = nullptr;
}

// Unsaved edits of the previous file are dropped, so call SaveChanged first if they matter.
void Setting::LoadSetting(const String& path) {
  m_pCurGroup = nullptr;
  m_bChanged = false;
  m_bBroken = false;
  m_szFileName.clear();
  _Release();

  FileReader* reader = FileReader::OpenFileOnSDorPackage(path);
  if (!reader) return;
  m_szFileName = reader->GetFileName();
  m_pSource = reader;

  // Parsed in place: the document points into the reader's block, which lives as long as the store.
  char* text = SkipUtf8Bom(reader->Data(), reader->Size());
  try {
    // With flags 0 rapidxml writes a NUL after each name and value inside the buffer, which the C
    // string readers here depend on. It also skips comments and the XML declaration, so a later
    // save does not write them back.
    m_doc.parse<0>(text);
  } catch (const rapidxml::parse_error& e) {
    LOGI("setting file broken, left untouched : %s (%s at byte %d)", m_szFileName.c_str(), e.what(),
         static_cast<int>(e.where<char>() - reader->Data()));
    m_bBroken = true;
  } catch (const std::exception& e) {
    LOGI("setting file broken, left untouched : %s (%s)", m_szFileName.c_str(), e.what());
    m_bBroken = true;
  }
  // The release waits until here because the handler above still measures the error position
  // against the reader's data. m_pCurGroup stays null, so edits by key cannot mark the store
  // changed and the broken file is not overwritten.
  if (m_bBroken) {
    _Release();
    return;
  }
  m_pCurGroup = &m_doc;
}

void Setting::BeginGroup(const String& name) {
  if (!m_pCurGroup) return;
  for (XmlNode* child = m_pCurGroup->first_node(kGroup); child; child = child->next_sibling(kGroup)) {
    if (SameText(GetXmlAttributeValue(child, kGroupName), name)) {
      m_pCurGroup = child;
      return;
    }
  }
  // Creating a group does not set m_bChanged, so a group opened just for reading reaches the file
  // only if another edit causes a save. kGroup can be passed uncopied because it is static; the
  // name cannot.
  XmlNode* group = m_doc.allocate_node(rapidxml::node_element, kGroup, nullptr, sizeof(kGroup) - 1);
  group->append_attribute(
      m_doc.allocate_attribute(kGroupName, _Copy(name), sizeof(kGroupName) - 1, name.length()));
  m_pCurGroup->append_node(group);
  m_pCurGroup = group;
}

void Setting::EndGroup() {
  if (m_pCurGroup && m_pCurGroup != &m_doc && m_pCurGroup->parent()) m_pCurGroup = m_pCurGroup->parent();
}

Setting::String Setting::GetGroupName() const {
  if (!m_pCurGroup || m_pCurGroup == &m_doc) return String();
  return String(GetXmlAttributeValue(m_pCurGroup, kGroupName));
}

// rapidxml nodes store pointers, so text given to them has to live in the document's pool. The
// extra byte carries the NUL along. Replaced text stays in the pool until the document is cleared.
char* Setting::_Copy(const String& text) {
  return m_doc.allocate_string(text.c_str(), text.length() + 1);
}

// The first match wins: duplicates made by AppendKey, which does not look for an existing key, are
// reached through ListKeys or the node it returned.
XmlNode* Setting::_FindKey(const String& key) const {
  if (!m_pCurGroup || !IsUsableName(key)) return nullptr;
  return FirstChild(m_pCurGroup, key);
}

XmlNode* Setting::_NewKey(const String& key) {
  XmlNode* node = m_doc.allocate_node(rapidxml::node_element, _Copy(key), nullptr, key.length());
  m_pCurGroup->append_node(node);
  return node;
}

// Values ask for the text child, attributes for the element itself, since only an element carries
// them. A key created here does not mark the store changed; that is left to the setter that
// follows.
XmlNode* Setting::_GetKeyNode(const String& key, bool create, bool preferText) {
  XmlNode* node = _FindKey(key);
  if (!node) return (create && m_pCurGroup && IsUsableName(key)) ? _NewKey(key) : nullptr;
  return preferText ? ValueNode(node) : node;
}

const char* Setting::_GetKeyText(const String& key) const {
  XmlNode* node = const_cast<Setting*>(this)->_GetKeyNode(key, false, true);
  return node ? node->value() : nullptr;
}

void Setting::_SetNodeValue(XmlNode* node, const String& value) {
  // A key element is printed with its children, not its value: the new value replaces them.
  if (node->type() == rapidxml::node_element) node->remove_all_nodes();
  node->value(_Copy(value), value.length());
  m_bChanged = true;
}

bool Setting::Contains(const String& key) const {
  return _FindKey(key) != nullptr;
}

// A key that exists but is empty gives an empty string, not the default; the numeric getters do
// give the default then, as nothing converts.
Setting::String Setting::GetValue(const String& key, const String& defaultValue) const {
  XmlNode* node = const_cast<Setting*>(this)->_GetKeyNode(key, false, true);
  return node ? String(node->value(), static_cast<int>(node->value_size())) : defaultValue;
}

void Setting::SetValue(const String& key, const String& value) {
  if (XmlNode* node = _GetKeyNode(key, true, true)) _SetNodeValue(node, value);
}

int Setting::GetValueInt(const String& key, int defaultValue) const {
  return ScanValue(_GetKeyText(key), "%d", defaultValue);
}

void Setting::SetValueInt(const String& key, int value) {
  SetValue(key, String::Format("%d", value));
}

unsigned int Setting::GetValueUInt(const String& key, unsigned int defaultValue) const {
  return ScanValue(_GetKeyText(key), "%u", defaultValue);
}

void Setting::SetValueUInt(const String& key, unsigned int value) {
  SetValue(key, String::Format("%u", value));
}

float Setting::GetValueFloat(const String& key, float defaultValue) const {
  return ScanValue(_GetKeyText(key), "%f", defaultValue);
}

void Setting::SetValueFloat(const String& key, float value) {
  SetValue(key, String::Format("%f", static_cast<double>(value)));
}

// Any nonzero number reads as true; a word such as "true" does not convert and gives the default.
bool Setting::GetValueBool(const String& key, bool defaultValue) const {
  return ScanValue(_GetKeyText(key), "%d", defaultValue ? 1 : 0) != 0;
}

void Setting::SetValueBool(const String& key, bool value) {
  SetValueInt(key, value ? 1 : 0);
}

XmlNode* Setting::AppendKey(const String& key) {
  if (!m_pCurGroup || !IsUsableName(key)) return nullptr;
  m_bChanged = true;
  return _NewKey(key);
}

XmlNode* Setting::AppendKeyValue(const String& key, const String& value) {
  XmlNode* node = AppendKey(key);
  if (node) _SetNodeValue(node, value);
  return node;
}

Setting::String Setting::GetAttributeStr(const String& key, const String& attribute,
                                         const String& defaultValue) const {
  return GetAttributeStr(sSettingNode{_FindKey(key)}, attribute, defaultValue);
}

int Setting::GetAttributeInt(const String& key, const String& attribute, int defaultValue) const {
  return GetAttributeInt(sSettingNode{_FindKey(key)}, attribute, defaultValue);
}

Setting::String Setting::GetAttributeStr(const sSettingNode& node, const String& attribute,
                                         const String& defaultValue) const {
  const char* text = GetXmlAttributeValue(node.node, attribute.c_str());
  return text ? String(text) : defaultValue;
}

int Setting::GetAttributeInt(const sSettingNode& node, const String& attribute, int defaultValue) const {
  return ScanValue(GetXmlAttributeValue(node.node, attribute.c_str()), "%d", defaultValue);
}

void Setting::SetAttributeStr(const String& key, const String& attribute, const String& value) {
  SetAttributeStr(_GetKeyNode(key, true, false), attribute, value);
}

void Setting::SetAttributeInt(const String& key, const String& attribute, int value) {
  SetAttributeStr(key, attribute, String::Format("%d", value));
}

// A null node is ignored, so the overloads taking a key can pass on the result of _GetKeyNode
// unchecked.
void Setting::SetAttributeStr(XmlNode* node, const String& attribute, const String& value) {
  if (!node || !IsUsableName(attribute)) return;
  char* text = _Copy(value);
  if (rapidxml::xml_attribute<char>* existing =
          node->first_attribute(attribute.c_str(), attribute.length())) {
    existing->value(text, value.length());
  } else {
    node->append_attribute(
        m_doc.allocate_attribute(_Copy(attribute), text, attribute.length(), value.length()));
  }
  m_bChanged = true;
}

void Setting::SetAttributeInt(XmlNode* node, const String& attribute, int value) {
  SetAttributeStr(node, attribute, String::Format("%d", value));
}

void Setting::DeleteNode(XmlNode* node) {
  if (!node || !node->parent()) return;
  // Deleting the current group (or one around it) would leave the store addressing a detached node.
  for (XmlNode* group = m_pCurGroup; group; group = group->parent()) {
    if (group == node) {
      m_pCurGroup = node->parent();
      break;
    }
  }
  node->parent()->remove_node(node);
  m_bChanged = true;
}

TArray<Setting::String, true, true, 8> Setting::ListGroups() const {
  TArray<String, true, true, 8> names;
  if (!m_pCurGroup) return names;
  for (XmlNode* child = m_pCurGroup->first_node(kGroup); child; child = child->next_sibling(kGroup)) {
    names.push_back(String(GetXmlAttributeValue(child, kGroupName)));
  }
  return names;
}

TArray<sSettingNode, true, true, 8> Setting::ListKeys() const {
  TArray<sSettingNode, true, true, 8> keys;
  if (!m_pCurGroup) return keys;
  for (XmlNode* child = m_pCurGroup->first_node(); child; child = child->next_sibling()) {
    if (child->type() == rapidxml::node_element && !IsGroup(child)) keys.push_back(sSettingNode{child});
  }
  return keys;
}

// Values come in the order of ListKeys, so the same index in both lists means the same key.
TArray<Setting::String, true, true, 8> Setting::ListKeysValue() const {
  TArray<String, true, true, 8> values;
  TArray<sSettingNode, true, true, 8> keys = ListKeys();
  for (int i = 0; i < keys.count(); ++i) {
    XmlNode* node = ValueNode(keys[i].node);
    values.push_back(String(node->value(), static_cast<int>(node->value_size())));
  }
  return values;
}

// Having nothing to save counts as success. After a failure m_bChanged stays set, so a later call
// or the destructor tries again.
bool Setting::SaveChanged() {
  if (!m_bChanged) return true;
  if (!IsValid()) return false;
  FileWriter* writer = FileWriter::OpenWriteFile(m_szFileName, true);
  if (!writer) return false;
  FileWriterIterator::Block block(writer);
  rapidxml::print(FileWriterIterator(&block), m_doc);
  // Bytes still waiting in the block reach the writer only through this call, so it must come
  // before Close.
  block.Flush();
  // The temporary file replaces the old one only when every byte, the flush and the close worked.
  bool committed = writer->Close();
  delete writer;
  if (committed) m_bChanged = false;
  return committed;
}

}  // namespace gm
