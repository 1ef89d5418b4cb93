#pragma once
// The scripted tutorial stage: four lessons (move left and right, up and down, catch fish, release
// them), each started by a tip and ended when the player has done it. The manager never builds it.

#include <cstddef>  // gmArray.h uses size_t

#include "Classes/Stage/GStage.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmArray.h"

class MyStage1;

class MyStageSpriteEngineCenter1 : public CSpriteEngineCenter {
 public:
  static constexpr int kFriendShootCap = 30;
  static constexpr int kYellyCap = 5;

  explicit MyStageSpriteEngineCenter1(MyStage1* stage);

  // Enemy-yelly fish only once the lessons are over, at most five listed.
  bool isAmountLimitEnable(CLineData* line) override;
  // The base creation; every enemy-yelly fish joins the stage's own list.
  CSprite* add_createObject(CLineData* line) override;

 private:
  MyStage1* m_pTutorial;
};

class MyStage1 : public GStage {
 public:
  enum Lesson { LESSON_LEFT_RIGHT = 0, LESSON_UP_DOWN, LESSON_CATCH, LESSON_RELEASE, LESSON_COUNT };

  // The update that opens the first lesson, and how long after a lesson's end the next one opens.
  static constexpr long long kFirstLessonUpdate = 60;
  static constexpr long long kLessonGap = 60;
  // The first lesson ends no earlier than this update; later ones no earlier than this many updates
  // after the previous end.
  static constexpr long long kFirstLessonMinUpdate = 120;
  static constexpr long long kLessonMinLength = 90;
  // Fish the nets must hold to end the catching lesson.
  static constexpr int kFishToCatch = 4;

  explicit MyStage1(int stageId);
  ~MyStage1() override {}

  // Records taps left, right (from update 60), above and below (after the first lesson) of the hero.
  bool on_singleclick(GTouchStack::GTouchData touch) override;
  bool on_doubleclick(GTouchStack::GTouchData) override { return false; }
  bool on_longtouchclick(GTouchStack::GTouchData) override { return false; }
  CSpriteEngineCenter* getSpriteEngineCenter() override;
  // The base start, then "stage1TipHello".
  void on_start() override;
  // The base update, then the tutorial script.
  void update(float dt) override;

  // True once the last lesson has ended.
  bool isTutorialDone() const { return m_llLessonEnd[LESSON_RELEASE] > 0; }
  void addYelly(CSprite* sprite) { m_arrYelly.push_back(sprite); }

  // Updates at which a tap was last seen (0: none yet).
  long long m_llTapLeft = 0;
  long long m_llTapRight = 0;
  long long m_llTapUp = 0;
  long long m_llTapDown = 0;
  // Updates at which each lesson ended (0: not yet).
  long long m_llLessonEnd[LESSON_COUNT] = {0, 0, 0, 0};
  // Enemy-yelly fish the centre made; never read through, the factory owns them.
  gm::TArray<CSprite*, true, true, 8> m_arrYelly;

 private:
  // Whether the lesson's ending condition holds now.
  bool _lessonDone(int lesson) const;
  // The update that opens the lesson (or the closing tip, for LESSON_COUNT); 0 while not known.
  long long _opensAt(int lesson) const;
};
