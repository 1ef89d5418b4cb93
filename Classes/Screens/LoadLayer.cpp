/*
 * Builds the loading screen from its layout and lets SetProcess move the bar. Widgets are found by
 * name and cast to the expected type; one that does not fit stays null, and the code that uses it
 * passes over it.
 */
#include "Classes/Screens/LoadLayer.h"

#include "engine/director/Director.h"
#include "engine/ui/LayoutReader.h"

LoadLayer* LoadLayer::sme = nullptr;
const char* const LoadLayer::kLayout = "data/Export/LoadLayer.json";

LoadLayer::LoadLayer() {
  sme = this;
}

LoadLayer::~LoadLayer() {
  if (sme == this) sme = nullptr;
}

bool LoadLayer::init() {
  if (!GLayer::init()) return false;
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return true;
  // A layout that fails to load leaves the group empty, yet init still succeeds, so loading can go
  // on without a picture.
  if (engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromFile(kLayout)) group->addWidget(root);
  m_pLoadGroup = group;
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  m_pTitleLabel = dynamic_cast<engine::ui::LabelBMFontWidget*>(group->getWidgetByName("titleLabelBMFont"));
  m_pLoadingBar = dynamic_cast<engine::ui::LoadingBar*>(group->getWidgetByName("LoadingBar"));
  m_pPanel = dynamic_cast<engine::ui::Container*>(group->getWidgetByName("Panel"));
  if (m_pPanel) _PlacePanel(m_pPanel);
  return true;
}

void LoadLayer::SetProcess(int percent) {
  if (m_pLoadingBar) m_pLoadingBar->setPercent(percent);
}
