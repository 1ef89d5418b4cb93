#pragma once
// The hero's catching nets. Until the nets themselves are built they have no models and hold no
// fish; the hero engine empties them on every map change.

class CSprite;

namespace vq {
class CCModel2d;
}

class CDefendNets {
 public:
  CDefendNets() = default;
  CDefendNets(const CDefendNets&) = delete;
  CDefendNets& operator=(const CDefendNets&) = delete;

  // Made once for the hero; the nets get their models when they are built.
  void createNets(CSprite*) {}
  // Fish the nets hold now.
  int getCatchedFishNum() const { return m_nCatched; }
  // Lets every caught fish go and leaves the edit state.
  void clear() {
    m_nCatched = 0;
    m_bEditState = false;
  }

  vq::CCModel2d* m_pNetModel = nullptr;  // children of the current map node once made
  vq::CCModel2d* m_pEditModel = nullptr;
  bool m_bEditState = false;

 private:
  int m_nCatched = 0;
};
