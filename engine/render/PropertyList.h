#pragma once
// Property lists (the XML form): dictionaries, arrays, strings, numbers and booleans. Sprite
// sheets and particle files are written in it.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
 public:
  enum class Type { kNone, kString, kInteger, kReal, kBool, kArray, kDict };
  using Dict = std::map<std::string, PlistValue>;
  using Array = std::vector<PlistValue>;

  PlistValue() = default;
  static PlistValue makeString(std::string s);
  static PlistValue makeInteger(long long v);
  static PlistValue makeReal(double v);
  static PlistValue makeBool(bool v);
  static PlistValue makeArray(Array a);
  static PlistValue makeDict(Dict d);

  Type type() const { return m_type; }
  bool isNone() const { return m_type == Type::kNone; }
  bool isDict() const { return m_type == Type::kDict; }
  bool isArray() const { return m_type == Type::kArray; }

  // Text of a string, or a number / boolean written out.
  std::string asString() const;
  // Numbers, numeric strings and booleans; the fallback for anything else.
  double asDouble(double fallback = 0) const;
  int asInt(int fallback = 0) const;
  // <true/>, non-zero numbers, and the strings "true" / "1"... anything else is false.
  bool asBool() const;
  const Dict& asDict() const;
  const Array& asArray() const;

  // The member of a dictionary; a none value when missing or this is not a dictionary.
  const PlistValue& operator[](const std::string& key) const;
  bool has(const std::string& key) const;

  // Reads a property-list document; false (and one log line) when it is missing or malformed.
  static bool parse(const std::string& text, PlistValue& out);
  // Resolves the file through the file utilities first.
  static bool parseFile(const std::string& path, PlistValue& out);

 private:
  Type m_type = Type::kNone;
  std::string m_string;
  double m_number = 0;
  bool m_bool = false;
  std::shared_ptr<Array> m_array;
  std::shared_ptr<Dict> m_dict;
};

// Parses "{x,y}" and "{{x,y},{w,h}}" as sheets write points, sizes and rectangles. Missing numbers are 0.
bool ParsePlistNumbers(const std::string& text, float* out, int count);

}  // namespace engine
