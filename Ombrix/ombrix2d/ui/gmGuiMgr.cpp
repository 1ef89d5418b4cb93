/*
 * Creates widgets, puts them on a layer and keeps a retained pointer to each until it is deleted.
 * Bars and labels follow the same path, sharing Forget for single removal and DestroyAll for the
 * whole list.
 */
#include "Ombrix/ombrix2d/ui/gmGuiMgr.h"

#include "engine/log/Log.h"

namespace vq {

namespace {

const char* const kSourcePath = "Ombrix/ombrix2d/ui/gmGuiMgr";
const char* const kNullLayer = "#layer == NULL it will run error so return";

// Drops every entry of the widget and takes it off the layer; false when the list does not hold it.
template <typename Widget>
bool Forget(gm::TFastList<Widget*, 20>& list, engine::Node* layer, Widget* widget) {
  // Only addresses are compared until a match is found; the widget itself is not touched before
  // that.
  bool held = false;
  for (auto it = list.begin(); it != list.end();) {
    if (*it == widget) {
      it = list.erase(it);
      held = true;
    } else {
      ++it;
    }
  }
  if (!held) return false;
  widget->destroy();
  if (layer && widget->getParent() == layer) layer->removeChild(widget, true);
  // Released last, since this may be the final reference and the lines above still use the widget.
  widget->release();
  return true;
}

template <typename Widget>
void DestroyAll(gm::TFastList<Widget*, 20>& list) {
  // Gives up the manager's references only; widgets still on a layer stay there.
  for (Widget* widget : list) {
    widget->destroy();
    widget->release();
  }
  list.clear();
}

}  // namespace

CCGuiProcessBar* CCGuiMgr::addProcessBar(engine::Node* layer, const gm::TStringBase<char>& background,
                                         const gm::TStringBase<char>& fill, float, float, float width,
                                         float height) {
  if (!layer) {
    engine::log::AssertFailed(kNullLayer, kSourcePath, "addProcessBar", 37);
    return nullptr;
  }
  // The bar takes the fill first and the background second, the reverse of this method's order.
  CCGuiProcessBar* bar = CCGuiProcessBar::create(fill.c_str(), background.c_str());
  bar->setWidth(width);
  bar->setHeight(height);
  // The new bar is autoreleased, so this reference keeps it alive for the list, apart from the one
  // its layer holds.
  bar->retain();
  m_bars.push_back(bar);
  layer->addChild(bar, kBarZ, kBarTag);
  return bar;
}

void CCGuiMgr::delProcessBar(engine::Node* layer, CCGuiProcessBar* bar) {
  if (bar) Forget(m_bars, layer, bar);
}

CCGuiFlyLabel* CCGuiMgr::addFlyLabel(engine::Node* layer, const gm::TStringBase<char>& text,
                                     const gm::TStringBase<char>& font, const engine::Color3B& color,
                                     int width) {
  if (!layer) {
    engine::log::AssertFailed(kNullLayer, kSourcePath, "addFlyLabel", 70);
    return nullptr;
  }
  CCGuiFlyLabel* label = CCGuiFlyLabel::create(text.c_str(), font.c_str(), color, width);
  label->retain();
  m_labels.push_back(label);
  layer->addChild(label, kLabelZ, kLabelTag);
  return label;
}

void CCGuiMgr::delFlyLabel(engine::Node* layer, CCGuiFlyLabel* label) {
  if (label) Forget(m_labels, layer, label);
}

void CCGuiMgr::destroy() {
  DestroyAll(m_bars);
  DestroyAll(m_labels);
}

}  // namespace vq
