/*
 * Collects a star by killing it: on_ai finds the hero in range and calls on_die, which hands out
 * the gift of the star's job and then starts the base fade-out. logic_frame stands in front of all
 * this and skips the base frame while the hero is far off, so fades and the search stop too. The
 * coin count is kept in the game world's settings, not in the star.
 */
#include "Classes/Sprite/CMonsterSceneScoreStar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "core/gmAudio.h"
#include "core/gmGameWorld.h"
#include "engine/director/Director.h"

const char* const CMonsterSceneScoreStar::kCoinSound = "data/res/sound/sample/pomblejump/coin.wav";
const char* const CMonsterSceneScoreStar::kProtectionSound = "data/res/sound/sample/ScoreStar.mp3";

namespace {

const char* const kStepsCounter = "StageStepsCurStage";
const char* const kProtectionEffect = "shengji.sp2";
// Beyond half the larger side of the view, plus this, a star is frozen.
const float kFreezeMargin = 100.0f;
const float kStarScale = 0.8f;

// The sum is taken in long long and capped, so adding 1 to a counter at INT_MAX leaves it there
// instead of overflowing. A counter not yet set counts from 0.
void AddToSteps(int amount) {
  gm::GameWorld* world = gm::GameWorld::Instance();
  if (!world) return;
  gm::Setting& setting = world->GetSetting();
  const long long sum = static_cast<long long>(setting.GetValueInt(kStepsCounter, 0)) + amount;
  setting.SetValueInt(kStepsCounter, sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
}

}  // namespace

CMonsterSceneScoreStar::CMonsterSceneScoreStar(long long id, int kind, int subkind, int extra,
                                               CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 30, 20, 30);
}

CMonsterSceneScoreStar::~CMonsterSceneScoreStar() {}

int CMonsterSceneScoreStar::logic_frame() {
  CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
  if (!hero) return 0;
  const float dx = m_vPos.x - hero->m_vPos.x, dy = m_vPos.y - hero->m_vPos.y, dz = m_vPos.z - hero->m_vPos.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // A view of 800 by 480 gives 0.5 * 800 + 100 = 500, so a star 501 away is frozen and one at
  // exactly 500 still runs.
  const float limit = 0.5f * std::max(visible.width, visible.height) + kFreezeMargin;
  if (d > limit) {
    // Far away: hidden, and no countdown runs.
    if (m_pModel && m_pModel->isVisible()) {
      m_pModel->setVisible(false);
      m_pModel->hide();
    }
    return 0;
  }
  if (m_pModel && !m_pModel->isVisible()) {
    m_pModel->setVisible(true);
    m_pModel->show();
  }
  return CMonsterSceneSpriteBasic::logic_frame();
}

int CMonsterSceneScoreStar::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  return 1;
}

int CMonsterSceneScoreStar::on_ai_check_attack() {
  // Passing true limits the search to the hero, so a caught fish in range collects nothing.
  if (!_searchAttackTarget(true)) return 0;
  return on_die();
}

int CMonsterSceneScoreStar::on_born(int, int, float x, float y) {
  CMonsterSceneSpriteBasic::on_born(0, 0, x, y);
  if (m_pModel) {
    m_pModel->play_action("action", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("looks");
  }
  // Comes after the base birth, which has already applied the template's own scale; this one
  // replaces it.
  if (getTemplate()) setScale(kStarScale, kStarScale);
  _checkSpritePositionToGridCenter();
  return 1;
}

int CMonsterSceneScoreStar::on_die() {
  // A script kill of a star that is already fading is no second coin or protection.
  if (m_nStatus == STATUS_DIE || isDieFraming()) return 0;
  // A star with neither job gives no sound or gift and goes straight to the base death.
  if (m_nJob == JOB_SCENE_SCORESTAR) {
    gm::Audio::Instance()->PlayAudioSound(kCoinSound, false);
    AddToSteps(1);
  } else if (m_nJob == JOB_SCENE_TOUCHDIE_ADD_DEFEND) {
    if (CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc)
      hero->addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
    gm::Audio::Instance()->PlayAudioSound(kProtectionSound, false);
    if (GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage)
      stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kProtectionEffect,
                                              vq::Vector3(m_vPos.x, m_vPos.y, 0.0f), 1.0f, true, 0);
  }
  return CMonsterSceneSpriteBasic::on_die();
}
