#pragma once
// The bricks of the platform stages, both placed by the tile scan on their cell. A coin brick
// (1018) gives a coin each time the hero is right under it, five in all, then shows "unable". A
// breakable brick (1019) is a solid block of its own that breaks the first time the hero is right
// under it: its tile is hidden as it starts to die and its block goes when it is removed.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class b2Body;
class b2World;

class CNPCSpriteStateBarrierBrick : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 80.0f;  // not read: the test is "right under"
  static constexpr int kRetriggerFrames = 30;
  static constexpr int kCoins = 5;
  // The hero is under the brick: x within 32 either side, y between 0 and 64 below (all strict).
  static constexpr float kUnderHalfWidth = 32.0f;
  static constexpr float kUnderDepth = 64.0f;
  // The breakable brick's block sits this far above the brick's position.
  static constexpr float kBlockLift = 25.6f;
  static const char* const kCoinTemplate;  // English name of the released coin: "BrickSonCoin"

  CNPCSpriteStateBarrierBrick(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteStateBarrierBrick() override;

  // The breakable brick's block, then the base teardown.
  void destroy() override;
  // The base step, then the retrigger countdown and on_ai once more.
  int logic_frame() override;
  // A hit from below: a coin, "unable" when none is left, or the break.
  int on_ai() override;
  // A bullet's hit acts as a hit from below without waiting for the countdown. No body names a
  // brick its owner, so the physics world never calls it.
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // The base birth with the looks "enable"; the breakable brick also makes its block.
  int on_born(int, int, float x, float y) override;
  // The base dying, and the tile hidden.
  int on_die() override;
  bool isActive() override;

  vq::DFrame m_frameTrigger;
  vq::Vector3 m_vHomePos;
  b2Body* m_pBrickBody = nullptr;  // the breakable brick's block; no owner sprite
  int m_nCoinsLeft = kCoins;

 private:
  // The coin brick's hit: one coin queued while any is left, "unable" once none is.
  void _giveCoin();
  void _destroyBlock();

  b2World* m_pBlockWorld = nullptr;  // the world the block was made in
};
