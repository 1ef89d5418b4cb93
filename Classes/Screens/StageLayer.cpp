#include "Classes/Screens/StageLayer.h"

#include "Classes/Stage/GStageMgr.h"
#include "core/gmGameWorld.h"
#include "core/gmSingleton.h"
#include "engine/nodes/Node.h"

StageLayer* StageLayer::sme = nullptr;
bool StageLayer::ms_bVisiable = false;

StageLayer::StageLayer() {
  sme = this;
}

StageLayer::~StageLayer() {
  if (sme == this) sme = nullptr;
}

void StageLayer::show() {
  ms_bVisiable = true;
  GLayer::show();
}

void StageLayer::hide() {
  ms_bVisiable = false;
  GLayer::hide();
}

void StageLayer::menuStageCallback(engine::Ref* sender) {
  engine::Node* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  StartStage(button->getTag() + m_iPage * kStagesPerPage);
}

bool StageLayer::StartStage(int stage) {
  gm::GameWorld* world = gm::GameWorld::Instance();
  if (!world) return false;
  if (stage > world->GetSetting().GetValueInt(gm::TStringBase<char>("StageProcess"), 1)) return false;
  return TSingleton<GStageMgr>::Instance()->newStage(stage) == 1;
}
