/*
 * Looks tip keys up in the string table and passes the text to the battle controls, doing nothing
 * while those controls do not exist.
 */
#include "Classes/Stage/StageTips.h"

#include "Classes/Screens/BattleUILayer.h"
#include "core/gmInternational.h"

namespace StageTips {

const char* const kFinishTip = "stage finish,find and get the key to get the way out.";

void Show(const gm::TStringBase<char>& key) {
  ShowText(gm::International::Get(key));
}

void ShowText(const gm::TStringBase<char>& text) {
  if (BattleUILayer::sme) BattleUILayer::sme->ShowTip(text);
}

void Hide() {
  if (BattleUILayer::sme) BattleUILayer::sme->HideTip();
}

}  // namespace StageTips
