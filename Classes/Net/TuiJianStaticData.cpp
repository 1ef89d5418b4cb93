/*
 * Keeps a table of package names by slot and turns three of those slots into a row of tappable
 * icons. init fills the table; addToLayer then copies its row choice into the pick list, builds an
 * item for each pick whose slot holds a name, and tags the item with that slot. The tag leads a
 * tap back to a store page, since GoStorePage looks the name up in the same table. addToLayer also
 * reseeds the generator the rest of the game draws from, so later draws follow the new seed.
 */
#include "Classes/Net/TuiJianStaticData.h"

#include <cstdint>
#include <vector>

#include "Classes/Net/GNetTuiJianMgr.h"
#include "Classes/Sprite/GSeed.h"
#include "core/gmTimer.h"
#include "engine/director/Director.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemImage.h"

namespace {

// Our own games, slots 1 to 21.
const char* const kBuiltInPackages[] = {
    "com.qm.brinehopper",   "com.qm.kelpkeeper", "com.qm.tidewalker", "com.qm.coralcrown",
    "com.qm.driftlantern",  "com.qm.shellshock", "com.qm.reefrunner", "com.qm.saltmarsh",
    "com.qm.gullwing",      "com.qm.deepbell",   "com.qm.ripplecat",  "com.qm.foamfox",
    "com.qm.pearlpath",     "com.qm.anchorjump", "com.qm.lagoonlark", "com.qm.stormbuoy",
    "com.qm.urchinhill",    "com.qm.wavecomb",   "com.qm.mistharbor", "com.qm.fathomfish",
    "com.qm.lighthousekid",
};
const int kBuiltInCount = sizeof(kBuiltInPackages) / sizeof(kBuiltInPackages[0]);
// Picks in force until addToLayer overwrites the first three; a 0 names no slot.
const int kInitialPicks[TuiJianStaticData::kPickCount] = {4, 8, 10, 0, 0};
// The row that addToLayer shows.
const int kRowPicks[3] = {6, 21, 10};
// The seed when the clock reads 0.
const uint32_t kFallbackSeed = 287475814u;

const float kRightMargin = 30;
const float kBottomMargin = 20;
const double kIconStep = 1.5;
const float kIconScale = 1.2f;

}  // namespace

void TuiJianStaticData::init() {
  for (int n = 0; n < kPickCount; ++n) m_nPickIndex[n] = kInitialPicks[n];
  for (int slot = 0; slot < kSlotCount; ++slot) m_strPackageName[slot].clear();
  for (int i = 0; i < kBuiltInCount; ++i) m_strPackageName[i + 1] = kBuiltInPackages[i];
  // One past the last filled slot: 21 names in slots 1 to 21 give 22.
  m_nCount = kBuiltInCount + 1;
}

const TuiJianStaticData::String& TuiJianStaticData::getPackageName(int slot) const {
  return (slot >= 0 && slot < kSlotCount) ? m_strPackageName[slot] : String::EmptyString();
}

void TuiJianStaticData::addToLayer(engine::Node* layer, engine::MenuHandler onPressed) {
  if (!layer) return;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();

  // Wrapped to 32 bits through a wider integer: a long uptime is past the range of unsigned int.
  const double millis = static_cast<double>(gm::Timer::CurrentTime()) * 1000;
  // A clock reading of 5,000,000 makes 5,000,000,000 ms, which wraps to 705,032,704.
  const uint32_t seed = millis > 0 ? static_cast<uint32_t>(static_cast<unsigned long long>(millis)) : 0;
  // The game's one generator: a drawn slot comes from it like every other draw of the game.
  GSeed::Set(seed ? seed : kFallbackSeed);
  for (int n = 0; n < 3; ++n) m_nPickIndex[n] = kRowPicks[n];

  engine::MenuItem* icons[3] = {nullptr, nullptr, nullptr};
  int previous = -1;
  for (int n = 0; n < 3; ++n) {
    int d = m_nPickIndex[n];
    if (d == 0 && m_nCount > 1) {
      // With a count of 22, r runs from 0 to 20 and the slot from 1 to 21, so slot 0 is never
      // drawn.
      const uint32_t r = GSeed::Next() % static_cast<uint32_t>(m_nCount - 1);
      d = static_cast<int>(r) + 1;
      if (n > 0 && d == previous) {
        // A repeat of the icon placed before moves on by one slot: r = 4 gave 5 and now gives 6,
        // while r = 20 gave 21 and now wraps to 0, which becomes 1.
        d = static_cast<int>((r + 2) % static_cast<uint32_t>(m_nCount));
        if (d == 0) d = 1;
      }
    }
    if (d <= 0 || d >= kSlotCount || m_strPackageName[d].empty()) continue;
    const String image = String::Format("data/res/img/tuijianicon/%d.png", d);
    engine::MenuItemImage* item =
        engine::MenuItemImage::create(image.c_str(), image.c_str(), layer, onPressed);
    if (!item) continue;
    const engine::Size content = item->getContentSize();
    // With an origin of 0, a view 1280 wide and icons 100 wide, x comes to 1200, 1050 and 900. The
    // step of 1.5 widths leaves a gap of 30 once the icons are scaled by 1.2.
    const float x = static_cast<float>((origin.x + visible.width - kRightMargin - content.width / 2) -
                                       kIconStep * content.width * n);
    item->setPosition(x, origin.y + kBottomMargin + content.height / 2);
    item->setVisible(true);
    item->setTag(d);
    item->setScale(kIconScale);
    icons[n] = item;
    previous = d;
  }
  // A missing icon ends the row.
  std::vector<engine::MenuItem*> row;
  for (int n = 0; n < 3 && icons[n]; ++n) row.push_back(icons[n]);
  engine::Menu* menu = engine::Menu::create(row);
  menu->setPosition(0, 0);
  layer->addChild(menu, 1);
}

void TuiJianStaticData::GoStorePage(int slot) const {
  if (slot < 1 || slot >= kSlotCount || m_strPackageName[slot].empty()) return;
  GNetTuiJianMgr::OpenStorePage(m_strPackageName[slot]);
}
