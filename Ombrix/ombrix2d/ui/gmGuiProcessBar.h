#pragma once
// A progress bar: a background strip, a fill strip above it and a title over both.

#include "core/gmString.h"
#include "engine/render/Sprite.h"

namespace engine {
class LabelTTF;
}

namespace vq {

class CCGuiProcessBar : public engine::Sprite {
 public:
  // Autoreleased; a missing image leaves that strip out.
  static CCGuiProcessBar* create(const char* fill, const char* background);

  void _init();
  void setWidth(float width);
  void setHeight(float height);
  // Percent of the width filled; drawn clamped to 0..100.
  void setValue(int value);
  void setTitle(const gm::TStringBase<char>& title);
  void setTitleVisiable(bool visible);
  void setProcessBarVisiable(bool visible);
  void setTitleOpacity(unsigned char opacity);
  void setProcessBarOpacity(unsigned char opacity);
  void destroy() {}

  engine::Sprite* getBackground() const { return m_pBackground; }
  engine::Sprite* getFill() const { return m_pFill; }
  engine::LabelTTF* getTitleLabel() const { return m_pTitleLabel; }
  int getValue() const { return m_iValue; }

 private:
  CCGuiProcessBar() = default;
  // Lays the strips and the title out for the current size and value.
  void _resetSize();

  engine::Sprite* m_pBackground = nullptr;
  engine::Sprite* m_pFill = nullptr;
  engine::LabelTTF* m_pTitleLabel = nullptr;
  gm::TStringBase<char> m_title;
  int m_iValue = 0;
  float m_fWidth = 50.0f;
  float m_fHeight = 5.0f;
};

}  // namespace vq
