#pragma once
// One request of the game-event client: its event number, its form body and the address it goes to.
// The body is "EventId=N" followed by "&name=value" per field, sent as it stands with no escaping,
// which the server relies on; so a field that would change the form's meaning is never put in it.

#include "core/gmString.h"

class GNetEvent {
 public:
  typedef gm::TStringBase<char> String;

  GNetEvent();
  ~GNetEvent();

  void setEventID(int id);
  void setUrl(const String& url) { m_strUrl = url; }
  // Kept for the senders' usual order of calls; the head goes in with the first field.
  void setHeadParam() {}
  // The first field also writes the "EventId" head. A name or value holding "&", "=", "%" or a
  // control byte is left out and marks the event refused.
  void addParam(const String& name, const String& text);
  void addParam(const String& name, float value);
  void addParam(const String& name, int value);
  void clear();

  int getEventID() const { return m_nEventID; }
  const String& getParams() const { return m_strParams; }
  const String& getEventIDString() const { return m_strEventID; }
  const String& getUrl() const { return m_strUrl; }
  // The name of the first field that was refused; empty when every field went in.
  const String& getRefusedField() const { return m_strRefusedField; }

  // True when the text can stand in the form as it is.
  static bool IsFormSafe(const String& text);

 private:
  int m_nEventID;
  String m_strParams;
  String m_strEventID;
  String m_strUrl;
  String m_strRefusedField;
};
