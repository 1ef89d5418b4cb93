#pragma once
// Layout widgets: nodes with a name, a kind and one touch listener. The kinds are the classes below;
// callers check the kind they expect with dynamic_cast (or getKind) and treat another as absent.

#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class LabelBMFont;
class Texture2D;

namespace ui {

// The phases handed to a touch listener.
enum class TouchEventType { kBegan = 0, kMoved = 1, kEnded = 2, kCanceled = 3 };

enum class WidgetKind { kWidget, kContainer, kButton, kLabelBMFont, kImageView, kCheckBox, kLoadingBar };

class Widget : public Node {
 public:
  using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

  static Widget* create();
  ~Widget() override;

  virtual WidgetKind getKind() const { return WidgetKind::kWidget; }
  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }

  // Set by the layout reader on the root of a loaded tree: the tree's animations go with it.
  void markLayoutRoot() { m_layoutRoot = true; }

  // The first widget of that name below this one (depth first, in child order); null when none.
  Widget* getChildByName(const std::string& name) const;

  // One listener per widget: a new one replaces the old, and turns the widget's touch on. The
  // target is not retained; it must outlive the widget (screens own their widgets).
  template <class T, class A>
  void addTouchEventListener(T* target, void (T::*member)(A*, TouchEventType)) {
    addTouchEventListener(
        [target, member](Widget* sender, TouchEventType type) { (target->*member)(sender, type); });
  }
  void addTouchEventListener(TouchListener listener);
  bool hasTouchEventListener() const { return bool(m_listener); }

  void setTouchEnabled(bool on) { m_touchEnabled = on; }
  bool isTouchEnabled() const { return m_touchEnabled; }
  // A disabled widget takes no touches (a button shows its disabled picture).
  virtual void setEnabled(bool on) { m_enabled = on; }
  bool isEnabled() const { return m_enabled; }

  // True when the point (world space) lies in the widget's content rectangle.
  bool hitTest(const Vec2& worldPoint) const;
  // The group's touch handling, in order: began on the widget, moves, then the release.
  virtual void onPressStateChanged(bool pressed) {}
  void touchBegan(const Vec2& worldPoint);
  void touchMoved(const Vec2& worldPoint);
  void touchEnded(const Vec2& worldPoint);
  void touchCancelled();

 protected:
  Widget();
  // Hands the phase to the listener with this widget as the sender.
  virtual void notify(TouchEventType type);
  // Draws texture over the content rectangle (the whole picture, or the first fraction of its width).
  void drawTexture(Canvas* canvas, const AffineTransform& transform, const Texture2D* texture,
                   float widthFraction = 1, bool fromRight = false) const;
  // A texture through the cache, retained into slot; empty file clears it. False when it did not load.
  static bool loadInto(Texture2D*& slot, const std::string& file);

  std::string m_name;
  TouchListener m_listener;
  bool m_touchEnabled = false;
  bool m_enabled = true;
  bool m_layoutRoot = false;
};

// The container widget ("Panel" and the like): an optional background colour or picture.
class Container : public Widget {
 public:
  static Container* create();
  ~Container() override;
  WidgetKind getKind() const override { return WidgetKind::kContainer; }
  void setBackgroundColor(const Color4B& color);
  bool setBackgroundImage(const std::string& file);
  void draw(Canvas* canvas, const AffineTransform& transform) override;

 private:
  Container() = default;
  Color4B m_background{0, 0, 0, 0};
  Texture2D* m_backgroundImage = nullptr;
};

class Button : public Widget {
 public:
  static Button* create();
  ~Button() override;
  WidgetKind getKind() const override { return WidgetKind::kButton; }
  // The three pictures from files; an empty name leaves that picture out. The content size follows
  // the normal picture unless a size was set.
  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
  bool loadTextureNormal(const std::string& file);
  bool loadTexturePressed(const std::string& file);
  bool loadTextureDisabled(const std::string& file);
  bool isPressed() const { return m_pressed; }
  void setContentSize(const Size& size) override;
  void onPressStateChanged(bool pressed) override { m_pressed = pressed; }
  void draw(Canvas* canvas, const AffineTransform& transform) override;

 private:
  Button();
  Texture2D* m_normal = nullptr;
  Texture2D* m_pressedImage = nullptr;
  Texture2D* m_disabled = nullptr;
  bool m_pressed = false;
  bool m_sizeSet = false;
};

// A bitmap-font label widget.
class LabelBMFontWidget : public Widget {
 public:
  static LabelBMFontWidget* create();
  WidgetKind getKind() const override { return WidgetKind::kLabelBMFont; }
  // Without a font (or with one that does not load) the text is kept and simply not drawn.
  void setFntFile(const std::string& file);
  const std::string& getFntFile() const { return m_fntFile; }
  void setText(const std::string& text);
  const std::string& getStringValue() const { return m_text; }
  LabelBMFont* getLabel() const { return m_label; }

 private:
  LabelBMFontWidget() = default;
  void fitToLabel();
  std::string m_fntFile;
  std::string m_text;
  LabelBMFont* m_label = nullptr;  // a child
};

class ImageView : public Widget {
 public:
  static ImageView* create();
  ~ImageView() override;
  WidgetKind getKind() const override { return WidgetKind::kImageView; }
  bool loadTexture(const std::string& file);
  void setContentSize(const Size& size) override;
  void draw(Canvas* canvas, const AffineTransform& transform) override;

 private:
  ImageView() = default;
  Texture2D* m_texture = nullptr;
  bool m_sizeSet = false;
};

// A check box: its cross shows while selected; a release over it toggles the selection.
class CheckBox : public Widget {
 public:
  static CheckBox* create();
  ~CheckBox() override;
  WidgetKind getKind() const override { return WidgetKind::kCheckBox; }
  void loadTextures(const std::string& background, const std::string& cross);
  void setSelectedState(bool selected) { m_selected = selected; }
  bool getSelectedState() const { return m_selected; }
  void draw(Canvas* canvas, const AffineTransform& transform) override;

 protected:
  void notify(TouchEventType type) override;

 private:
  CheckBox();
  Texture2D* m_background = nullptr;
  Texture2D* m_cross = nullptr;
  bool m_selected = false;
};

class LoadingBar : public Widget {
 public:
  enum class Direction { kLeft, kRight };  // the side the bar grows from
  static LoadingBar* create();
  ~LoadingBar() override;
  WidgetKind getKind() const override { return WidgetKind::kLoadingBar; }
  bool loadTexture(const std::string& file);
  // 0 to 100; other values are clamped.
  void setPercent(int percent);
  int getPercent() const { return m_percent; }
  void setDirection(Direction d) { m_direction = d; }
  Direction getDirection() const { return m_direction; }
  void draw(Canvas* canvas, const AffineTransform& transform) override;

 private:
  LoadingBar() = default;
  Texture2D* m_texture = nullptr;
  int m_percent = 100;
  Direction m_direction = Direction::kLeft;
};

}  // namespace ui
}  // namespace engine
