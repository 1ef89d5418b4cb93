#pragma once
// The per-stage spawner and stepper of every sprite but the hero. Each frame it fires the due spawn
// lines (cap test, born conditions, then the factory, a story dialog or a particle effect) and runs
// the logic frame of every listed sprite, list by list. The six sprite lists, the spawn frame counter
// and the stage's kill counters are statics shared by all centres; each stage kind makes its own
// centre, which may change the cap test.

#include "core/gmFastList.h"
#include "core/gmString.h"

class CSprite;
class CLineData;
class GStage;

// A non-owning list of sprites on pooled nodes. Sprites take themselves off it (removeElement) and
// are deleted through the factory. A walk survives any removal made during a logic frame: the
// sprite's own entry, its other entries, or the entries of other sprites.
class CSpriteEngine {
 public:
  typedef gm::TFastList<CSprite*, 20> List;
  typedef List::iterator iterator;

  CSpriteEngine() {}
  virtual ~CSpriteEngine() {}
  CSpriteEngine(const CSpriteEngine&) = delete;
  CSpriteEngine& operator=(const CSpriteEngine&) = delete;

  // Appends at the tail; answers the sprite.
  CSprite* addElement(CSprite* sprite);
  // Takes every entry of the sprite off the list; answers how many there were.
  int removeElement(CSprite* sprite);
  bool contains(const CSprite* sprite) const;
  // Entries whose sprite has the subkind (the stage kinds' caps count them).
  int countJob(int job) const;
  int count() const { return m_list.count(); }
  bool empty() const { return m_list.empty(); }
  iterator begin() const { return m_list.begin(); }
  iterator end() const { return m_list.end(); }

  // One update pass: the pass count goes up, then every sprite's logic frame from head to tail.
  void update();
  // Deletes every sprite through the factory and empties the list; the counts go back to 0.
  void clearAndDelete();
  // Empties the list without deleting anything.
  void removeAll();

  int m_nTotal = 0;        // sprites added through add_createObject since the last clear()
  int m_nUpdateCount = 0;  // update passes since the last clear()

 private:
  List m_list;
  // Where the running walk goes next; moved on when that node is taken off.
  List::Node* m_pWalkNext = nullptr;
  bool m_bWalking = false;
};

class CGlobalEffectEngine : public CSpriteEngine {};
class CAttackEngine : public CSpriteEngine {};
class CNPCEngine : public CSpriteEngine {};
class CTransmitEngine : public CSpriteEngine {};
class CBubbleEngine : public CSpriteEngine {};

class CMonsterEngine : public CSpriteEngine {
 public:
  static int nKillAllMonsterNum;     // monsters and hazards that finished dying in this stage
  static int nKillBossMonsterNum;    // bosses killed in this stage
  static int nKillNormalMonsterNum;  // ordinary monsters killed in this stage
  static CSprite* pBossSprite;       // the current boss, or null
};

class CSpriteEngineCenter {
 public:
  typedef gm::TStringBase<char> String;

  // Monsters a repeating kind-6 line may find listed and still spawn: at most this many.
  static constexpr int kMonsterCap = 100;

  explicit CSpriteEngineCenter(GStage* stage);
  virtual ~CSpriteEngineCenter() {}
  CSpriteEngineCenter(const CSpriteEngineCenter&) = delete;
  CSpriteEngineCenter& operator=(const CSpriteEngineCenter&) = delete;

  // One logic frame: the due spawn lines, then every list's logic frames. The step is not used.
  virtual void update(float dt);
  // Fires the due spawn lines and raises iFrame.
  virtual void updateObjectLines(float dt);
  // The cap test and the born conditions, then add_createObject; null when refused.
  virtual CSprite* add(CLineData* line);
  // The base cap: a repeating kind-6 line spawns while the monster list holds at most 100 sprites.
  virtual bool isAmountLimitEnable(CLineData* line);
  // Hero level, kill counts and hit-point regions of the line's born conditions.
  virtual bool isBornCondirionEnable(CLineData* line);
  // The line's played / not-played dialog prerequisites (not part of the spawn gate).
  virtual bool isBornConditionDialogEnable(CLineData* line);
  // Makes what the line describes: a dialog, a particle effect or a sprite.
  virtual CSprite* add_createObject(CLineData* line);

  // Opens the line's story dialogs that may open now.
  static void check_dialog(CLineData* line);
  // Empties the stage: spawn lines, every sprite but the effects, kill counts, iFrame.
  static void clear();
  // The first monster, else stage object, made from the template with that record name.
  static CSprite* getSpriteByTemplateName(const String& name);
  // Whether a dialog counts as played: ids of 0 or below always do.
  static bool isDialogPlayed(int id);

  GStage* m_pStage;

  static CSpriteEngineCenter* m_psme;  // the running stage's centre
  static int iFrame;                   // spawn frame counter
  static CGlobalEffectEngine globaleffect;
  static CMonsterEngine ogre;
  static CAttackEngine attack;
  static CNPCEngine npc;
  static CTransmitEngine transmit;
  static CBubbleEngine bubble;
};

// Which story dialogs may open now.
class DIALOG {
 public:
  static bool IsValid(int id);
};
