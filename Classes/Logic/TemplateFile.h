#pragma once
// The grammar every template file shares: lines up to "FILE_END" or the end of the data; a line whose
// first colon-separated field is "START" opens a block of an id line and a name line ("label:value"),
// followed by one body line of "key:value" entries joined by "|", or by integer rows up to "END".

#include <functional>

#include "core/gmStringParas.h"

namespace tpl {

typedef gm::TStringBase<char> String;
typedef gm::StringParas::StringArray Fields;

// Lines of text in memory, handed out as the file reader's line reader does: line ends and blank lines
// are skipped after each line, so data that starts with a line end gives an empty first line; the end
// of the data gives an empty line.
class Lines {
 public:
  Lines(const char* text, int size) : m_text(text), m_size(text ? size : 0) {}
  String next();

 private:
  const char* m_text;
  int m_size;
  int m_pos = 0;
};

// The empty line of the data's end, or the "FILE_END" line that ends a file early.
bool IsDataEnd(const String& line);

// The split at separator, copied out of the shared result so the caller may split again.
Fields Split(const String& text, const char* separator);

// One record block: the id and name lines' values and the line after them.
struct Record {
  int id;
  String name;
  String body;
};

// Calls onRecord for every record block of the data; blocks whose id or name line lacks a value are
// dropped.
void ReadRecords(const char* text, int size, const std::function<void(const Record&)>& onRecord);

// Calls onEntry(key, value) for every entry of a body that is exactly "key:value".
void ForEachEntry(const String& body,
                  const std::function<void(const String& key, const String& value)>& onEntry);

// Row blocks of the level tables: onHeader(id, name) after a good START block, then onRow(fields) for
// every row up to "END".
void ReadRows(const char* text, int size, const std::function<void(int id, const String& name)>& onHeader,
              const std::function<void(const Fields& row)>& onRow);

// Reads the writable copy of the file at path, else the packaged one (neither: a log line, and the
// data reads as empty), and hands its bytes to parse. Always 1, which is what the loaders answer.
int LoadFile(const String& path, const std::function<void(const char* text, int size)>& parse);

// Conversions of the key tables.
inline int Int(const String& v) {
  return gm::StringParas::String2Int32(v);
}
inline float Float(const String& v) {
  return gm::StringParas::String2Float(v);
}
// Toward zero, clamped to the int range; NaN gives 0.
int TruncToInt(float f);
// Toward zero: "-7.9" gives -7.
inline int IntFromFloat(const String& v) {
  return TruncToInt(Float(v));
}

}  // namespace tpl
