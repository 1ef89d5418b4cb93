/*
 * Collects a request's fields into one form string and notes the first field it had to leave out.
 */
#include "Classes/Net/GNetEvent.h"

GNetEvent::GNetEvent() : m_nEventID(0) {}

GNetEvent::~GNetEvent() = default;

void GNetEvent::setEventID(int id) {
  m_nEventID = id;
  m_strEventID = String::Format("%d", id);
}

bool GNetEvent::IsFormSafe(const String& text) {
  for (int i = 0; i < text.length(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control bytes.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '&' || c == '=' || c == '%' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

void GNetEvent::addParam(const String& name, const String& text) {
  if (!IsFormSafe(name) || !IsFormSafe(text)) {
    if (m_strRefusedField.empty()) m_strRefusedField = IsFormSafe(name) ? name : String("?");
    return;
  }
  // The head takes the number held now, so setEventID must come before the first field.
  if (m_strParams.empty()) m_strParams = String::Format("EventId=%d", m_nEventID);
  m_strParams += "&";
  m_strParams += name;
  m_strParams += "=";
  m_strParams += text;
}

void GNetEvent::addParam(const String& name, float value) {
  addParam(name, String::Format("%f", value));
}

void GNetEvent::addParam(const String& name, int value) {
  addParam(name, String::Format("%d", value));
}

void GNetEvent::clear() {
  m_nEventID = 0;
  m_strParams.clear();
  m_strRefusedField.clear();
}
