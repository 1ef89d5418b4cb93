/*
 * Switches a monster's status and starts the countdown that belongs to it; nothing here advances
 * the countdowns, and the fades just read their fraction. Death runs through BeginDeath, FadeOut
 * and EndDeath in that order. From BeginDeath on, the Dying test turns away the other status
 * changes, so a fading monster can't stand up or attack again.
 */
#include "Classes/Sprite/MonsterStates.h"

#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "core/gmAudio.h"

namespace MonsterStates {

namespace {

const char* const kProtectionSound = "data/res/sound/sample/ScoreStar.mp3";
const char* const kProtectionEffect = "shengji.sp2";

}  // namespace

int Begin(CSprite& monster, int status, vq::DFrame& countdown) {
  // A running countdown refuses a second start, so a move or attack isn't begun afresh halfway
  // through.
  if (Dying(monster) || countdown.running()) return 0;
  monster.set_status(status);
  countdown.start();
  return 1;
}

int Hurt(CSprite& monster) {
  if (Dying(monster) || monster.m_nStatus == STATUS_HURT) return 0;
  monster.set_status(STATUS_HURT);
  monster.m_frameHurt.start();
  return 1;
}

int Stand(CSprite& monster) {
  if (Dying(monster)) return 0;
  monster.set_status(STATUS_STAND);
  return 1;
}

int FadeIn(CSprite& monster) {
  if (!monster.m_bVisible) monster.show();
  // Opacity is the reverse of the fraction here: 0.75 gives 0.25. FadeOut uses the fraction
  // itself, so 0.75 gives 0.75.
  if (monster.m_pModel) monster.m_pModel->setColor(1.0f, 1.0f, 1.0f, 1.0f - monster.m_frameBorn.fraction());
  return 1;
}

int BeginDeath(CSprite& monster) {
  if (Dying(monster)) return 0;
  monster.set_status(STATUS_DIE);
  monster.m_frameDie.start();
  if (monster.m_pHurtList) {
    for (CFlyInfo* info : *monster.m_pHurtList) {
      if (info->m_pLabel) info->m_pLabel->setVisible(false);
    }
  }
  if (CBloodBar* bar = monster.m_pBloodBar) {
    if (bar->m_pFirstBar) bar->m_pFirstBar->setVisible(false);
    if (bar->m_pSecondBar) bar->m_pSecondBar->setVisible(false);
  }
  return 1;
}

int FadeOut(CSprite& monster) {
  if (monster.m_pModel) monster.m_pModel->setColor(1.0f, 1.0f, 1.0f, monster.m_frameDie.fraction());
  return 1;
}

int EndDeath(CSprite& monster) {
  ++CMonsterEngine::nKillAllMonsterNum;
  // The engine centre's walk allows a sprite to leave the list in its own frame.
  CSpriteEngineCenter::ogre.removeElement(&monster);
  TSingleton<CFactory>::Instance()->del(&monster);
  return 1;
}

void Strike(CSprite& striker, CSprite& target) {
  if (!target.hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN)) {
    target.addSpriteBuffer(BUFFER_TYPE_OOP);
    target.on_hurt(&striker);
    return;
  }
  gm::Audio::Instance()->PlayAudioSound(kProtectionSound, false);
  // Without a running stage no effect is drawn, but the protection is still used up below.
  if (GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage)
    stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kProtectionEffect,
                                            vq::Vector3(striker.m_vPos.x, striker.m_vPos.y, 0.0f), 1.0f, true,
                                            0);
  target.delSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
}

}  // namespace MonsterStates
