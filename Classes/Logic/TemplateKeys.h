#pragma once
// Key tables of the record files: which body key fills which field, and how its text converts.

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/TemplateFile.h"

namespace tpl {

enum KeyKind { kString, kInt, kIntFromFloat, kFloat, kType, kJob, kCamp, kBufferType, kBufferJob, kFaceDir };

template <class R>
struct Key {
  const char* key;
  KeyKind kind;
  String R::*text;
  int R::*number;
  float R::*real;
};

template <class R>
Key<R> TextKey(const char* key, String R::*field) {
  return {key, kString, field, nullptr, nullptr};
}
template <class R>
Key<R> IntKey(const char* key, int R::*field, KeyKind kind = kInt) {
  return {key, kind, nullptr, field, nullptr};
}
template <class R>
Key<R> FloatKey(const char* key, float R::*field) {
  return {key, kFloat, nullptr, nullptr, field};
}

// Stores value in the field that key names; unknown keys change nothing.
template <class R, int N>
void ApplyEntry(R& record, const Key<R> (&table)[N], const String& key, const String& value) {
  for (const Key<R>& k : table) {
    if (key != k.key) continue;
    switch (k.kind) {
      case kString:
        record.*k.text = value;
        break;
      case kInt:
        record.*k.number = Int(value);
        break;
      case kIntFromFloat:
        record.*k.number = IntFromFloat(value);
        break;
      case kFloat:
        record.*k.real = Float(value);
        break;
      case kType:
        record.*k.number = SPRITE::getType(value);
        break;
      case kJob:
        record.*k.number = SPRITE::getJob(value);
        break;
      case kCamp:
        record.*k.number = SPRITE::getCamp(value);
        break;
      case kBufferType:
        record.*k.number = SPRITE::getSpriteBufferType(value);
        break;
      case kBufferJob:
        record.*k.number = SPRITE::getSpriteBufferJob(value);
        break;
      case kFaceDir:
        // Only the start counts; anything else keeps what the field held.
        if (value.beginsWith("FACE_TO_LEFT")) {
          record.*k.number = -1;
        } else if (value.beginsWith("FACE_TO_RIGHT")) {
          record.*k.number = 1;
        }
        break;
    }
    return;
  }
}

// Reads every record block of the text into the table through the key table.
template <class R, int N>
void ParseRecordText(TTemplateGather<R>& gather, const Key<R> (&table)[N], const char* text, int size) {
  ReadRecords(text, size, [&](const Record& block) {
    R* record = gather.findOrAdd(block.id);
    record->m_iID = block.id;
    record->m_szName = block.name;
    ForEachEntry(block.body,
                 [&](const String& key, const String& value) { ApplyEntry(*record, table, key, value); });
  });
}

}  // namespace tpl
