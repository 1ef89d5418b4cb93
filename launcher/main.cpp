// tolvane: the game on the desktop. It plays the Java side's part: hands over the paths, makes the
// renderer's first initialisation with the window size, renders one frame at a time, and turns
// the keyboard into the back and volume keys; the mouse reaches the game as touches.
//
//   tolvane [--assets DIR] [--data DIR] [--headless] [--frames N] [--screenshot FILE] [--touches FILE]
//
// A touches file scripts the finger of a run, one touch per line: "FRAME down|move|up X Y", with
// FRAME counted from 1 and X, Y in window pixels from the top left, as the mouse gives them. Each
// touch is handed to the game just before its frame. Blank lines and lines starting with # are skipped.

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/gmArchive.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/touch/TouchDispatcher.h"
#include "jni/mainAndroidJNI.h"

namespace {

const int kWidth = 960;
const int kHeight = 640;
const long kHeadlessFrames = 120;

struct Options {
  std::string assets = TOLVANE_DEFAULT_ASSETS;
  std::string data;
  bool headless = false;
  long frames = -1;
  std::string screenshot;
  std::string touches;
};

struct ScriptedTouch {
  long frame;
  std::string phase;
  float x;
  float y;
};

// A window on a real display, not SDL's offscreen or dummy stand-ins.
bool HasRealWindow(engine::Director* director) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return director->hasWindow() && driver && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

int Usage(const char* message) {
  if (message) std::fprintf(stderr, "tolvane: %s\n", message);
  std::fprintf(stderr,
               "usage: tolvane [--assets DIR] [--data DIR] [--headless] [--frames N] [--screenshot FILE]\n"
               "               [--touches FILE]\n"
               "  --assets DIR       the game's packaged files (default: the repository's assets/)\n"
               "  --data DIR         where settings and saves go (default: the user's data folder)\n"
               "  --headless         no window; runs %ld frames unless --frames says otherwise\n"
               "  --frames N         stop after N frames\n"
               "  --screenshot FILE  save the last frame as a PNG\n"
               "  --touches FILE     touches to play, one a line: FRAME down|move|up X Y (window pixels)\n",
               kHeadlessFrames);
  return 2;
}

bool ParseCount(const char* text, long* out) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno || end == text || *end || value <= 0) return false;
  *out = value;
  return true;
}

// -1 on a bad command line (after the usage text), 0 to go on.
int Parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options->headless = true;
    } else if (arg == "--assets" && hasValue) {
      options->assets = argv[++i];
    } else if (arg == "--data" && hasValue) {
      options->data = argv[++i];
    } else if (arg == "--screenshot" && hasValue) {
      options->screenshot = argv[++i];
    } else if (arg == "--touches" && hasValue) {
      options->touches = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ParseCount(argv[++i], &options->frames)) return Usage("--frames needs a positive number"), -1;
    } else if (arg == "--help" || arg == "-h") {
      Usage(nullptr);
      std::exit(0);
    } else {
      return Usage(("unknown or incomplete option " + arg).c_str()), -1;
    }
  }
  if (options->headless && options->frames < 0) options->frames = kHeadlessFrames;
  return 0;
}

// $XDG_DATA_HOME/tolvane, else ~/.local/share/tolvane.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/tolvane";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/tolvane";
  return "tolvane-data";
}

std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return std::string();
  return resolved;
}

// False (with a message naming the line) when the file is missing or a line is not a touch.
bool ReadTouches(const std::string& path, std::vector<ScriptedTouch>* out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "tolvane: cannot read the touches file %s\n", path.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    ScriptedTouch touch{};
    std::string rest;
    bool ok = static_cast<bool>(fields >> touch.frame >> touch.phase >> touch.x >> touch.y) &&
              !(fields >> rest) && touch.frame > 0 &&
              (touch.phase == "down" || touch.phase == "move" || touch.phase == "up");
    if (!ok) {
      std::fprintf(stderr, "tolvane: %s:%d: expected FRAME down|move|up X Y\n", path.c_str(), number);
      return false;
    }
    out->push_back(touch);
  }
  return true;
}

// Hands the touches of one frame to the game, in the order of the file.
void PlayTouches(const std::vector<ScriptedTouch>& touches, long frame) {
  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  for (const ScriptedTouch& t : touches) {
    if (t.frame != frame) continue;
    engine::Vec2 at = dispatcher->getViewMapping().toDesign(t.x, t.y);
    LOGI("tolvane: frame %ld touch %s at %.0f,%.0f", frame, t.phase.c_str(), at.x, at.y);
    if (t.phase == "down")
      dispatcher->touchBegan(0, at);
    else if (t.phase == "move")
      dispatcher->touchMoved(0, at);
    else
      dispatcher->touchEnded(0, at);
  }
}

void OnKey(int keycode, bool pressed) {
  if (!pressed) return;
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      AndroidJNI::BackKeyDown();
      break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      AndroidJNI::KeyVolumeUp();
      break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      AndroidJNI::KeyVolumeDown();
      break;
    default:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (Parse(argc, argv, &options) != 0) return 2;

  std::vector<ScriptedTouch> touches;
  if (!options.touches.empty() && !ReadTouches(options.touches, &touches)) return 2;

  std::string assets = Absolute(options.assets);
  struct stat st {};
  if (assets.empty() || stat(assets.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "tolvane: no assets folder at %s\n", options.assets.c_str());
    return 1;
  }
  std::string wanted = options.data.empty() ? DefaultDataDir() : options.data;
  // The folder maker wants a full path: a relative one is under the working folder.
  if (wanted[0] != '/') wanted = Absolute(".") + "/" + wanted;
  std::string data;
  if (!gm::Archive::_RecurMkDir(wanted.c_str()) || (data = Absolute(wanted)).empty()) {
    std::fprintf(stderr, "tolvane: cannot make the data folder %s\n", wanted.c_str());
    return 1;
  }

  // The engine reads the package and writes under the data folder; the game's own roots follow.
  engine::FileUtils::getInstance()->setPackageRoot(assets);
  engine::FileUtils::getInstance()->setWritablePath(data);
  AndroidJNI::SetDefaultPath(data);
  size_t slash = assets.find_last_of('/');
  AndroidJNI::SetDefaultAssetPath(slash == 0 ? "/" : assets.substr(0, slash), assets.substr(slash + 1));

  engine::Director* director = engine::Director::getInstance();
  using Display = engine::Director::Display;
  Display display =
      options.headless ? (options.screenshot.empty() ? Display::kNull : Display::kOffscreen) : Display::kAuto;
  if (!director->openView(kWidth, kHeight, display)) {
    std::fprintf(stderr, "tolvane: cannot open the view\n");
    return 1;
  }
  director->addKeyListener(OnKey);
  if (!options.headless && !HasRealWindow(director)) {
    // Nothing to show on: behave like a headless run instead of drawing offscreen for ever.
    if (options.frames < 0) options.frames = kHeadlessFrames;
    std::fprintf(stderr, "tolvane: no display, running %ld frames headless\n", options.frames);
  }

  AndroidJNI::RendererInit(kWidth, kHeight);
  long frame = 0;
  using Clock = std::chrono::steady_clock;
  while (!director->isEnded() && (options.frames < 0 || frame < options.frames)) {
    Clock::time_point start = Clock::now();
    PlayTouches(touches, frame + 1);
    AndroidJNI::Render();
    ++frame;
    if (director->hasWindow()) {
      auto interval = std::chrono::duration<double>(director->getAnimationInterval());
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(interval));
    }
  }

  int status = 0;
  if (!options.screenshot.empty() && !director->saveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "tolvane: cannot save the screenshot %s\n", options.screenshot.c_str());
    status = 1;
  }
  AndroidJNI::Done();
  LOGI("tolvane: %ld frames", frame);
  return status;
}
