#pragma once
// One bitmap-font text, the floating number over an actor.

#include "core/gmString.h"
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"

namespace engine {
class LabelBMFont;
}

namespace vq {

class CCGuiFlyLabel : public engine::Sprite {
 public:
  // Autoreleased; without the font the holder has no label.
  static CCGuiFlyLabel* create(const char* text, const char* font, const engine::Color3B& color, int width);

  void _init();
  void setWidth(float width);
  void setHeight(float height);
  void setTitle(const gm::TStringBase<char>& title);
  void setTitleVisiable(bool visible);
  void destroy() {}

  engine::LabelBMFont* getLabel() const { return m_pLabel; }

 private:
  CCGuiFlyLabel() = default;
  void _resetSize();

  engine::LabelBMFont* m_pLabel = nullptr;
  gm::TStringBase<char> m_title;
  float m_fWidth = 50.0f;
  float m_fHeight = 5.0f;
};

}  // namespace vq
