#include "Classes/Screens/AboutLayer.h"

#include <algorithm>

#include "core/gmInternational.h"
#include "engine/director/Director.h"
#include "engine/ui/LayoutReader.h"

AboutLayer* AboutLayer::sme = nullptr;
const char* const AboutLayer::kLayout = "data/Export/AboutLayer.json";
const char* const AboutLayer::kTextKey = "AboutContext";

namespace {

// The panel is laid out 1080 wide; above 16:9 it keeps a 100-pixel margin on a 1280 row, and a
// screen narrower than 3:2 takes it as it stands.
const float kNarrowScreen = 1.5f;

}  // namespace

AboutLayer::AboutLayer() {
  sme = this;
}

AboutLayer::~AboutLayer() {
  if (sme == this) sme = nullptr;
}

bool AboutLayer::init() {
  if (!GLayer::init()) return false;
  // Without its layout (the reader has said so) the panel stays an empty layer.
  engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromFile(kLayout);
  if (!root) return true;
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return false;
  group->addWidget(root);
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  m_pLayoutGroup = group;
  m_pTextLabel = dynamic_cast<engine::ui::LabelBMFontWidget*>(group->getWidgetByName("titleLabelBMFont"));
  m_pPanel = dynamic_cast<engine::ui::Container*>(group->getWidgetByName("Panel"));
  _placePanel();
  _AddTouchEventListener(group, "backButton", this, &AboutLayer::menuBackCallback);
  return true;
}

void AboutLayer::_placePanel() {
  if (!m_pPanel) return;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const float longer = std::max(visible.width, visible.height);
  const float shorter = std::min(visible.width, visible.height);
  // Narrower screens than 1.5 keep the panel where the layout put it.
  if (shorter > 0 && longer / shorter >= kNarrowScreen) _PlacePanel(m_pPanel);
}

void AboutLayer::UpdateUI() {
  if (m_pTextLabel) m_pTextLabel->setText(gm::International::Get(String(kTextKey)).c_str());
}

void AboutLayer::show() {
  UpdateUI();
  GLayer::show();
}

void AboutLayer::menuBackCallback(engine::ui::Widget*, engine::ui::TouchEventType) {
  hide();
}
