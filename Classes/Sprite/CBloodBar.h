#pragma once
// The display aids over a sprite: the blood bar (two progress bars with a title), the floating
// numbers of damage, experience and points gained, and a sprite's list of pending numbers. The actors
// fill the bars, place bars and numbers over themselves every frame and run the list's update.

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmFastList.h"
#include "core/gmString.h"

class CSprite;

namespace engine {
class Node;
}

namespace vq {
class CCGuiFlyLabel;
class CCGuiProcessBar;
}  // namespace vq

class CBloodBar {
 public:
  typedef gm::TStringBase<char> String;

  static const char* const kBackImage;    // "data/res/img/region/back_gray.png"
  static const char* const kFirstImage;   // "data/res/img/region/back_pink.png"
  static const char* const kSecondImage;  // "data/res/img/region/back_hardblue.png"

  CBloodBar();
  // Makes the upper bar (title shown) when first is set and the lower one (title hidden) when second
  // is set, both at the initial value.
  CBloodBar(engine::Node* node, bool first, bool second);
  CBloodBar(const CBloodBar&) = delete;
  CBloodBar& operator=(const CBloodBar&) = delete;
  ~CBloodBar();

  // Back to the defaults; the bars are forgotten, not removed.
  void init();
  void setWidth(float width);
  void setHeight(float height);
  float getWidth() const { return m_fWidth; }
  float getHeight() const { return m_fHeight; }
  void setZOrder(int z);
  // The next four act on the upper bar only.
  void setTitleOpacity(unsigned char opacity);
  void setProcessBarOpacity(unsigned char opacity);
  void hideTitle();
  void showTitle();
  void update() {}
  // Takes both bars off their node; safe to call again.
  void destroy();

  vq::CCGuiProcessBar* m_pFirstBar = nullptr;   // upper, title shown
  vq::CCGuiProcessBar* m_pSecondBar = nullptr;  // lower, title hidden
  float m_fWidth = 20.0f;
  float m_fHeight = 2.0f;
  float m_fInitValue = 100.0f;
  String m_strTitle;
  engine::Node* m_pNode = nullptr;

 private:
  // One bar on the node at (0, 0), at the initial value.
  vq::CCGuiProcessBar* _makeBar(const char* fill, bool titled);
};

// One floating number that rises over a sprite and fades out.
class CFlyInfo : public vq::Object {
 public:
  enum DisplayKind {
    DISPLAY_DAMAGE = 1,       // "-%d", a darker red when the hero's side caused it
    DISPLAY_DAMAGE_DARK = 2,  // "-%d" in the darker red
    DISPLAY_DAMAGE_RED = 3,   // "-%d" in red
    DISPLAY_EXP = 4,          // "exp+%d"
    DISPLAY_HP = 5,           // "hp+%d"
    DISPLAY_MP = 6,           // "mp+%d"
  };

  static const char* const kFont;  // "data/ui/KristenITC_20.fnt"
  static const int kFontSize = 48;
  static const int kDamageLife = 45;
  static const int kGainLife = 70;

  // Makes the label of the display kind on the node and places it at the position; any other kind
  // makes no label and lives 45 frames.
  CFlyInfo(engine::Node* node, int camp, int sourceKind, int displayKind, int number, vq::Vector3 position);
  CFlyInfo(const CFlyInfo&) = delete;
  CFlyInfo& operator=(const CFlyInfo&) = delete;
  ~CFlyInfo() override;

  // x of the sprite; y 50 above it plus 1.5 per frame of age. Nothing without sprite or label.
  void setPosion(CSprite* sprite);
  void setPosion(float x, float y);
  void setZOrder(int z);
  // Takes the label off its node; safe to call again.
  void destroy() override;

  int m_nCamp = 3;
  int m_nSourceKind = 1;
  int m_nNumber = 0;
  int m_nLife = kDamageLife;
  int m_nAge = 0;
  int m_nDisplayKind = DISPLAY_DAMAGE;
  engine::Node* m_pNode = nullptr;
  vq::CCGuiFlyLabel* m_pLabel = nullptr;
};

// A sprite's pending floating numbers; owns them.
class CHurtList : public gm::TFastList<CFlyInfo*, 20> {
 public:
  CHurtList() {}
  CHurtList(const CHurtList&) = delete;
  CHurtList& operator=(const CHurtList&) = delete;
  ~CHurtList() { destroy(); }

  void addElement(CFlyInfo* info);
  // One frame: every number ages and fades; those at the end of their life are deleted.
  void update();
  // Destroys and deletes every number.
  void destroy();
};
