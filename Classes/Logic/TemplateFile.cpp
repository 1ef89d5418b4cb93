/*
 * Reads the line grammar of the template files and hands the pieces to callbacks, without knowing
 * what they mean. LoadFile supplies the bytes; ReadRecords and ReadRows then step through them
 * with a Lines cursor and share ReadHead for the top of a block. ForEachEntry later takes a
 * record's body apart. The splitter returns a reference to a shared result, so whatever must
 * outlive the next split has to be copied.
 */
#include "Classes/Logic/TemplateFile.h"

#include <climits>
#include <cmath>
#include <memory>

#include "Classes/App/FileCenter.h"
#include "core/gmFile.h"
#include "engine/log/Log.h"

namespace tpl {

namespace {

const char* const kStart = "START";
const char* const kEnd = "END";
const char* const kFileEnd = "FILE_END";

bool IsBreak(char c) {
  return c == '\r' || c == '\n';
}

// Tests just the first field, so "START:1" opens a block as "START" does, while "END" and
// "FILE_END" must match the whole line.
bool OpensBlock(const String& line) {
  return gm::StringParas::ParasLinkDataParam(line, ":")[0] == kStart;
}

// The value of a "label:value" line; false when the line has no second field.
bool LabelValue(const String& line, String* value) {
  gm::StringParas::StringArray& fields = gm::StringParas::ParasLinkDataParam(line, ":");
  if (fields.count() < 2) return false;
  *value = fields[1];
  return true;
}

// Reads the id and name lines of a block; false when either lacks its value.
bool ReadHead(Lines& lines, int* id, String* name) {
  // Both lines are consumed before either is checked, so a bad id line does not shift the reading
  // of what follows.
  String idLine = lines.next();
  String nameLine = lines.next();
  String idText;
  if (!LabelValue(idLine, &idText) || !LabelValue(nameLine, name)) return false;
  *id = Int(idText);
  return true;
}

}  // namespace

bool IsDataEnd(const String& line) {
  return line.empty() || line == kFileEnd;
}

String Lines::next() {
  if (m_pos >= m_size) return String();
  int start = m_pos;
  while (m_pos < m_size && !IsBreak(m_text[m_pos])) ++m_pos;
  // With "a\r\n\r\nb" the first call returns "a" and leaves the position at 5, on the "b".
  int length = m_pos - start;
  while (m_pos < m_size && IsBreak(m_text[m_pos])) ++m_pos;
  return String(m_text + start, length);
}

Fields Split(const String& text, const char* separator) {
  return gm::StringParas::ParasLinkDataParam(text, separator);
}

int LoadFile(const String& path, const std::function<void(const char* text, int size)>& parse) {
  std::unique_ptr<gm::FileReader> reader(FileCenter::openFileReader_OnSDorInternal(path));
  if (reader) {
    // The reader is released when this function returns, so parse must not keep the text pointer.
    parse(reader->Data(), reader->Size());
  } else {
    LOGI("TEMPLATE FILE MISSING: %s", path.c_str());
  }
  return 1;
}

void ReadRecords(const char* text, int size, const std::function<void(const Record&)>& onRecord) {
  Lines lines(text, size);
  for (String line = lines.next(); !IsDataEnd(line); line = lines.next()) {
    if (!OpensBlock(line)) continue;
    Record record;
    bool good = ReadHead(lines, &record.id, &record.name);
    record.body = lines.next();
    // record.id has no initial value and is set just when ReadHead succeeds, so a bad block must
    // not be passed on. Its body line has been consumed by then.
    if (good) onRecord(record);
  }
}

void ForEachEntry(const String& body,
                  const std::function<void(const String& key, const String& value)>& onEntry) {
  // This needs the copy that Split makes, because the split inside the loop overwrites the shared
  // result.
  Fields entries = Split(body, "|");
  for (const String& entry : entries) {
    gm::StringParas::StringArray& pair = gm::StringParas::ParasLinkDataParam(entry, ":");
    // An entry such as "a:b:c" has three fields and is skipped, so a value cannot contain a colon.
    if (pair.count() == 2) onEntry(pair[0], pair[1]);
  }
}

void ReadRows(const char* text, int size, const std::function<void(int id, const String& name)>& onHeader,
              const std::function<void(const Fields& row)>& onRow) {
  Lines lines(text, size);
  for (String line = lines.next(); !IsDataEnd(line); line = lines.next()) {
    if (!OpensBlock(line)) continue;
    int id = 0;
    String name;
    if (!ReadHead(lines, &id, &name)) continue;
    onHeader(id, name);
    for (String row = lines.next(); row != kEnd; row = lines.next()) {
      // At the end of the data next() keeps returning empty lines, so without this exit a block
      // lacking "END" would loop forever.
      if (row.empty()) return;
      onRow(Split(row, ":"));
    }
  }
}

int TruncToInt(float f) {
  // Out-of-range floats have no int; clamp rather than hit undefined behaviour.
  if (std::isnan(f)) return 0;
  // This is 2^31 - 128, the largest float below 2^31; the next one up no longer fits an int.
  if (f >= 2147483520.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

}  // namespace tpl
