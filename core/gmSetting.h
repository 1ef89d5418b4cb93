#pragma once
// Small named values kept in an XML file: the top level of the file is the outermost group, an element
// named "Group" with a "Name" attribute is a nested group, every other element is a key whose text is
// its value. The whole file is written back when something changed.

#include <rapidxml/rapidxml.hpp>

#include "core/gmArray.h"
#include "core/gmString.h"

namespace gm {

class FileReader;
class FileWriter;

typedef rapidxml::xml_node<char> XmlNode;

// The text of an attribute of node: empty text for an attribute without a value, null when the node is
// null or has no such attribute. A null name gives the first attribute's value.
const char* GetXmlAttributeValue(const XmlNode* node, const char* name);

// The text to parse in place: past a UTF-8 byte-order mark when the data starts with one.
char* SkipUtf8Bom(char* text, int size);

// Handle of one key element, as ListKeys hands them out.
struct sSettingNode {
  XmlNode* node;
};

// Output iterator for rapidxml's printer: every character but NUL goes to the writer, which
// remembers a failed write until it is closed. The characters are handed on in blocks, since one
// write call per character made a save several times slower; every copy of the iterator shares one
// block.
class FileWriterIterator {
 public:
  struct Block {
    explicit Block(FileWriter* writer) : writer(writer), count(0) {}
    // Hands on what is collected; call before closing the writer.
    void Flush();
    FileWriter* writer;
    int count;
    char data[4096];
  };

  explicit FileWriterIterator(Block* block) : m_pBlock(block) {}
  FileWriterIterator& operator=(char c) {
    // The reader decodes "&#0;" into a NUL, which would end the saved file for the next load.
    if (c == '\0') return *this;
    if (m_pBlock->count == static_cast<int>(sizeof(m_pBlock->data))) m_pBlock->Flush();
    m_pBlock->data[m_pBlock->count++] = c;
    return *this;
  }
  FileWriterIterator& operator*() { return *this; }
  FileWriterIterator& operator++() { return *this; }
  FileWriterIterator operator++(int) { return *this; }

 private:
  Block* m_pBlock;
};

class Setting {
 public:
  typedef TStringBase<char> String;

  // An empty, inert store: no file, no current group.
  Setting();
  explicit Setting(const String& path);
  // Saves pending changes first.
  ~Setting();
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

  // Reads the writable copy of path, else the packaged one. A file that is not well-formed leaves the
  // store inert and marked broken, and it is never written over.
  void LoadSetting(const String& path);
  // True when a file was found and parsed.
  bool IsValid() const { return m_pCurGroup != nullptr; }
  // True when the last load found the file but could not parse it.
  bool IsBroken() const { return m_bBroken; }
  bool IsChanged() const { return m_bChanged; }
  // Where the file was read from, and where it is saved.
  const String& GetFileName() const { return m_szFileName; }

  // Makes the named child group current, creating it (unsaved until some other change) when missing.
  void BeginGroup(const String& name);
  // Back to the parent group; the top level stays where it is.
  void EndGroup();
  // Empty at the top level.
  String GetGroupName() const;

  bool Contains(const String& key) const;
  // An empty value gives empty text, not the default.
  String GetValue(const String& key, const String& defaultValue) const;
  void SetValue(const String& key, const String& value);
  // The typed getters give the default for a missing key or text that does not start with a number.
  int GetValueInt(const String& key, int defaultValue) const;
  void SetValueInt(const String& key, int value);
  unsigned int GetValueUInt(const String& key, unsigned int defaultValue) const;
  void SetValueUInt(const String& key, unsigned int value);
  float GetValueFloat(const String& key, float defaultValue) const;
  void SetValueFloat(const String& key, float value);
  bool GetValueBool(const String& key, bool defaultValue) const;
  void SetValueBool(const String& key, bool value);

  // New key elements at the end of the current group, even when one of that name exists.
  XmlNode* AppendKey(const String& key);
  XmlNode* AppendKeyValue(const String& key, const String& value);

  String GetAttributeStr(const String& key, const String& attribute, const String& defaultValue) const;
  int GetAttributeInt(const String& key, const String& attribute, int defaultValue) const;
  String GetAttributeStr(const sSettingNode& node, const String& attribute, const String& defaultValue) const;
  int GetAttributeInt(const sSettingNode& node, const String& attribute, int defaultValue) const;
  void SetAttributeStr(const String& key, const String& attribute, const String& value);
  void SetAttributeInt(const String& key, const String& attribute, int value);
  void SetAttributeStr(XmlNode* node, const String& attribute, const String& value);
  void SetAttributeInt(XmlNode* node, const String& attribute, int value);

  // Unlinks the node from its parent.
  void DeleteNode(XmlNode* node);

  // Names of the groups directly inside the current group, in file order.
  TArray<String, true, true, 8> ListGroups() const;
  // Every child of the current group that is not a group, in file order.
  TArray<sSettingNode, true, true, 8> ListKeys() const;
  TArray<String, true, true, 8> ListKeysValue() const;

  // Writes the whole file when something changed; true when nothing is left unsaved. The file is
  // replaced only when every byte reached the disk, otherwise the store stays changed.
  bool SaveChanged();

 private:
  // The key element (or its lone text node when preferText is set) in the current group.
  XmlNode* _GetKeyNode(const String& key, bool create, bool preferText);
  XmlNode* _FindKey(const String& key) const;
  const char* _GetKeyText(const String& key) const;
  // A copy of text in the document's arena, so the document never points at a caller's string.
  char* _Copy(const String& text);
  void _SetNodeValue(XmlNode* node, const String& value);
  XmlNode* _NewKey(const String& key);
  void _Release();

  rapidxml::xml_document<char> m_doc;
  XmlNode* m_pCurGroup;
  bool m_bChanged;
  bool m_bBroken;
  String m_szFileName;
  FileReader* m_pSource;
};

}  // namespace gm
