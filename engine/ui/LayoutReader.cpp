/*
 * Builds a widget tree from JSON by recursive descent, then reads the animations and registers
 * them for the finished root. A Reader serves one document: its helpers check member types, and a
 * failure travels up as false or null while the first reason is kept for the log. One bad member
 * refuses the whole layout, animations included. Widgets and animations are autoreleased as they
 * are made, so giving up halfway needs no cleanup.
 */
#include "engine/ui/LayoutReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/LayoutAnimation.h"

namespace engine {
namespace ui {

namespace {

using Json = nlohmann::json;

// Deeper trees than this are broken files, not screens.
constexpr int kMaxDepth = 32;

class Reader {
 public:
  explicit Reader(const std::string& path) : m_path(path), m_folder(FileUtils::folderOf(path)) {}

  Widget* readWidget(const Json& j, int depth);
  bool readAnimations(const Json& j, std::vector<LayoutAnimation*>* out);
  const std::string& reason() const { return m_reason; }

 private:
  bool fail(const std::string& why) {
    // The first reason is the most exact one. A name that is not a string is reported by text(),
    // and the broader "an animation without a name" from its caller is then ignored.
    if (m_reason.empty()) m_reason = why;
    return false;
  }
  // Optional members: absent keeps *out; present with another type fails.
  bool number(const Json& j, const char* key, float* out);
  bool integer(const Json& j, const char* key, int* out);
  bool boolean(const Json& j, const char* key, bool* out);
  bool text(const Json& j, const char* key, std::string* out);
  bool color(const Json& j, const char* key, int count, int* out);
  // A file member resolved against the layout's folder; empty when absent.
  bool file(const Json& j, const char* key, std::string* out);
  Widget* makeKind(const Json& j);
  bool readCommon(const Json& j, Widget* w);

  std::string m_path;
  std::string m_folder;
  std::string m_reason;
};

bool Reader::number(const Json& j, const char* key, float* out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // A member that is present but null also fails here; leaving it out is the way to get the
  // default.
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    return fail(std::string("\"") + key + "\" is not a number");
  *out = it->get<float>();
  return true;
}

bool Reader::integer(const Json& j, const char* key, int* out) {
  // Goes through number(), so a fraction is accepted and cut off: 49.9 becomes 49. The limit below
  // keeps the conversion to int within range.
  float v = float(*out);
  if (!number(j, key, &v)) return false;
  if (std::fabs(v) > 2e9f) return fail(std::string("\"") + key + "\" is out of range");
  *out = int(v);
  return true;
}

bool Reader::boolean(const Json& j, const char* key, bool* out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return fail(std::string("\"") + key + "\" is not true or false");
  *out = it->get<bool>();
  return true;
}

bool Reader::text(const Json& j, const char* key, std::string* out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return fail(std::string("\"") + key + "\" is not a string");
  *out = it->get<std::string>();
  return true;
}

bool Reader::color(const Json& j, const char* key, int count, int* out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // The count is exact: a colour of three parts is refused where four are expected, and the other
  // way round.
  if (!it->is_array() || int(it->size()) != count)
    return fail(std::string("\"") + key + "\" is not a colour");
  for (int i = 0; i < count; ++i) {
    const Json& c = (*it)[size_t(i)];
    if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 255) {
      return fail(std::string("\"") + key + "\" is not a colour");
    }
    // Fractions are cut off, and the check above keeps the result in 0 to 255, so callers can
    // narrow it to uint8_t without wrapping. Parts before a bad one are already written when this
    // fails.
    out[i] = c.get<int>();
  }
  return true;
}

// Unlike the other helpers it overwrites *out when the member is absent. A name starting with a
// slash is kept as it is; others are appended to m_folder with no separator, so the folder has to
// end in one.
bool Reader::file(const Json& j, const char* key, std::string* out) {
  std::string name;
  if (!text(j, key, &name)) return false;
  *out = name.empty() || name[0] == '/' ? name : m_folder + name;
  return true;
}

// Creates the widget and reads the members particular to its kind. Pictures that cannot be loaded
// do not fail the layout, since the results of the load calls are not looked at here.
Widget* Reader::makeKind(const Json& j) {
  std::string kind;
  if (!text(j, "kind", &kind)) return nullptr;
  std::string a, b, c;
  if (kind == "widget") return Widget::create();
  if (kind == "container") {
    Container* w = Container::create();
    int bg[4] = {0, 0, 0, 0};
    // Returning null here drops the container just made; the autorelease pool frees it.
    if (!color(j, "backgroundColor", 4, bg) || !file(j, "backgroundImage", &a)) return nullptr;
    w->setBackgroundColor(Color4B(uint8_t(bg[0]), uint8_t(bg[1]), uint8_t(bg[2]), uint8_t(bg[3])));
    if (!a.empty()) w->setBackgroundImage(a);
    return w;
  }
  if (kind == "button") {
    if (!file(j, "normal", &a) || !file(j, "pressed", &b) || !file(j, "disabled", &c)) return nullptr;
    Button* w = Button::create();
    w->loadTextures(a, b, c);
    return w;
  }
  if (kind == "label") {
    if (!file(j, "font", &a) || !text(j, "text", &b)) return nullptr;
    LabelBMFontWidget* w = LabelBMFontWidget::create();
    // The text goes first because setFntFile builds the label from the text already stored.
    // Without a font no label is built, but the text is kept.
    w->setText(b);
    w->setFntFile(a);
    return w;
  }
  if (kind == "image") {
    if (!file(j, "image", &a)) return nullptr;
    ImageView* w = ImageView::create();
    if (!a.empty()) w->loadTexture(a);
    return w;
  }
  if (kind == "checkbox") {
    bool selected = false;
    if (!file(j, "background", &a) || !file(j, "cross", &b) || !boolean(j, "selected", &selected))
      return nullptr;
    CheckBox* w = CheckBox::create();
    w->loadTextures(a, b);
    w->setSelectedState(selected);
    return w;
  }
  if (kind == "loadingbar") {
    int percent = 100;
    if (!file(j, "image", &a) || !integer(j, "percent", &percent) || !text(j, "direction", &b))
      return nullptr;
    // An absent direction leaves b empty and means left; another word is refused. fail() returns
    // false, so the comma expression turns that into the null this method needs.
    if (!b.empty() && b != "left" && b != "right")
      return fail("\"direction\" is neither left nor right"), nullptr;
    LoadingBar* w = LoadingBar::create();
    if (!a.empty()) w->loadTexture(a);
    // Values outside 0 to 100 are clamped by the bar, not refused.
    w->setPercent(percent);
    w->setDirection(b == "right" ? LoadingBar::Direction::kRight : LoadingBar::Direction::kLeft);
    return w;
  }
  // An absent kind leaves the string empty, which gives its own message.
  fail(kind.empty() ? "a widget without \"kind\"" : "unknown kind \"" + kind + "\"");
  return nullptr;
}

// Runs after makeKind, so a size given in the file replaces the one taken from a picture or font.
// All members are read before the first setter, so a failure leaves the widget unchanged.
bool Reader::readCommon(const Json& j, Widget* w) {
  std::string name;
  // The anchor default comes from the widget because it differs by kind: the middle for most, the
  // lower left corner for a container.
  float x = 0, y = 0, ax = w->getAnchorPoint().x, ay = w->getAnchorPoint().y, sx = 1, sy = 1, rot = 0;
  // A negative size stands for "not given", and so does a negative number in the file.
  float width = -1, height = -1;
  int opacity = 255, tag = Node::kInvalidTag, z = 0, rgb[3] = {255, 255, 255};
  // Buttons and check boxes start with touch on, so the widget's own setting is the default.
  bool visible = true, touch = w->isTouchEnabled(), enabled = true;
  if (!text(j, "name", &name) || !number(j, "x", &x) || !number(j, "y", &y) || !number(j, "width", &width) ||
      !number(j, "height", &height) || !number(j, "anchorX", &ax) || !number(j, "anchorY", &ay) ||
      !number(j, "scaleX", &sx) || !number(j, "scaleY", &sy) || !number(j, "rotation", &rot) ||
      !boolean(j, "visible", &visible) || !integer(j, "opacity", &opacity) || !integer(j, "tag", &tag) ||
      !integer(j, "z", &z) || !boolean(j, "touchEnabled", &touch) || !boolean(j, "enabled", &enabled) ||
      !color(j, "color", 3, rgb)) {
    return false;
  }
  w->setName(name);
  w->setPosition(x, y);
  w->setAnchorPoint(Vec2(ax, ay));
  // One side may be given alone: a picture of 80 by 40 with "width" 100 becomes 100 by 40. With
  // neither, the size is left untouched.
  if (width >= 0 || height >= 0) {
    const Size now = w->getContentSize();
    w->setContentSize(Size(width >= 0 ? width : now.width, height >= 0 ? height : now.height));
  }
  w->setScaleX(sx);
  w->setScaleY(sy);
  w->setRotation(rot);
  w->setVisible(visible);
  // Clamped before narrowing, since 300 would otherwise wrap to 44.
  w->setOpacity(uint8_t(std::clamp(opacity, 0, 255)));
  w->setTag(tag);
  w->setZOrder(z);
  w->setTouchEnabled(touch);
  w->setEnabled(enabled);
  w->setColor(Color3B(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])));
  return true;
}

Widget* Reader::readWidget(const Json& j, int depth) {
  // The root has depth 0, so 33 levels pass and a widget at depth 33 fails.
  if (depth > kMaxDepth) return fail("widgets nested too deep"), nullptr;
  if (!j.is_object()) return fail("a widget is not an object"), nullptr;
  Widget* w = makeKind(j);
  if (!w || !readCommon(j, w)) return nullptr;
  auto children = j.find("children");
  if (children == j.end()) return w;
  if (!children->is_array()) return fail("\"children\" is not an array"), nullptr;
  for (const Json& c : *children) {
    Widget* child = readWidget(c, depth + 1);
    if (!child) return nullptr;
    // The z order was stored on the child by readCommon and is passed on to the parent here.
    w->addChild(child, child->getZOrder());
  }
  return w;
}

// Animations are optional: without the member the list stays empty and the layout is still good.
// The order of keys in the file is free, as the LayoutAnimation constructor sorts them.
bool Reader::readAnimations(const Json& j, std::vector<LayoutAnimation*>* out) {
  auto list = j.find("animations");
  if (list == j.end()) return true;
  if (!list->is_array()) return fail("\"animations\" is not an array");
  for (const Json& a : *list) {
    std::string name;
    if (!a.is_object() || !text(a, "name", &name) || name.empty()) return fail("an animation without a name");
    auto tracks = a.find("tracks");
    if (tracks == a.end() || !tracks->is_array()) return fail("animation " + name + " has no tracks");
    std::vector<AnimationTrack> parsed;
    for (const Json& t : *tracks) {
      AnimationTrack track;
      if (!t.is_object() || !text(t, "widget", &track.widget)) return fail("a track without a widget");
      auto keys = t.find("keys");
      if (keys == t.end() || !keys->is_array()) return fail("a track without keys");
      for (const Json& k : *keys) {
        // The time is checked for separately because number() accepts an absent member.
        if (!k.is_object() || !k.contains("time")) return fail("a key without a time");
        AnimationKey key;
        // The table points into this key, so it is built anew for each one, and the key is copied
        // to the track after it has been filled.
        struct {
          const char* name;
          int field;
          float* value;
        } fields[] = {{"x", AnimationKey::kX, &key.x},
                      {"y", AnimationKey::kY, &key.y},
                      {"scaleX", AnimationKey::kScaleX, &key.scaleX},
                      {"scaleY", AnimationKey::kScaleY, &key.scaleY},
                      {"rotation", AnimationKey::kRotation, &key.rotation},
                      {"opacity", AnimationKey::kOpacity, &key.opacity}};
        if (!number(k, "time", &key.time) || key.time < 0) return fail("a key with a bad time");
        for (auto& f : fields) {
          if (!number(k, f.name, f.value)) return false;
          // The bit records that the member was present, since its value may equal the default. A
          // key with x and opacity gets 1 | 32 = 33, and ValueAt passes over it for the other
          // properties.
          if (k.contains(f.name)) key.fields |= f.field;
        }
        if (!boolean(k, "visible", &key.visible)) return false;
        if (k.contains("visible")) key.fields |= AnimationKey::kVisible;
        track.keys.push_back(key);
      }
      parsed.push_back(std::move(track));
    }
    LayoutAnimation* animation = new LayoutAnimation(name, std::move(parsed));
    // The output list holds plain pointers; the registry takes its own reference in add.
    animation->autorelease();
    out->push_back(animation);
  }
  return true;
}

}  // namespace

std::string LayoutReader::bareName(const std::string& path) {
  // A path without a slash is returned whole, and one that ends in a slash gives an empty name.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Widget* LayoutReader::widgetFromFile(const std::string& path) {
  std::string text;
  if (!FileUtils::getInstance()->getFileData(path, &text)) {
    engine::log::EngineLog("Layout %s not loaded: cannot read the file", path.c_str());
    return nullptr;
  }
  return widgetFromText(text, path);
}

Widget* LayoutReader::widgetFromText(const std::string& text, const std::string& path) {
  Reader reader(path);
  Widget* root = nullptr;
  std::vector<LayoutAnimation*> animations;
  std::string why;
  try {
    // Bad syntax comes back as a discarded value here; the catch below is for errors thrown while
    // the parsed values are read.
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      why = "not JSON";
    } else if (!doc.is_object() || !doc.contains("root")) {
      why = "no \"root\" widget";
    } else {
      root = reader.readWidget(doc["root"], 0);
      // Bad animations refuse the tree as well, though it was read without trouble.
      if (root && !reader.readAnimations(doc, &animations)) root = nullptr;
      why = reader.reason();
    }
  } catch (const Json::exception& e) {
    root = nullptr;
    why = e.what();
  }
  if (!root) {
    engine::log::EngineLog("Layout %s not loaded: %s", path.c_str(), why.c_str());
    return nullptr;
  }
  // Marked so that its destructor calls forgetRoot; the registry does not retain the root and
  // would otherwise keep a dangling pointer.
  root->markLayoutRoot();
  LayoutAnimations::getInstance()->add(bareName(path), root, animations);
  return root;
}

}  // namespace ui
}  // namespace engine
