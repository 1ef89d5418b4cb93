#pragma once
// Reads an answer body of the game and recommendation servers: pieces separated by "|", each a name
// and a value separated by ":" or a bare name. Values are kept by name (a repeated name keeps its
// last value) and in body order (every value).

#include <map>

#include "core/gmArray.h"
#include "core/gmString.h"

class GNetResponseDataParaser {
 public:
  typedef gm::TStringBase<char> String;

  GNetResponseDataParaser();
  ~GNetResponseDataParaser();

  void setEventID(int id) { m_nEventID = id; }
  int getEventID() const { return m_nEventID; }
  // Keeps the text and reads it; each parser is filled once.
  void setResponseData(const String& text);
  const String& getResponseData() const { return m_strData; }

  // Value number index in body order; empty outside the list.
  String getDataValue(int index) const;
  // Empty for a name the answer does not have.
  String getDataValue(const String& name) const;
  // An empty value gives the default, any other is read as a whole number.
  int getDataInt(int index, int defaultValue) const;
  int getDataInt(const String& name, int defaultValue) const;
  // As getDataInt, handed back as a float: the servers send whole numbers.
  float getDataFloat(int index, int defaultValue) const;
  float getDataFloat(const String& name, int defaultValue) const;
  // The server's "ErrorString"; empty means no error.
  String getHeaderError() const;
  int getHeaderEventID() const;

  int getDataCount() const { return m_arrData.count(); }

 private:
  static int _ToInt(const String& value, int defaultValue);

  int m_nEventID;
  String m_strData;
  std::map<String, String> m_mapData;  // ordered by gmStrCmp, as the strings compare
  gm::TArray<String, true, true, 8> m_arrData;
};
