#include "Classes/World/CSpriteEngineCenter.h"

#include <cmath>
#include <set>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Sprite/CTransmitSpriteBasic.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Classes/World/GameEffect.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"

CSpriteEngineCenter* CSpriteEngineCenter::m_psme = nullptr;
int CSpriteEngineCenter::iFrame = 0;
CGlobalEffectEngine CSpriteEngineCenter::globaleffect;
CMonsterEngine CSpriteEngineCenter::ogre;
CAttackEngine CSpriteEngineCenter::attack;
CNPCEngine CSpriteEngineCenter::npc;
CTransmitEngine CSpriteEngineCenter::transmit;
CBubbleEngine CSpriteEngineCenter::bubble;

int CMonsterEngine::nKillAllMonsterNum = 0;
int CMonsterEngine::nKillBossMonsterNum = 0;
int CMonsterEngine::nKillNormalMonsterNum = 0;
CSprite* CMonsterEngine::pBossSprite = nullptr;

namespace {

// Sprites are made at the line's lower-left corner plus half a cell, the cell's centre.
const float kBornOffset = 32.0f;
// How much of the next sprite the walk fetches ahead: the head of the object, which every logic
// frame reads (ids, kind, status, countdowns).
const int kCacheLine = 64;
const int kPrefetchLines = 4;
// How far a hit-point region may lie from (0, 1, 0) and still mean "no test".
const float kRegionTolerance = 0.001f;

// A sprite that is deleted while still listed (a factory teardown, or an actor that forgot to take
// itself off) leaves every list, and stops being the boss, before it is freed.
class ListsGoneListener : public CSpriteGoneListener {
 public:
  void OnSpriteGone(CSprite* sprite) override {
    CSpriteEngineCenter::globaleffect.removeElement(sprite);
    CSpriteEngineCenter::ogre.removeElement(sprite);
    CSpriteEngineCenter::attack.removeElement(sprite);
    CSpriteEngineCenter::npc.removeElement(sprite);
    CSpriteEngineCenter::transmit.removeElement(sprite);
    CSpriteEngineCenter::bubble.removeElement(sprite);
    if (CMonsterEngine::pBossSprite == sprite) CMonsterEngine::pBossSprite = nullptr;
  }
};

// Built on the first use, after the sprite statics exist, so it goes before them at exit.
void WatchSprites() {
  static ListsGoneListener s_listener;
  static const bool s_watching = [] {
    CSprite::AddGoneListener(&s_listener);
    return true;
  }();
  (void)s_watching;
}

bool IsNoRegion(const vq::Vector3& region) {
  return std::fabs(region.x) <= kRegionTolerance && std::fabs(region.y - 1.0f) <= kRegionTolerance &&
         std::fabs(region.z) <= kRegionTolerance;
}

// Current over full hit points, capped at 1; a full value of 0 counts as 1.
float HitPointShare(const CPropertyInfo& info) {
  int full = info.m_MaxHP.getValue();
  if (full == 0) return 1.0f;
  float share = static_cast<float>(info.m_nCurHP) / static_cast<float>(full);
  return share > 1.0f ? 1.0f : share;
}

// Bounds come from whole percents times 0.01f; the slack keeps an exact percent inside its bound.
const float kShareSlack = 1e-6f;

bool InRegion(float share, const vq::Vector3& region) {
  return region.x - kShareSlack <= share && share <= region.y + kShareSlack;
}

bool IsAlive(const CSprite* sprite) {
  return sprite->m_nStatus != STATUS_DIE && !sprite->isDieFraming();
}

CProModule* Progress() {
  return TSingleton<CProModule>::Instance();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CSpriteEngine

CSprite* CSpriteEngine::addElement(CSprite* sprite) {
  WatchSprites();
  m_list.push_back(sprite);
  return sprite;
}

int CSpriteEngine::removeElement(CSprite* sprite) {
  int removed = 0;
  List::Node* end = m_list.end().node();
  List::Node* node = m_list.begin().node();
  while (node != end) {
    List::Node* next = node->next;
    if (node->value() == sprite) {
      // The running walk must not step onto a recycled node.
      if (node == m_pWalkNext) m_pWalkNext = next;
      m_list.erase(iterator(node));
      ++removed;
    }
    node = next;
  }
  return removed;
}

bool CSpriteEngine::contains(const CSprite* sprite) const {
  for (CSprite* s : m_list) {
    if (s == sprite) return true;
  }
  return false;
}

int CSpriteEngine::countJob(int job) const {
  int n = 0;
  for (CSprite* s : m_list) {
    if (s && s->m_nJob == job) ++n;
  }
  return n;
}

void CSpriteEngine::update() {
  ++m_nUpdateCount;
  // A walk started from inside a logic frame would share the cursor; there is no such caller.
  if (m_bWalking) return;
  m_bWalking = true;
  List::Node* end = m_list.end().node();
  List::Node* node = m_list.begin().node();
  while (node != end) {
    // Taken before the call: the sprite may take itself, or others, off the list and die.
    m_pWalkNext = node->next;
    // With hundreds of sprites on a stage the walk waits on memory: the next sprite is fetched
    // while this one thinks.
    if (m_pWalkNext != end) {
      const char* next = reinterpret_cast<const char*>(m_pWalkNext->value());
      for (int line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(next + line * kCacheLine);
    }
    CSprite* sprite = node->value();
    if (sprite) sprite->logic_frame();
    node = m_pWalkNext;
  }
  m_pWalkNext = nullptr;
  m_bWalking = false;
}

void CSpriteEngine::removeAll() {
  m_list.clear();
  if (m_bWalking) m_pWalkNext = m_list.end().node();
}

void CSpriteEngine::clearAndDelete() {
  m_nTotal = 0;
  m_nUpdateCount = 0;
  // Off the list first, so deleting (which tells every list) never walks this one half-emptied; a
  // sprite listed twice is deleted once.
  std::vector<CSprite*> sprites;
  sprites.reserve(m_list.count());
  for (CSprite* sprite : m_list) sprites.push_back(sprite);
  removeAll();
  std::set<CSprite*> deleted;
  CFactory* factory = TSingleton<CFactory>::Instance();
  for (CSprite* sprite : sprites) {
    if (!sprite || !deleted.insert(sprite).second) continue;
    factory->del(sprite);
  }
}

// ---------------------------------------------------------------------------------------------
// CSpriteEngineCenter

// The boss can be named before anything is listed; the lists hear of deletions from the start.
CSpriteEngineCenter::CSpriteEngineCenter(GStage* stage) : m_pStage(stage) {
  WatchSprites();
}

void CSpriteEngineCenter::update(float dt) {
  updateObjectLines(dt);
  globaleffect.update();
  ogre.update();
  attack.update();
  npc.update();
  transmit.update();
  bubble.update();
}

void CSpriteEngineCenter::updateObjectLines(float) {
  CSpriteObjectLines* lines = TSingleton<CSpriteObjectLines>::Instance();
  // By index: a firing may add lines (a brick's coins) behind the ones being walked.
  for (int i = 0; i < lines->getLineCount(); ++i) {
    CLineData* line = lines->getLine(i);
    // A step of 0 or below never fires (its load logged it).
    if (!line || line->B_nTimeStep <= 0) continue;
    // In 64 bits: a start time from the map may lie anywhere in the int range.
    long long since = static_cast<long long>(iFrame) - line->B_nStartTime;
    if (since >= 0 && since % line->B_nTimeStep == 0 && line->nBornNum < line->B_nNum) {
      add(line);
    }
  }
  for (int i = 0; i < lines->getOneShotLineCount(); ++i) {
    CLineData* line = lines->getOneShotLine(i);
    if (!line || line->bOneShotDone != 0 || line->B_nStartTime > iFrame) continue;
    add(line);
    line->bOneShotDone = 1;
  }
  ++iFrame;
}

CSprite* CSpriteEngineCenter::add(CLineData* line) {
  if (!line) return nullptr;
  if (!isAmountLimitEnable(line)) return nullptr;
  if (!isBornCondirionEnable(line)) return nullptr;
  return add_createObject(line);
}

bool CSpriteEngineCenter::isAmountLimitEnable(CLineData* line) {
  if (!line) return false;
  if (line->bornConditon_IgnoreLimitNum != 0 || line->A_nType != TYPE_OGRE || !line->isRepeating())
    return true;
  return ogre.count() <= kMonsterCap;
}

bool CSpriteEngineCenter::isBornCondirionEnable(CLineData* line) {
  if (!line) return false;
  if (line->bornCondition == 0) return true;

  CProModule* progress = Progress();
  if (progress->m_Property.m_nLevel < line->bornConditon_SPCLevel) return false;
  if (CMonsterEngine::nKillAllMonsterNum < line->bornConditon_KillMonsterNum) return false;
  if (CMonsterEngine::nKillBossMonsterNum < line->bornConditon_BossNum) return false;

  if (!IsNoRegion(line->bornConditon_SPCBloodRegion)) {
    CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
    if (!hero || !IsAlive(hero)) return false;
    if (!InRegion(HitPointShare(progress->m_Property), line->bornConditon_SPCBloodRegion)) return false;
  }

  if (!IsNoRegion(line->bornConditon_BossBloodRegion)) {
    CSprite* boss = CMonsterEngine::pBossSprite;
    if (!boss || !IsAlive(boss) || !boss->m_pProperty) return false;
    if (!InRegion(HitPointShare(*boss->m_pProperty), line->bornConditon_BossBloodRegion)) return false;
  }
  return true;
}

bool CSpriteEngineCenter::isBornConditionDialogEnable(CLineData* line) {
  if (!line) return false;
  if (line->bornConditionDialog == 0) return true;
  if (line->bornConditon_DialogRefer > 0 && !isDialogPlayed(line->bornConditon_DialogRefer)) return false;
  if (line->bornConditon_DialogDeRefer <= 0) return false;
  if (isDialogPlayed(line->bornConditon_DialogDeRefer)) return false;
  return true;
}

CSprite* CSpriteEngineCenter::add_createObject(CLineData* line) {
  if (!line) return nullptr;
  const int kind = line->A_nType;

  if (kind == TYPE_DIALOG || kind == TYPE_WHISPER) {
    ++line->nBornNum;
    check_dialog(line);
    return nullptr;
  }

  if (kind == TYPE_UNBODIED_PARTICLE) {
    ++line->nBornNum;
    GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage;
    if (!stage) return nullptr;
    // Particles play at the line's corner itself, not at a cell centre.
    vq::Vector3 point(static_cast<float>(line->x), static_cast<float>(line->y), 0.0f);
    ParticlesEffectNode* effect =
        stage->m_GameEffect.playParticleEffect(GStage::getShowLayer(), line->Value0, point, 1.0f, true);
    if (effect && effect->getSystem()) effect->getSystem()->setZOrder(line->ZOrderInBattleLayer);
    return nullptr;
  }

  CFactory* factory = TSingleton<CFactory>::Instance();
  long long id = factory->creat_new_id();
  CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName(line->A_TemplateName);
  int templateId = tpl ? tpl->getID() : -1;

  CSprite* sprite = nullptr;
  if (kind == TYPE_SPC) {
    sprite = TSingleton<CSPCEngine>::Instance()->createSPC();
    if (!sprite) return nullptr;
    sprite->show();
  } else {
    sprite = factory->create_sprite(id, templateId, kind, line->A_nJob, 0);
  }
  if (!sprite) return nullptr;

  ++line->nBornNum;
  sprite->setLineData(line);
  sprite->on_born(0, 0, static_cast<float>(line->x) + kBornOffset, static_cast<float>(line->y) + kBornOffset);

  if (kind == TYPE_OGRE) {
    ogre.addElement(sprite);
    ++ogre.m_nTotal;
    check_dialog(line);
  } else if (kind == TYPE_NPC) {
    npc.addElement(sprite);
    ++npc.m_nTotal;
    check_dialog(line);
  } else if (kind == TYPE_TRANS) {
    if (CTransmitSpriteBasic* point = dynamic_cast<CTransmitSpriteBasic*>(sprite))
      point->m_nKey = gm::StringParas::String2Int32(line->Value0);
    transmit.addElement(sprite);
    ++transmit.m_nTotal;
  }
  return sprite;
}

void CSpriteEngineCenter::check_dialog(CLineData* line) {
  if (!line) return;
  // Copied: opening a dialog may reach code that touches the line's list.
  gm::TArray<int, true, true, 8> ids = line->Dialog;
  for (int i = 0; i < ids.count(); ++i) {
    int id = ids[i];
    if (id <= 0 || isDialogPlayed(id) || !DIALOG::IsValid(id)) continue;
    CNPCDialog* dialog = TSingleton<CDialogManager>::Instance()->getDialog();
    int mode = gm::StringParas::String2Int32(line->Value0);
    dialog->setScroolData(mode, vq::Vector3(static_cast<float>(line->x), static_cast<float>(line->y), 0.0f));
    if (dialog->LoadDialog(id, CNPCDialog::CONTEXT_MAP)) {
      TSingleton<G>::Instance()->SetGamePlayingMode(PLAYING_MODE_DIALOG);
    } else {
      LOGI("load dialog %d error", id);
    }
  }
}

void CSpriteEngineCenter::clear() {
  TSingleton<CSpriteObjectLines>::Instance()->destroyLines();

  ogre.clearAndDelete();
  CMonsterEngine::nKillAllMonsterNum = 0;
  CMonsterEngine::nKillBossMonsterNum = 0;
  CMonsterEngine::nKillNormalMonsterNum = 0;
  attack.clearAndDelete();
  npc.clearAndDelete();
  transmit.clearAndDelete();
  bubble.clearAndDelete();
  // The effects end by themselves.

  // The lines are gone: whoever survives (the hero, effect sprites, anything no list held) forgets
  // its line.
  for (const CTemplateGather* gather : {&CFactory::ms_localSpriteGather, &CFactory::ms_globalSpriteGather}) {
    for (const auto& entry : *gather) {
      CSprite* sprite = dynamic_cast<CSprite*>(entry.second);
      if (sprite) sprite->m_pLineData = nullptr;
    }
  }
  if (CFactory::spc) CFactory::spc->m_pLineData = nullptr;
  CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
  if (hero) hero->m_pLineData = nullptr;

  iFrame = 0;
}

CSprite* CSpriteEngineCenter::getSpriteByTemplateName(const String& name) {
  for (const CSpriteEngine* list :
       {static_cast<const CSpriteEngine*>(&ogre), static_cast<const CSpriteEngine*>(&npc)}) {
    for (CSprite* sprite : *list) {
      if (!sprite || !sprite->m_pProperty) continue;
      CTemplate* tpl = sprite->getTemplate();
      if (tpl && tpl->m_szName == name) return sprite;
    }
  }
  return nullptr;
}

bool CSpriteEngineCenter::isDialogPlayed(int id) {
  if (id <= 0) return true;
  return Progress()->m_DialogModule.hasDialogID(id);
}

// ---------------------------------------------------------------------------------------------
// DIALOG

namespace {

// The story's order: each dialog needs the one before it played. 0: no prerequisite.
struct DialogStep {
  int first;
  int last;
  int prerequisite;
};

const DialogStep kDialogSteps[] = {
    {2, 5, 0},      {11, 14, 5},     {21, 21, 14},    {22, 22, 21},    {31, 34, 22},      {41, 45, 33},
    {46, 46, 45},   {51, 53, 46},    {61, 64, 53},    {71, 74, 64},    {81, 83, 74},      {101, 102, 83},
    {111, 113, 83}, {121, 124, 113}, {131, 133, 124}, {134, 134, 133}, {10001, 10004, 0}, {10010, 10010, 0},
};

const int kFirstDialog = 1;      // always valid
const int kFinalDialog = 90000;  // always valid; once played, only 1 and itself open

}  // namespace

bool DIALOG::IsValid(int id) {
  if (id == kFirstDialog || id == kFinalDialog) return true;
  if (CSpriteEngineCenter::isDialogPlayed(kFinalDialog)) return false;
  for (const DialogStep& step : kDialogSteps) {
    if (id < step.first || id > step.last) continue;
    return step.prerequisite == 0 || CSpriteEngineCenter::isDialogPlayed(step.prerequisite);
  }
  return false;
}
