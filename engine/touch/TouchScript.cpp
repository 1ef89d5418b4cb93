/*
 * Reads and writes touch scripts as text. ParseTouchScript turns each line into a ScriptedTouch
 * and stops at the first bad one, FormatTouch writes a line in the same form, and LastFrame finds
 * the highest frame in a list. The phase words are the same in both directions, but a cancel has
 * no word of its own and does not survive the round trip.
 */
#include "engine/touch/TouchScript.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace engine {

namespace {

// Fingers the platform numbers; a script naming more is more likely a typo than a hand.
const int kMaxFinger = 63;

bool ParsePhase(const std::string& word, TouchPhase* phase) {
  if (word == "down") {
    *phase = TouchPhase::kDown;
  } else if (word == "move") {
    *phase = TouchPhase::kMove;
  } else if (word == "up") {
    *phase = TouchPhase::kUp;
  } else {
    return false;
  }
  return true;
}

const char* PhaseWord(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::kDown:
      return "down";
    case TouchPhase::kMove:
      return "move";
    default:
      return "up";
  }
}

}  // namespace

bool ParseTouchScript(const std::string& text, std::vector<ScriptedTouch>* out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  // Skipped lines are counted too, so the number in the error is the line's place in the text.
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    ScriptedTouch touch;
    std::string phase, rest;
    bool ok = static_cast<bool>(fields >> touch.frame >> phase >> touch.x >> touch.y) && touch.frame > 0 &&
              ParsePhase(phase, &touch.phase) && std::isfinite(touch.x) && std::isfinite(touch.y);
    // The finger is read only if something follows Y: "5 down 10 20" keeps finger 0, "5 down 10 20
    // 2" gives 2, and anything more makes the line bad.
    if (ok && (fields >> std::ws, !fields.eof())) {
      ok = static_cast<bool>(fields >> touch.finger) && touch.finger >= 0 && touch.finger <= kMaxFinger &&
           !(fields >> rest);
    }
    if (!ok) {
      if (error) *error = "line " + std::to_string(number) + ": expected FRAME down|move|up X Y [FINGER]";
      return false;
    }
    // Appended without clearing, so touches already in out stay ahead of these.
    out->push_back(touch);
  }
  return true;
}

std::string FormatTouch(const ScriptedTouch& touch) {
  char text[96];
  // Window pixels are whole on every platform we record from; %g keeps a scaled one exact enough.
  std::snprintf(text, sizeof(text), "%ld %s %g %g %d\n", touch.frame, PhaseWord(touch.phase), touch.x,
                touch.y, touch.finger);
  return text;
}

long LastFrame(const std::vector<ScriptedTouch>& touches) {
  long last = 0;
  for (const ScriptedTouch& t : touches) last = t.frame > last ? t.frame : last;
  return last;
}

}  // namespace engine
