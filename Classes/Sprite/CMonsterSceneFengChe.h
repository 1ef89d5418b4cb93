#pragma once
// A windmill: its blades (the line's mask, turned with the model) spin endlessly, v degrees per
// logic frame, and push the hero round with them; a push that cannot be taken at its length or
// twice its length crushes the hero (the stage is lost). A windmill switch pauses and resumes the
// blades; a paused windmill still pushes. A windmill without mask or model stands inert; one whose
// v is 0 or not a number never pushes, but its mask still blocks.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneFengChe : public CMonsterSceneSpriteBasic {
 public:
  static constexpr float kDefaultTurnStep = 2.0f;  // degrees per frame until a line sets v
  static constexpr float kTurnTimeFactor = 12.0f;  // seconds of one turn times v

  CMonsterSceneFengChe(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneFengChe() override;

  // The base frame, then the push of the blades one step further on. Answers as the base frame.
  int logic_frame() override;
  // Route and mask, the model named by Value0, and v from Value1.
  void setLineData(CLineData* line) override;
  // Whether the blades as they stand now cover the map point.
  int isSpriteInMask(vq::Vector3 point) override;
  // The hero within reach sets the attack status for one frame. 0 without a hero.
  int on_ai() override;
  // The base birth, then the "action" and the endless turn.
  int on_born(int, int, float x, float y) override;

  // The hero within the trigger range, then the attack.
  int on_ai_check_attack();
  // Called by the windmill switch: the blades stop where they are, or turn on.
  void pauseAction();
  void resumeAction();

  float m_fTurnTime = kTurnTimeFactor / kDefaultTurnStep;
  float m_fTurnStep = kDefaultTurnStep;

 private:
  // No mask or no model: nothing to turn or test.
  bool _isInert() const;
  // v 0 or not a number: the blades stand and never push.
  bool _turns() const;
  // The blades' angle in degrees, 0 to 360.
  float _angle() const;
  // The point relative to the windmill, turned by the angle into the mask's frame.
  bool _isInMaskTurned(float dx, float dy, float degrees) const;
};
