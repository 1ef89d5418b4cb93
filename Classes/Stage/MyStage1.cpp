/*
 * Runs a scripted tutorial as a chain of lessons timed by the stage's update counter. Taps and the
 * fish held by the nets serve as evidence; the per-frame update takes the first unfinished lesson,
 * shows its tip, tests its condition and stores the update on which it ended. That stored number
 * marks the lesson done and also fixes when the next one opens. The engine centre reads the last
 * of them to hold back yelly lines until the tutorial is over.
 */
#include "Classes/Stage/MyStage1.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/StageCaps.h"
#include "Classes/Stage/StageTips.h"
#include "Classes/World/CLineData.h"

namespace {

const char* const kLessonTips[MyStage1::LESSON_COUNT] = {"stage1TipMoveLeftRight", "stage1TipMoveUpDown",
                                                         "stage1TipTryCatchFish", "stage1TipTryTickFish"};
// Progress once each lesson has ended; the greeting gives 0.1.
const float kGreetingProcess = 0.1f;
const float kLessonProcess[MyStage1::LESSON_COUNT] = {0.1f, 0.3f, 0.5f, 1.0f};
const char* const kGoodTip = "stage1TipGood";

}  // namespace

MyStageSpriteEngineCenter1::MyStageSpriteEngineCenter1(MyStage1* stage)
    : CSpriteEngineCenter(stage), m_pTutorial(stage) {}

bool MyStageSpriteEngineCenter1::isAmountLimitEnable(CLineData* line) {
  if (!line) return false;
  if (line->A_nJob == JOB_FISH_ENEMY_YELLY && !line->bornConditon_IgnoreLimitNum &&
      !m_pTutorial->isTutorialDone()) {
    return false;
  }
  StageCaps caps;
  caps.friendShoot = kFriendShootCap;
  caps.enemyYelly = kYellyCap;
  return caps.allows(line);
}

CSprite* MyStageSpriteEngineCenter1::add_createObject(CLineData* line) {
  CSprite* sprite = CSpriteEngineCenter::add_createObject(line);
  if (sprite && sprite->m_nType == TYPE_OGRE && sprite->m_nJob == JOB_FISH_ENEMY_YELLY)
    m_pTutorial->addYelly(sprite);
  return sprite;
}

MyStage1::MyStage1(int stageId) {
  m_nStageId = stageId;
}

CSpriteEngineCenter* MyStage1::getSpriteEngineCenter() {
  if (!m_pSpriteEngineCenter) m_pSpriteEngineCenter = new MyStageSpriteEngineCenter1(this);
  return m_pSpriteEngineCenter;
}

void MyStage1::on_start() {
  GStage::on_start();
  StageTips::Show("stage1TipHello");
}

bool MyStage1::on_singleclick(GTouchStack::GTouchData touch) {
  CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
  // With taps before update 60 dropped, a stored count is never 0, so 0 can mean that no tap was
  // seen.
  if (!hero || m_llUpdateCount < kFirstLessonUpdate) return false;
  if (touch.m_vMapPos.x < hero->m_vPos.x) m_llTapLeft = m_llUpdateCount;
  if (touch.m_vMapPos.x > hero->m_vPos.x) m_llTapRight = m_llUpdateCount;
  // Up and down taps made during the first lesson are not recorded, so they can't complete the
  // second.
  if (m_llLessonEnd[LESSON_LEFT_RIGHT] > 0) {
    if (touch.m_vMapPos.y > hero->m_vPos.y) m_llTapUp = m_llUpdateCount;
    if (touch.m_vMapPos.y < hero->m_vPos.y) m_llTapDown = m_llUpdateCount;
  }
  return false;
}

long long MyStage1::_opensAt(int lesson) const {
  if (lesson == 0) return kFirstLessonUpdate;
  long long previousEnd = m_llLessonEnd[lesson - 1];
  // A lesson that ended at update 130 lets the next one open at 190.
  return previousEnd > 0 ? previousEnd + kLessonGap : 0;
}

bool MyStage1::_lessonDone(int lesson) const {
  // After an end at 130 the bound is 220, and 221 is the first update that can pass.
  long long minUpdate = lesson == 0 ? kFirstLessonMinUpdate : m_llLessonEnd[lesson - 1] + kLessonMinLength;
  if (m_llUpdateCount <= minUpdate) return false;
  int fish = TSingleton<CSPCEngine>::Instance()->m_nets.getCatchedFishNum();
  switch (lesson) {
    case LESSON_LEFT_RIGHT:
      return m_llTapLeft > 0 && m_llTapRight > 0;
    case LESSON_UP_DOWN:
      return m_llTapUp > 0 && m_llTapDown > 0;
    case LESSON_CATCH:
      return fish >= kFishToCatch;
    default:
      // The catching lesson ended with at least four fish held, so zero means the nets have
      // emptied since.
      return fish == 0;
  }
}

void MyStage1::update(float dt) {
  GStage::update(dt);
  if (m_llUpdateCount == 1) _SetStageProcess(kGreetingProcess);
  for (int lesson = 0; lesson < LESSON_COUNT; ++lesson) {
    if (m_llLessonEnd[lesson] > 0) continue;
    long long opens = _opensAt(lesson);
    if (opens == 0 || m_llUpdateCount < opens) break;
    // Equality shows the tip once, but it needs update() to meet every count.
    if (m_llUpdateCount == opens) StageTips::Show(kLessonTips[lesson]);
    if (_lessonDone(lesson)) {
      m_llLessonEnd[lesson] = m_llUpdateCount;
      _SetStageProcess(kLessonProcess[lesson]);
      StageTips::Show(kGoodTip);
    }
    break;
  }
  // Passing LESSON_COUNT reads the last lesson's end, so the closing tip comes 60 updates after
  // it.
  if (isTutorialDone() && m_llUpdateCount == _opensAt(LESSON_COUNT)) StageTips::Show(StageTips::kFinishTip);
}
