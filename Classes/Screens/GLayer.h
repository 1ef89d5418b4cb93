#pragma once
// The base of every screen layer: an engine layer that also receives game events. A screen's
// visibility carries its active layout group (and that group's touches) along, so a hidden screen
// takes no touches on its widgets.

#include <cstdint>
#include <string>

#include "core/gmGameEvent.h"
#include "core/gmGameEventHandler.h"
#include "core/gmString.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace engine

class GLayer : public engine::Layer, public gm::GameEventHandler {
 public:
  typedef gm::TStringBase<char> String;

  GLayer() = default;
  // The event handler part unregisters the screen's events on its own.
  ~GLayer() override = default;
  GLayer(const GLayer&) = delete;
  GLayer& operator=(const GLayer&) = delete;

  // Creation hook: the engine layer's, then loadUIConf(); false when the engine's fails.
  bool init() override;
  // Counts calls; nothing schedules it for a screen.
  void update(float dt) override;
  // The layer's own visibility, then the active layout group's visibility and touches.
  void setVisible(bool visible) override;

  void addChild(engine::Node* child) override;
  void addChild(engine::Node* child, int zOrder) override;
  void addChild(engine::Node* child, int zOrder, int tag) override;
  void removeChild(engine::Node* child, bool cleanup = true) override;

  // A touch that reaches a screen registered for single touches is claimed; the rest is ignored.
  bool onTouchBegan(engine::Touch*) override { return true; }
  void onTouchMoved(engine::Touch*) override {}
  void onTouchEnded(engine::Touch*) override {}
  void onTouchCancelled(engine::Touch*) override {}

  // Receives every event the screen registered.
  void ProcessEvent(gm::GameEvent& event) override {}
  virtual void OnLostConnection() {}
  // A screen builds its widgets here; the creation hook calls it once and ignores the answer.
  virtual bool loadUIConf() { return true; }
  virtual void present(float) {}
  virtual void pause() {}
  virtual void resume() {}
  virtual void dispose() {}
  // The layer's own visibility setter with true.
  virtual void show();
  // Hides the active layout group when there is one, then the layer.
  virtual void hide();

  // Word wrap of a text into a label widget: prefix + wrapped text + suffix (see WrapText).
  void SetLabelContext(engine::ui::LabelBMFontWidget* label, const String& text, const String& prefix,
                       const String& suffix, int maxPerLine);
  // The same into a plain label, headed by "[name]  " (or two blanks without a name).
  void SetLabelContext(engine::LabelBMFont* label, const String& text, const String& speakerName,
                       const String& suffix, int maxPerLine);
  // The body of both SetLabelContext forms: text + four blanks, with its "\n" escapes as line
  // breaks; outside English a line breaks once it is maxPerLine columns wide (the first line two
  // less), a wide character taking one column and an ASCII character half a column.
  static String WrapText(const String& text, int maxPerLine);

  void menuCallback(engine::Ref* sender) {}

  uint64_t m_llFrameCount = 0;
  engine::Size m_BackGroundSize;                      // texture size of m_pBackGround
  engine::Sprite* m_pBackGround = nullptr;            // a child made by _SetBackGround
  engine::ui::LayoutGroup* m_pLayoutGroup = nullptr;  // a child of the layer; never owned

 protected:
  // Adds the listener to the group's widget of that name; answers the widget, or null.
  template <class T>
  engine::ui::Widget* _AddTouchEventListener(engine::ui::LayoutGroup* group, const std::string& name,
                                             T* target,
                                             void (T::*callback)(engine::ui::Widget*,
                                                                 engine::ui::TouchEventType)) {
    engine::ui::Widget* widget = _GetUIWidget(group, name);
    if (widget) widget->addTouchEventListener(target, callback);
    return widget;
  }
  // The same for the named child of a widget.
  template <class T>
  engine::ui::Widget* _AddTouchEventListenerToChild(engine::ui::Widget* parent, const std::string& name,
                                                    T* target,
                                                    void (T::*callback)(engine::ui::Widget*,
                                                                        engine::ui::TouchEventType)) {
    engine::ui::Widget* widget = parent ? parent->getChildByName(name) : nullptr;
    if (widget) widget->addTouchEventListener(target, callback);
    return widget;
  }
  // The group's widget of that name; null without a group or such a widget.
  static engine::ui::Widget* _GetUIWidget(engine::ui::LayoutGroup* group, const std::string& name);
  // Sets the text of the named label widget; nothing for a widget of another kind.
  static void _ResetUILabelBMFontLanguageValue(engine::ui::LayoutGroup* group, const std::string& name,
                                               const String& text);
  static void _ResetUILabelBMFontLanguageValue(engine::ui::LayoutGroup* group, const std::string& name,
                                               int value);
  static void _ResetUILabelBMFontLanguageValueToChild(engine::ui::Widget* parent, const std::string& name,
                                                      const String& text);
  // Translates the label's text, taken as a string-table key.
  static void _ResetUILabelBMFontLanguage(engine::ui::LabelBMFontWidget* label);
  static void _ResetUILabelBMFontLanguage(engine::ui::LayoutGroup* group, const std::string& name);
  // A background picture with its bottom-left corner on the layer's origin, replacing the last one;
  // nothing changes when the picture does not load.
  void _SetBackGround(const String& path);
  // The label's line width and position; the height is not used.
  static void _SetLabelRect(engine::LabelBMFont* label, float x, float y, float width, float height);
  // The item's position; the size is not used.
  static void _SetMenuItemRect(engine::MenuItem* item, float x, float y, float width, float height);
  // Places a screen's "Panel" (laid out 1080 wide) on the visible area: screens wider than 1.775
  // keep it 100 pixels in from a centred 1280 row, others centre it.
  static void _PlacePanel(engine::ui::Widget* panel);
};
