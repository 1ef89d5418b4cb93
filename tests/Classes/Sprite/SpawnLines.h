#pragma once
// Spawn lines made by hand for the stage fixtures: a line of the running stage, kept by the line
// store and counted as born already, so the spawner never fires it on its own; its object made and
// listed by the engine centre as the spawner makes it.

#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "core/gmSingleton.h"

struct SpawnLines {
  static constexpr float kLineCell = 64.0f;

  // (x, y) is where its object is born: the line's corner is half a cell to the left and below.
  static CLineData* NewLine(int kind, int job, const char* tpl, float x, float y) {
    CLineData* line = new CLineData();
    line->x = static_cast<int>(x - kLineCell / 2);
    line->y = static_cast<int>(y - kLineCell / 2);
    line->A_nType = kind;
    line->A_nJob = job;
    line->A_TemplateName = tpl;
    line->B_nNum = 1;
    line->Route = "#";
    TSingleton<CSpriteObjectLines>::Instance()->addLineData(line);
    return line;
  }
  static CSprite* Spawn(CLineData* line) {
    // The line store fills the rectangle when it takes a line; a test may have changed the size since.
    line->rect.x = static_cast<float>(line->x);
    line->rect.y = static_cast<float>(line->y);
    line->rect.width = static_cast<float>(line->width);
    line->rect.height = static_cast<float>(line->height);
    return CSpriteEngineCenter::m_psme->add_createObject(line);
  }
  template <class T>
  static T* SpawnAs(int kind, int job, const char* tpl, float x, float y) {
    return dynamic_cast<T*>(Spawn(NewLine(kind, job, tpl, x, y)));
  }
  // Logic frames of one object alone (the hero and the physics stand still meanwhile).
  static void Step(CSprite* sprite, int frames = 1) {
    for (int i = 0; i < frames; ++i) sprite->logic_frame();
  }
};
