/*
 * Darkens the screen with a grid of scaled sprites and opens clear circles in it by lowering their
 * opacity. init builds the grid once; after that UpdateUI sets opacities and never moves a cell,
 * so the grid stays fixed to the screen. Each update either sets one shared fade value or resets
 * every cell to full dark and then lights the hero and the goal. That order matters, because
 * lighting can only make a cell clearer. Map positions go through BattleLayer to become screen
 * points first.
 */
#include "Classes/Screens/BattleMaskLayer.h"

#include <algorithm>
#include <cmath>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

int nw = 0;
int nh = 0;

BattleMaskLayer* BattleMaskLayer::sme = nullptr;
const char* const BattleMaskLayer::kCellImage = "data/res/img/region/back_black.png";

namespace {

// Cells per side of the screen, one more so that the last partial cell is covered; at most limit.
int CellsAcross(float length, int limit) {
  // A width of 1280 gives 43.67 and so 43 cells; a height of 720 gives 25.
  const float cells = length / BattleMaskLayer::kCellSize + 1;
  // Written as a negation so that a NaN also ends here instead of reaching the cast to int.
  if (!(cells >= 0)) return 0;
  return cells >= limit ? limit : static_cast<int>(cells);
}

// The first goal among the stage's transfer points, or null.
CSprite* FindGoal() {
  for (CSprite* sprite : CSpriteEngineCenter::transmit) {
    if (sprite && sprite->m_nJob == JOB_TRANSFER_PASS) return sprite;
  }
  return nullptr;
}

}  // namespace

BattleMaskLayer::BattleMaskLayer() {
  sme = this;
}

BattleMaskLayer::~BattleMaskLayer() {
  if (sme == this) sme = nullptr;
}

bool BattleMaskLayer::init() {
  if (!GLayer::init()) return false;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  nw = CellsAcross(visible.width, kMaxColumns);
  nh = CellsAcross(visible.height, kMaxRows);

  // One picture for every cell: a missing one is reported once and leaves the grid empty.
  engine::Sprite* first = engine::Sprite::create(kCellImage);
  engine::Texture2D* texture = first ? first->getTexture() : nullptr;
  if (!texture) return true;
  // Set only once the picture is there, so without it the grid has no rows and getCell returns
  // null for every index.
  m_nRows = nh;
  m_nColumns = nw;
  m_cells.assign(static_cast<size_t>(m_nRows) * m_nColumns, nullptr);
  const float width = static_cast<float>(texture->getPixelsWide());
  const float height = static_cast<float>(texture->getPixelsHigh());
  for (int i = 0; i < m_nRows; ++i) {
    for (int j = 0; j < m_nColumns; ++j) {
      // The sprite that loaded the picture serves as the first cell, and the others share its
      // texture.
      engine::Sprite* cell = (i == 0 && j == 0) ? first : engine::Sprite::createWithTexture(texture);
      if (!cell) continue;
      cell->setPosition(origin.x + kCellSize * j, origin.y + kCellSize * i);
      // Stretches the picture to one cell: an image 60 pixels wide is scaled by 0.5.
      if (width > 0 && height > 0) cell->setScale(kCellSize / width, kCellSize / height);
      cell->setOpacity(kDark);
      addChild(cell);
      m_cells[static_cast<size_t>(i) * m_nColumns + j] = cell;
    }
  }
  return true;
}

// Cells lie row by row, so with 43 columns row 2, column 5 is at index 91.
engine::Sprite* BattleMaskLayer::getCell(int i, int j) const {
  if (i < 0 || j < 0 || i >= m_nRows || j >= m_nColumns) return nullptr;
  return m_cells[static_cast<size_t>(i) * m_nColumns + j];
}

void BattleMaskLayer::_setAllOpacity(int opacity) {
  const uint8_t value = static_cast<uint8_t>(std::max(0, std::min(255, opacity)));
  for (engine::Sprite* cell : m_cells) {
    if (cell) cell->setOpacity(value);
  }
}

// Opacity grows by 30 per cell of distance. With n = 0 the cell at the point gets 30, one four
// cells away gets 123, and from about 6.6 cells on the full 200 remains. The bonus is 1 for 1 to 3
// fish and 2 for 4 to 7; with 8 fish it is 3, and cells within about 2.8 cells are fully clear.
void BattleMaskLayer::LightUpPoint(float x, float y, int n) {
  // Every four fish widen the clear circle by a cell.
  const int bonus = n >= 1 ? n / 4 + 1 : 0;
  for (engine::Sprite* cell : m_cells) {
    if (!cell) continue;
    const float e = (cell->getPositionX() - x) / kCellSize;
    const float f = (cell->getPositionY() - y) / kCellSize;
    int value = static_cast<int>((std::sqrt(e * e + 1 + f * f) - bonus) * kCellSize);
    value = std::max(0, std::min(kDark, value));
    // Never darkens a cell, so overlapping circles keep the clearer value of the two.
    if (value < cell->getOpacity()) cell->setOpacity(static_cast<uint8_t>(value));
  }
}

void BattleMaskLayer::UpdateUI() {
  CSprite* hero = CFactory::spc;
  if (!hero) return;
  CSprite* goal = FindGoal();
  GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage;
  if (goal && stage) {
    // Early in a stage the darkness comes in slowly, the slower the further the goal.
    const float dx = hero->m_vPos.x - goal->m_vPos.x;
    const float dy = hero->m_vPos.y - goal->m_vPos.y;
    // A goal 900 pixels away stretches the fade over about 300 updates; at update 150 the opacity
    // is 99, as the fraction is dropped.
    const double d = std::sqrt(dx * dx + dy * dy + 1) / 3;
    const double count = static_cast<double>(std::max(0LL, stage->m_llUpdateCount));
    if (d > count) {
      _setAllOpacity(static_cast<int>(kDark * count / d));
      return;
    }
  }
  // Wipes the circles of the last update, which would otherwise stay behind as the hero moves.
  _setAllOpacity(kDark);
  BattleLayer* battle = BattleLayer::sme;
  // Without the battle layer there is no camera to convert with, and the grid stays fully dark.
  if (!battle) return;
  const vq::Vector3 at = battle->MapPoint2ScreenPoint(hero->m_vPos);
  LightUpPoint(at.x, at.y, TSingleton<CSPCEngine>::Instance()->m_nets.getCatchedFishNum());
  if (goal) {
    const vq::Vector3 goalAt = battle->MapPoint2ScreenPoint(goal->m_vPos);
    LightUpPoint(goalAt.x, goalAt.y, 0);
  }
}

void BattleMaskLayer::menuCloseCallback(engine::Ref*) {
  engine::Director::getInstance()->end();
}
