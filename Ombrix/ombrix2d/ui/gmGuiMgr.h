#pragma once
// Creates progress bars and floating labels on layers and takes them off again.

#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "core/gmFastList.h"

namespace vq {

class CCGuiMgr {
 public:
  static const int kBarZ = 5;
  static const int kBarTag = 4;
  static const int kLabelZ = 100;
  static const int kLabelTag = 100;

  // At exit the widgets are only forgotten.
  ~CCGuiMgr() {
    m_bars.clear();
    m_labels.clear();
  }

  // The two floats after the images are not read. Null for a null layer.
  CCGuiProcessBar* addProcessBar(engine::Node* layer, const gm::TStringBase<char>& background,
                                 const gm::TStringBase<char>& fill, float, float, float width, float height);
  // Nothing for a bar this manager no longer holds.
  void delProcessBar(engine::Node* layer, CCGuiProcessBar* bar);
  CCGuiFlyLabel* addFlyLabel(engine::Node* layer, const gm::TStringBase<char>& text,
                             const gm::TStringBase<char>& font, const engine::Color3B& color, int width);
  void delFlyLabel(engine::Node* layer, CCGuiFlyLabel* label);
  void init() {}
  void update(float) {}
  void destroy();

  // Each widget listed is retained, so a pointer stays safe to hand back until its del.
  gm::TFastList<CCGuiProcessBar*, 20> m_bars;
  gm::TFastList<CCGuiFlyLabel*, 20> m_labels;
};

}  // namespace vq
