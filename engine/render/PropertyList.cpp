/*
 * Reads XML property lists into a tree of typed values and answers lookups on it with defaults
 * instead of errors. parseFile fetches the text, parse has rapidxml build nodes over a private
 * buffer, and Read walks those nodes recursively into PlistValues that hold their own text. The
 * accessors convert between types on demand, and a lookup that misses returns a none value, so
 * lookups can be chained without a test at each step.
 */
#include "engine/render/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <rapidxml/rapidxml.hpp>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

PlistValue PlistValue::makeString(std::string s) {
  PlistValue v;
  v.m_type = Type::kString;
  v.m_string = std::move(s);
  return v;
}

PlistValue PlistValue::makeInteger(long long n) {
  PlistValue v;
  v.m_type = Type::kInteger;
  // A double is exact for integers up to 2^53; past that neighbours merge, and 9007199254740993
  // becomes 9007199254740992.
  v.m_number = double(n);
  return v;
}

PlistValue PlistValue::makeReal(double n) {
  PlistValue v;
  v.m_type = Type::kReal;
  v.m_number = n;
  return v;
}

PlistValue PlistValue::makeBool(bool b) {
  PlistValue v;
  v.m_type = Type::kBool;
  v.m_bool = b;
  return v;
}

PlistValue PlistValue::makeArray(Array a) {
  PlistValue v;
  v.m_type = Type::kArray;
  // Copies of this value share the one array, so copying a large tree does not copy its elements;
  // a dictionary is held the same way.
  v.m_array = std::make_shared<Array>(std::move(a));
  return v;
}

PlistValue PlistValue::makeDict(Dict d) {
  PlistValue v;
  v.m_type = Type::kDict;
  v.m_dict = std::make_shared<Dict>(std::move(d));
  return v;
}

std::string PlistValue::asString() const {
  switch (m_type) {
    case Type::kString:
      return m_string;
    case Type::kInteger:
      // Kept as a double: the largest integers round up past the long long range, and are written
      // as the real they became.
      if (m_number >= -9223372036854775808.0 && m_number < 9223372036854775808.0)
        return std::to_string((long long)m_number);
      // 9223372036854775807 is held as 9223372036854775808.0, fails the test above and comes out
      // as "9.22337e+18".
      [[fallthrough]];
    case Type::kReal: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", m_number);
      return buf;
    }
    case Type::kBool:
      return m_bool ? "true" : "false";
    default:
      return std::string();
  }
}

double PlistValue::asDouble(double fallback) const {
  switch (m_type) {
    case Type::kInteger:
    case Type::kReal:
      return m_number;
    case Type::kBool:
      return m_bool ? 1 : 0;
    case Type::kString: {
      const char* s = m_string.c_str();
      char* end = nullptr;
      const double v = std::strtod(s, &end);
      // strtod leaves end at s when the text does not start with a number: "abc" gives the
      // fallback, "12px" gives 12.
      return end == s ? fallback : v;
    }
    default:
      return fallback;
  }
}

int PlistValue::asInt(int fallback) const {
  // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  return int(asDouble(fallback));
}

bool PlistValue::asBool() const {
  if (m_type == Type::kBool) return m_bool;
  if (m_type == Type::kString)
    return m_string == "true" || m_string == "YES" || std::atof(m_string.c_str()) != 0;
  return asDouble(0) != 0;
}

const PlistValue::Dict& PlistValue::asDict() const {
  // One shared empty dictionary, so a caller can loop over the result without asking for the type
  // first.
  static const Dict kEmpty;
  return m_dict ? *m_dict : kEmpty;
}

const PlistValue::Array& PlistValue::asArray() const {
  static const Array kEmpty;
  return m_array ? *m_array : kEmpty;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
  static const PlistValue kNone;
  if (!m_dict) return kNone;
  auto it = m_dict->find(key);
  return it == m_dict->end() ? kNone : it->second;
}

bool PlistValue::has(const std::string& key) const {
  return m_dict && m_dict->count(key) != 0;
}

namespace {
using XmlNode = rapidxml::xml_node<char>;

std::string Text(const XmlNode* n) {
  return std::string(n->value(), n->value_size());
}

PlistValue Read(const XmlNode* n, int depth) {
  // Deep nesting is never needed by a sheet or a particle file; stop well before the stack does.
  if (depth > 64) return PlistValue();
  const std::string name(n->name(), n->name_size());
  if (name == "string") return PlistValue::makeString(Text(n));
  if (name == "integer") return PlistValue::makeInteger(std::atoll(Text(n).c_str()));
  if (name == "real") return PlistValue::makeReal(std::atof(Text(n).c_str()));
  if (name == "true") return PlistValue::makeBool(true);
  if (name == "false") return PlistValue::makeBool(false);
  if (name == "array") {
    PlistValue::Array a;
    // An element Read does not know is added as a none value, not skipped, so the later ones keep
    // their positions.
    for (const XmlNode* c = n->first_node(); c; c = c->next_sibling()) a.push_back(Read(c, depth + 1));
    return PlistValue::makeArray(std::move(a));
  }
  if (name == "dict") {
    PlistValue::Dict d;
    for (const XmlNode* c = n->first_node(); c; c = c->next_sibling()) {
      if (std::string(c->name(), c->name_size()) != "key") continue;
      // A key is paired with the sibling right after it, and c = v then carries the loop past
      // both. A repeated key keeps its last value, and a key with nothing after it is dropped.
      const XmlNode* v = c->next_sibling();
      if (!v) break;
      d[Text(c)] = Read(v, depth + 1);
      c = v;
    }
    return PlistValue::makeDict(std::move(d));
  }
  return PlistValue();
}
}  // namespace

bool PlistValue::parse(const std::string& text, PlistValue& out) {
  out = PlistValue();
  // rapidxml parses in place: it writes into the text and its nodes point there. It therefore
  // needs a zero-terminated copy it may change, and that copy has to outlive doc.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error& e) {
    log::EngineLog("plist: parse error: %s", e.what());
    return false;
  }
  const XmlNode* root = doc.first_node("plist");
  // Accepts the usual plist wrapper, whose first child is the content, or a bare dict at the top.
  const XmlNode* top = root ? root->first_node() : doc.first_node("dict");
  if (!top) {
    log::EngineLog("plist: no content");
    return false;
  }
  out = Read(top, 0);
  // Well-formed XML can still fail here, when its top element is of a kind Read does not know.
  return !out.isNone();
}

bool PlistValue::parseFile(const std::string& path, PlistValue& out) {
  std::string text;
  if (!FileUtils::getInstance()->getFileData(path, &text)) {
    log::EngineLog("plist: cannot open %s", path.c_str());
    out = PlistValue();
    return false;
  }
  if (!parse(text, out)) {
    log::EngineLog("plist: cannot read %s", path.c_str());
    return false;
  }
  return true;
}

// Picks out numbers and ignores whatever stands between them, so the nesting of braces does not
// matter. With count 4, "{{2,3},{40,50}}" gives 2, 3, 40, 50; "{5,6}" gives 5, 6, 0, 0 and returns
// false. Numbers beyond count are left unread.
bool ParsePlistNumbers(const std::string& text, float* out, int count) {
  int found = 0;
  const char* p = text.c_str();
  while (*p && found < count) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      // A lone sign or dot starts no number; without this step the loop would stay on it for ever.
      if (end == p) {
        ++p;
        continue;
      }
      out[found++] = float(v);
      p = end;
    } else {
      ++p;
    }
  }
  for (int i = found; i < count; ++i) out[i] = 0;
  return found == count;
}

}  // namespace engine
