#pragma once
// Touch scripts: the launcher's --touches and --record files and the tests' scripted runs share one
// format, one touch a line: "FRAME down|move|up X Y [FINGER]", FRAME counted from 1, X and Y in
// window pixels from the top left, FINGER a whole number from 0 (a line without one is finger 0).
// Blank lines and lines starting with # are skipped.

#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { kDown, kMove, kUp, kCancel };

struct ScriptedTouch {
  long frame = 0;
  TouchPhase phase = TouchPhase::kDown;
  float x = 0;
  float y = 0;
  int finger = 0;
};

// The touches of a script, in file order. False on the first bad line, with "line N: expected
// FRAME down|move|up X Y [FINGER]" in *error; out then holds the lines before it.
bool ParseTouchScript(const std::string& text, std::vector<ScriptedTouch>* out, std::string* error);
// One line of a script, newline included. A cancelled touch is written as its finger's up.
std::string FormatTouch(const ScriptedTouch& touch);
// The last frame a script names, 0 for none.
long LastFrame(const std::vector<ScriptedTouch>& touches);

}  // namespace engine
