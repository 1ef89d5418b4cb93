#pragma once
// The built-in list of other games to recommend, by slot (slot 0 stays empty), and a row of three of
// their icons ("data/res/img/tuijianicon/N.png" for slot N) for a screen.

#include "core/gmSingleton.h"
#include "core/gmString.h"
#include "engine/menus/MenuItem.h"
#include "engine/nodes/Node.h"

class TuiJianStaticData : public TSingleton<TuiJianStaticData> {
 public:
  typedef gm::TStringBase<char> String;

  static constexpr int kPickCount = 5;
  static constexpr int kSlotCount = 50;

  TuiJianStaticData() { init(); }

  // Fills the list; the constructor runs it.
  void init();
  // Three icons of the list in a row at the bottom right of the layer (a menu at z-order 1), the first
  // rightmost. Each item calls onPressed on the layer with the slot as its tag. Seeds GSeed from the
  // clock.
  void addToLayer(engine::Node* layer, engine::MenuHandler onPressed);
  // Opens the store page of slot n (1 to 49); nothing for an empty slot. The screen's callback for
  // the icons of addToLayer hands its sender's tag here.
  void GoStorePage(int slot) const;

  const String& getPackageName(int slot) const;
  int getPickIndex(int n) const { return (n >= 0 && n < kPickCount) ? m_nPickIndex[n] : 0; }
  int getCount() const { return m_nCount; }

 private:
  int m_nPickIndex[kPickCount];
  String m_strPackageName[kSlotCount];
  int m_nCount;
};
