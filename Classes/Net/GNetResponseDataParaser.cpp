/*
 * Turns an answer's text into values that can be looked up by name or by position. One pass over
 * the text fills both stores, and the typed getters all go through the two getDataValue lookups,
 * where something missing becomes an empty string and then the caller's default. The event number
 * set from outside is separate from the "EventId" field that the body itself may carry.
 */
#include "Classes/Net/GNetResponseDataParaser.h"

#include "core/gmStringParas.h"

GNetResponseDataParaser::GNetResponseDataParaser() : m_nEventID(0) {}

GNetResponseDataParaser::~GNetResponseDataParaser() = default;

void GNetResponseDataParaser::setResponseData(const String& text) {
  m_strData = text;
  // The splitter hands out one shared array: the pieces are copied before each is split again.
  gm::StringParas::StringArray pieces = gm::StringParas::ParasLinkDataParam(text, String("|"));
  for (const String& piece : pieces) {
    if (piece == ":") continue;
    const gm::StringParas::StringArray& fields = gm::StringParas::ParasLinkDataParam(piece, String(":"));
    // A piece with three or more fields is dropped and takes no position: "a:1|b:2:3|c:4" leaves
    // "1" at 0 and "4" at 1.
    if (fields.count() == 1) {
      m_mapData[fields[0]] = String();
      m_arrData.push_back(String());
    } else if (fields.count() == 2) {
      String value = fields[1];
      m_mapData[fields[0]] = value;
      m_arrData.push_back(value);
    }
  }
}

GNetResponseDataParaser::String GNetResponseDataParaser::getDataValue(int index) const {
  if (index < 0 || index >= m_arrData.count()) return String();
  return m_arrData[index];
}

GNetResponseDataParaser::String GNetResponseDataParaser::getDataValue(const String& name) const {
  // An absent name and a bare name both give an empty string, so callers cannot tell them apart.
  auto it = m_mapData.find(name);
  return it == m_mapData.end() ? String() : it->second;
}

int GNetResponseDataParaser::_ToInt(const String& value, int defaultValue) {
  return value.empty() ? defaultValue : gm::StringParas::String2Int32(value);
}

int GNetResponseDataParaser::getDataInt(int index, int defaultValue) const {
  return _ToInt(getDataValue(index), defaultValue);
}

int GNetResponseDataParaser::getDataInt(const String& name, int defaultValue) const {
  return _ToInt(getDataValue(name), defaultValue);
}

float GNetResponseDataParaser::getDataFloat(int index, int defaultValue) const {
  // The value passes through int, so a float holds it exactly only up to 16777216 in size.
  return static_cast<float>(getDataInt(index, defaultValue));
}

float GNetResponseDataParaser::getDataFloat(const String& name, int defaultValue) const {
  return static_cast<float>(getDataInt(name, defaultValue));
}

GNetResponseDataParaser::String GNetResponseDataParaser::getHeaderError() const {
  return getDataValue(String("ErrorString"));
}

int GNetResponseDataParaser::getHeaderEventID() const {
  return getDataInt(String("EventId"), 0);
}
