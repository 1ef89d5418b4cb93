#pragma once
// The darkness mask: a grid of dark cells over the visible area, cleared around the hero (the more
// fish in the nets, the wider) and around the stage's goal. Nothing in the game makes one yet.

#include <vector>

#include "Classes/Screens/GLayer.h"

namespace engine {
class Sprite;
}

// Columns and rows of the grid in use.
extern int nw;
extern int nh;

class BattleMaskLayer : public GLayer {
 public:
  static const char* const kCellImage;  // "data/res/img/region/back_black.png"
  // Side of a cell (pixels), the darkest opacity, and the largest grid.
  static constexpr float kCellSize = 30.0f;
  static constexpr int kDark = 200;
  static constexpr int kMaxRows = 1000;
  static constexpr int kMaxColumns = 1000;

  ENGINE_CREATE_FUNC(BattleMaskLayer)
  // Becomes sme.
  BattleMaskLayer();
  // Forgets sme when it is this layer.
  ~BattleMaskLayer() override;

  // The live layer, or null.
  static BattleMaskLayer* sme;

  // The base hook, then the grid over the visible area, every cell dark.
  bool init() override;
  // Clears the cells around the screen point (x, y); n fish in the nets widen the clear circle.
  void LightUpPoint(float x, float y, int n);
  // Fades the darkness in while the hero is far from the goal early in a stage; then darkens every
  // cell and lights the hero and the goal. Nothing without a hero.
  void UpdateUI();
  // Quits the application; nothing is wired to it.
  void menuCloseCallback(engine::Ref* sender);
  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}

  // The cell of row i and column j, or null (outside the grid, or its picture did not load).
  engine::Sprite* getCell(int i, int j) const;

 private:
  void _setAllOpacity(int opacity);

  std::vector<engine::Sprite*> m_cells;  // m_nRows rows of m_nColumns children, row by row
  int m_nRows = 0;
  int m_nColumns = 0;
};
