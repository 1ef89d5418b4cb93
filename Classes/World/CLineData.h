#pragma once
// A spawn line: what to create (kind, subkind, template), where (a rectangle in map pixels), when
// and how often (start frame, step, number of births or a single birth), under which conditions, the
// story dialogs it opens and the free parameters its sprite reads. Lines come from the map's object
// groups or from the scan of the solid tile layer; CSpriteObjectLines owns them, sprites only point
// at the line they were born from.

#include <climits>
#include <cstddef>  // gmArray.h uses size_t

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmArray.h"
#include "core/gmString.h"

namespace engine {
class Sprite;
}

class CLineData : public vq::Object {
 public:
  typedef gm::TStringBase<char> String;

  // How a line fires.
  enum EmBornType {
    BORN_TYPE_REPEAT = 1,   // B_nNum births, B_nTimeStep frames apart, from B_nStartTime on
    BORN_TYPE_ONESHOT = 2,  // one try, on the first spawn frame at or after B_nStartTime
  };

  // Map times are whole seconds; the spawner counts frames at 30 per second.
  static constexpr int kFramesPerSecond = 30;

  CLineData() {}
  ~CLineData() override {}
  CLineData(const CLineData&) = delete;
  CLineData& operator=(const CLineData&) = delete;

  // Seconds from map text to frames; a value past the int range saturates.
  static int SecondsToFrames(int seconds) {
    if (seconds > INT_MAX / kFramesPerSecond) return INT_MAX;
    if (seconds < INT_MIN / kFramesPerSecond) return INT_MIN;
    return seconds * kFramesPerSecond;
  }

  bool isRepeating() const { return nBornType == BORN_TYPE_REPEAT; }
  bool isOneShot() const { return nBornType == BORN_TYPE_ONESHOT; }

  int x = 0;              // left edge, map pixels
  int y = 0;              // bottom edge, map pixels, y up
  int width = 0;          // pixels
  int height = 0;         // pixels
  int nBornNum = 0;       // firings so far (sprites made; each firing of a dialog or particle line)
  int bOneShotDone = 0;   // set once a one-shot line has been tried
  String A_ObjectGroup;   // partner key of switches, currents and teleporters
  String A_ObjectName;    // the object's label
  String A_TemplateName;  // record name of the actor template
  int nBornType = BORN_TYPE_REPEAT;
  int A_nType = 0;       // EmSpriteType
  int A_nJob = 0;        // EmSpriteJob
  int B_nStartTime = 0;  // first frame the line may fire
  int B_nEndTime = 0;    // kept with the line; the spawner ignores it
  int B_nNum = 0;        // births of a repeating line
  int B_nTimeStep = kFramesPerSecond;
  String Value0;  // particle name (kind 14), dialog scroll mode, teleporter key (kind 8), or the sprite's own
  String Value1;
  String Tag;
  gm::TArray<int, true, true, 8> Dialog;  // story dialogs opened when the line fires
  String Route;                           // route name; "#" or empty: none
  String Mask;                            // mask name; "#" or empty: none
  int bornConditionDialog = 0;
  int bornConditon_DialogRefer = -1;    // must have been played
  int bornConditon_DialogDeRefer = -1;  // must not have been played
  int bornCondition = 0;
  int bornConditon_SPCLevel = 0;
  int bornConditon_KillMonsterNum = 0;
  int bornConditon_BossNum = 0;
  vq::Vector3 bornConditon_SPCBloodRegion{0.0f, 1.0f, 0.0f};   // x lowest, y highest share of full HP
  vq::Vector3 bornConditon_BossBloodRegion{0.0f, 1.0f, 0.0f};  // (0, 1, 0): no test
  int HideCondition = 0;
  int FinishHide = 0;
  int bornConditon_IgnoreLimitNum = 0;  // exempt from the spawn caps
  vq::Rectangle rect;                   // the rectangle as floats, filled when the line is listed
  vq::Vector3 vForce;                   // force of currents
  int ZOrderInBattleLayer = 0;
  int TileObstructLayerMask = 0;
  engine::Sprite* pTileSprite = nullptr;  // not owned: the map cell of a tile-scan barrier or brick
};
