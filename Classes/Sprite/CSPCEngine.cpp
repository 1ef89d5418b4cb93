#include "Classes/Sprite/CSPCEngine.h"

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Logic/pro/ProServices.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "core/gmAudio.h"

namespace {

// What the hero's progress asks of the hero engine and the battle controls.
class HeroServices : public ProServices {
 public:
  bool GetHeroPosition(float* x, float* y) override {
    CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
    if (!hero) return false;
    *x = hero->m_vPos.x;
    *y = hero->m_vPos.y;
    return true;
  }
  void UpdateBattleUI() override {
    if (BattleUILayer::sme) BattleUILayer::sme->UpdateUI();
  }
};

HeroServices g_heroServices;

// The hero's first start line: kind 4 subkind 0, else the hero's own subkind.
CLineData* FirstHeroLine() {
  CSpriteObjectLines* lines = TSingleton<CSpriteObjectLines>::Instance();
  CSpriteObjectLines::LineArray* found = &lines->getJobLineData(TYPE_SPC, 0);
  if (found->count() == 0) found = &lines->getJobLineData(TYPE_SPC, JOB_SPC);
  return found->count() > 0 ? (*found)[0] : nullptr;
}

bool IsSkillRunning(const vq::CSkill* skill) {
  for (vq::CSkill* running : vq::m_activeSkillLst) {
    if (running == skill) return true;
  }
  return false;
}

CProperty& Player() {
  return TSingleton<CProModule>::Instance()->m_Property;
}

// The heal item: the share of the full hit points it gives back, and what the stronger heal costs.
const float kHealShare = 0.2f;
const float kStrongHealShare = 0.4f;
const int kStrongHealMagic = 100;

}  // namespace

const char* const CSPCEngine::kSkillSoundFormat = "data/res/sound/sample/skill_%d.wav";
const char* const CSPCEngine::kLevelUpSkill = "LevelUp";

CSPCEngine::CSPCEngine() {
  ProServices::Set(&g_heroServices);
  CSprite::AddGoneListener(&m_heroGone);
}

void CSPCEngine::HeroGone::OnSpriteGone(CSprite* sprite) {
  if (m_pEngine->m_pSpc == sprite) m_pEngine->m_pSpc = nullptr;
}

CSPCEngine::~CSPCEngine() {
  if (ProServices::Get() == &g_heroServices) ProServices::Set(nullptr);
  _freeColdDowns();
}

void CSPCEngine::_freeColdDowns() {
  for (int i = 0; i < m_arrColdDown.count(); ++i) delete m_arrColdDown[i];
  m_arrColdDown.resize(0);
}

void CSPCEngine::_resetColdDownTotals() {
  for (int i = 0; i < m_arrColdDown.count(); ++i) m_arrColdDown[i]->m_fTotal = kColdDownTotal;
}

SkillColdDown* CSPCEngine::_slot(int index) const {
  if (index < 0 || index >= kSkillSlots || index >= m_arrColdDown.count()) return nullptr;
  return m_arrColdDown[index];
}

void CSPCEngine::init() {
  m_nSaveSlot = 1;
  _freeColdDowns();
  for (int i = 0; i < kSkillSlots; ++i) m_arrColdDown.push_back(new SkillColdDown());
  m_pSpc = nullptr;
  TSingleton<CProModule>::Instance()->ResetSpcData();
  _resetColdDownTotals();
}

void CSPCEngine::destroy() {
  clear();
  m_nets.releaseModels();
  m_pSpc = nullptr;
}

CSprite* CSPCEngine::createSPC() {
  if (!BattleLayer::sme) return m_pSpc;
  if (!m_pSpc) {
    m_pSpc = TSingleton<CFactory>::Instance()->CreatSpc();
    if (!m_pSpc) return nullptr;
    if (m_pSpc->m_pModel) m_pSpc->m_pModel->playAction("action");
    m_pSpc->hide();
    m_nets.createNets(m_pSpc);
  }
  CLineData* line = FirstHeroLine();
  if (line) {
    float x = static_cast<float>(line->x);
    float y = static_cast<float>(line->y);
    m_pSpc->set_coord(x, y);
    m_pSpc->on_born(0, 0, x, y);
  }
  // The hero's own spawn line shows it when it fires.
  m_pSpc->hide();
  return m_pSpc;
}

void CSPCEngine::OnReBorn() {
  --m_nLives;
  m_bFailed = false;
  TSingleton<CProModule>::Instance()->ResetSpcData();
  _resetColdDownTotals();
  createSPC();
}

void CSPCEngine::_forgetEndedTrackSkills() {
  for (int i = m_arrTrackSkills.count() - 1; i >= 0; --i) {
    if (!IsSkillRunning(m_arrTrackSkills[i])) m_arrTrackSkills.eraseAt(i);
  }
}

void CSPCEngine::clear() {
  // The hero lets go of what it carries and drops its buffers.
  if (CCharacterSprite* character = dynamic_cast<CCharacterSprite*>(m_pSpc)) {
    character->clear();
  } else if (m_pSpc) {
    m_pSpc->_clearSpriteBufferList();
  }
  m_nets.clear();
  m_vMoveTarget = vq::Vector3(0.0f, 0.0f, 0.0f);
  // Each tracking skill ends here, once, and leaves the list; the skill-effect engine's clear that
  // follows no longer finds it on the layer.
  _forgetEndedTrackSkills();
  vq::CSkillMgr& skills = vq::COmbrix::Instance()->m_skillMgr;
  for (int i = 0; i < m_arrTrackSkills.count(); ++i) skills.del(m_arrTrackSkills[i]);
  m_arrTrackSkills.resize(0);
}

void CSPCEngine::update(float dt) {
  for (int i = 0; i < m_arrColdDown.count(); ++i) {
    SkillColdDown* slot = m_arrColdDown[i];
    if (slot->m_fElapsed <= slot->m_fTotal) slot->m_fElapsed += dt;
  }
  if (!m_pSpc) return;
  // A skill that was not kept may have run out since the last frame.
  _forgetEndedTrackSkills();
  for (int i = 0; i < m_arrTrackSkills.count(); ++i) {
    m_arrTrackSkills[i]->setPos(m_pSpc->m_vPos.x, m_pSpc->m_vPos.y);
  }
  m_pSpc->logic_frame();
  // The catch sites were laid where the hero stood at the last rebuild (at a map change, before the
  // hero is placed); they must stand around the hero before the fish test them this frame.
  m_nets.update(dt);
}

void CSPCEngine::OnDie() {
  m_bFailed = true;
}

void CSPCEngine::OnDieEnd() {
  if (m_pSpc) m_bFailed = true;
}

bool CSPCEngine::isFailed() const {
  return m_nLives <= 0 ? m_bFailed : false;
}

int CSPCEngine::OnMonterDie(CSprite* monster) {
  if (!monster || !monster->m_pProperty) return 0;
  const CTemplateOgre* tpl = dynamic_cast<const CTemplateOgre*>(monster->m_pProperty->GetTemplate());
  if (!tpl) return 0;
  // A level the data gives outside the tables pays as the nearest row.
  int level = tpl->mLevel;
  if (level < 0) level = 0;
  if (level > CTemplateLevel::kMaxLevel) level = CTemplateLevel::kMaxLevel;
  const CTemplateLevel& levels = CDataStatic::spLevelDatas;
  const int exp = levels.value(CTemplateLevel::kMonster, CTemplateLevel::kExp, level);
  const int money = levels.value(CTemplateLevel::kMonster, CTemplateLevel::kMoney, level);

  CProModule* progress = TSingleton<CProModule>::Instance();
  CProperty& hero = progress->m_Property;
  hero.m_llExp += exp;
  // At most one level per kill, and none past the tables' last row; the rest stays as experience.
  if (hero.m_nLevel < CTemplateLevel::kMaxLevel && hero.m_llExp >= hero.m_nNextLevelExp) {
    hero.m_llExp -= hero.m_nNextLevelExp;
    progress->OnLevelUp(1);
    TSingleton<CSpriteBufferEngine>::Instance()->PlaySPCTrackSkill(kLevelUpSkill, 0.0f, 0.0f, false, true);
  }
  if (money > 0) progress->OnMoneyUp(money);
  return exp;
}

void CSPCEngine::OnMoveToMapPoint(vq::Vector3 point) {
  if (!m_pSpc) return;
  if (m_pSpc->hasSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION)) {
    // Ink: the tap is mirrored through the hero.
    m_vMoveTarget = vq::Vector3(2.0f * m_pSpc->m_vPos.x - point.x, 2.0f * m_pSpc->m_vPos.y - point.y, 0.0f);
  } else {
    m_vMoveTarget = vq::Vector3(point.x, point.y, 0.0f);
  }
  m_vMoveTarget.z = 1.0f;
}

void CSPCEngine::touchDownSkill(int skillId) {
  if (!m_pSpc) return;
  const int index = GetSkillCDIndexBySkillID(skillId);
  if (!IsSkillColdDown(index)) return;
  if (skillId == SKILL_ID_HEAL_ITEM) {
    // The heal does not restart its cool-down.
    _heal();
    return;
  }
  // The hero's own skill hook plays it, or queues it while the hero is busy.
  if (CCharacterSprite* character = dynamic_cast<CCharacterSprite*>(m_pSpc)) character->on_skill(index);
}

void CSPCEngine::_heal() {
  CProperty& player = Player();
  CPropertySkill* item = player.findSkill(SKILL_ID_HEAL_ITEM);
  if (!item || item->m_iLevel <= 0) return;
  const int full = player.m_MaxHP.getValue();
  float share = kHealShare;
  if (player.m_nCurMP >= kStrongHealMagic) {
    player.m_nCurMP -= kStrongHealMagic;
    share = kStrongHealShare;
  }
  const float heal = static_cast<float>(full) * share;
  const int before = player.m_nCurHP;
  const int healed = static_cast<int>(static_cast<float>(before) + heal);
  player.m_nCurHP = healed < full ? healed : full;
  if (player.m_nCurHP <= before) return;
  --item->m_iLevel;
  if (BattleUILayer::sme) BattleUILayer::sme->UpdateUI();
}

void CSPCEngine::touchDownAttack(int) {
  if (m_pSpc) m_pSpc->on_attack();
}

void CSPCEngine::activeSkill(int index) {
  if (!m_pSpc) return;
  CPropertySkill* entry = Player().findSkill(index + SKILL_ID_FIRST);
  if (!entry || !entry->m_pTemplate) return;
  TSingleton<CSpriteBufferEngine>::Instance()->PlaySkill(BattleLayer::sme, m_pSpc, entry->m_pTemplate, true);
  TSingleton<gm::Audio>::Instance()->PlayAudioSound(
      gm::TStringBase<char>::Format(kSkillSoundFormat, entry->m_iSkillID), false);
  ResetSkillColdDownProcess(index);
  m_vLastSkillPos = m_pSpc->m_vPos;
  m_vMoveTarget = vq::Vector3(m_pSpc->m_vPos.x, m_pSpc->m_vPos.y, 0.0f);
}

void CSPCEngine::ResetPosition() {
  if (m_pSpc) m_pSpc->on_born(0, 0, m_vLastSkillPos.x, m_vLastSkillPos.y);
}

int CSPCEngine::draw(float) {
  return m_pSpc ? m_pSpc->draw() : 0;
}

bool CSPCEngine::IsSkillColdDown(int index) const {
  const SkillColdDown* slot = _slot(index);
  return slot && slot->m_fElapsed >= slot->m_fTotal;
}

float CSPCEngine::GetSkillColdDownProcess(int index) const {
  const SkillColdDown* slot = _slot(index);
  if (!slot) return 0.0f;
  // A slot without a cool-down is always ready.
  if (slot->m_fTotal <= 0.0f) return 1.0f;
  const float share = slot->m_fElapsed / slot->m_fTotal;
  return share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

int CSPCEngine::GetSkillColdDownTime(int index) const {
  const SkillColdDown* slot = _slot(index);
  return slot ? static_cast<int>(slot->m_fTotal) : 0;
}

void CSPCEngine::ResetSkillColdDownProcess(int index) {
  if (SkillColdDown* slot = _slot(index)) slot->m_fElapsed = 0.0f;
}
