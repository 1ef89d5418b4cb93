#pragma once
// The hero's catching nets: 24 sites around the hero, three rings of eight directions, that catch
// the fish willing to be caught. The outermost fish of each direction may attack while held, and
// fish leave a direction only from the outside in. A double click on the hero opens the edit state,
// in which a double click on a held fish lets the outermost fish of its direction go.
//
// Site = ring x 8 + direction; ring 0 is the inner one; directions run clockwise from just left of
// straight up: 0 up (left half), 1 up (right half), 2 and 3 right, 4 and 5 down, 6 and 7 left.

#include "Classes/Sprite/CSprite.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmArray.h"
#include "core/gmString.h"

namespace vq {
class CCModel2d;
class CCModel2dSprite;
}  // namespace vq

class CDefendNets {
 public:
  typedef gm::TStringBase<char> String;

  static constexpr int kDirections = 8;
  static constexpr int kRings = 3;
  static constexpr int kSites = kDirections * kRings;
  static constexpr float kModelScale = 0.6f;
  static const char* const kNetModelFile;   // "data/res/world2d/2dmodel/player/player_net.2dm"
  static const char* const kEditModelFile;  // "data/res/world2d/2dmodel/player/player_editstate.2dm"

  CDefendNets();
  // Forgets the models without releasing them: at exit the engine may be gone already.
  ~CDefendNets();
  CDefendNets(const CDefendNets&) = delete;
  CDefendNets& operator=(const CDefendNets&) = delete;

  // Once, for the hero engine's hero (or the hero given): the two models, the link of each pair of
  // neighbouring sites and each site's offset from the hero. A missing model or link is skipped.
  void createNets();
  void createNets(CSprite* hero);
  // The site a fish at the point would take: the innermost free one of the point's direction
  // around the hero, or -1 when the direction is full (or there is no hero).
  int getAvailableNetSite(vq::Vector3 point) const;
  // Puts the fish into the site of its direction; false for a sprite that cannot be caught, or when
  // that direction is full. The int is not read.
  bool catchFish(CSprite* fish, int);
  // Lets the outermost fish of this fish's direction go; false when the fish is not held.
  bool uncatchFish(CSprite* fish);
  // How close a fish must come: kind 0 the wide radius, kind 1 the close one (each grows with the
  // outermost occupied ring), any other kind 50.
  float getCatchRadius(int kind);
  // Occupied sites, 0 to 24.
  int getCatchedFishNum();
  bool isNetsFull();
  // The edit model shows "edit" or "editclose".
  void setEditState(bool on);
  // Every site free (the fish are not told), then the edit state off.
  void clear();
  // The nets' own frame, run by the hero engine after the hero's: dead and dying fish leave, the
  // held fish, both models and the free sites are placed around the hero.
  void update(float dt);

  // The direction (0 to 7) of a point around the hero at heroPos.
  static int DirectionOf(const vq::Vector3& heroPos, const vq::Vector3& point);
  // Takes both models off their parents and drops the nets' references.
  void releaseModels();

  vq::CCModel2d* m_pNetModel = nullptr;        // retained; the map engine may hang it on the map
  vq::CCModel2d* m_pEditModel = nullptr;       // retained
  vq::CCModel2dSprite* m_arrNetLinks[kSites];  // link k joins site k and the next site of its ring
  CSprite* m_arrCatched[kSites];
  vq::Vector3 m_arrSiteOffset[kSites];
  // The sites that can be filled now: (map x, map y, site index), in site order.
  gm::TArray<vq::Vector3, true, true, 8> m_arrFreeSites;
  CSprite* m_pOwner = nullptr;
  float m_fRadiusBase0 = 50.0f;
  float m_fRadiusBase1 = 10.0f;
  bool m_bEditState = false;

 private:
  // Frees the sites of fish that went away, died or are dying, then recomputes as after a release.
  class FishWatch : public CSpriteGoneListener {
   public:
    explicit FishWatch(CDefendNets* owner) : m_pOwner(owner) {}
    void OnSpriteGone(CSprite* sprite) override;

   private:
    CDefendNets* m_pOwner;
  };

  vq::CCModel2d* _loadModel(const char* file, const char* looks);
  void _updateNets();
  void _updateCatchedFishStatus();
  // Dead and dying fish leave their own sites (and are told so); answers whether any left.
  bool _releaseLostFish();
  void _onSpriteGone(CSprite* sprite);
  int _outermostRing() const;

  bool m_bMade = false;  // createNets found a hero
  FishWatch m_fishWatch{this};
};
