#pragma once
// The tip line of the battle controls, written by the stages through the string table.

#include "core/gmString.h"

namespace StageTips {
// The key's text from the string table (the key itself when missing), when the controls exist.
void Show(const gm::TStringBase<char>& key);
// Shows text as it is.
void ShowText(const gm::TStringBase<char>& text);
void Hide();

// Shown while the goal is open.
extern const char* const kFinishTip;  // "stage finish,find and get the key to get the way out."
}  // namespace StageTips
