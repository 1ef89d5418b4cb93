// tolvane: the game on the desktop. It plays the Java side's part: hands over the paths, makes the
// renderer's first initialisation with the window size, renders one frame at a time, and turns
// the keyboard into the back and volume keys; the mouse reaches the game as touches.
//
//   tolvane [--assets DIR] [--data DIR] [--headless] [--frames N] [--screenshot FILE] [--touches FILE]
//
// A touches file scripts the finger of a run, one touch per line: "FRAME down|move|up X Y", with
// FRAME counted from 1 and X, Y in window pixels from the top left, as the mouse gives them. Each
// touch is handed to the game just before its frame. Blank lines and lines starting with # are skipped.
//
// Keys: Escape is the phone's back key, + and - its volume keys. Settings and saves go to the
// user's data folder ($XDG_DATA_HOME/tolvane, else ~/.local/share/tolvane) unless --data says.

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The usage text, after the message when there is one; --help pages it on standard output.
int Usage(const char* message, FILE* out = stderr) {
  if (message) std::fprintf(out, "tolvane: %s\n", message);
  std::fprintf(out,
               "usage: tolvane [--assets DIR] [--data DIR] [--headless] [--frames N] [--screenshot FILE]\n"
               "               [--touches FILE]\n"
               "  --assets DIR       the game's packaged files (default: the repository's assets/)\n"
               "  --data DIR         where settings and saves go (default: the user's data folder)\n"
               "  --headless         no window; runs %ld frames unless --frames says otherwise\n"
               "  --frames N         stop after N frames\n"
               "  --screenshot FILE  save the last frame as a PNG\n"
               "  --touches FILE     touches to play, one a line: FRAME down|move|up X Y (window pixels)\n"
               "keys: Escape is the back key, + and - turn the volume up and down\n",
               kHeadlessFrames);
  return 2;
}

// "1 frame", "2 frames".
std::string Frames(long count) {
  return std::to_string(count) + (count == 1 ? " frame" : " frames");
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
      Usage(nullptr, stdout);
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

// False (with a message) when the file cannot be read or a line is not a touch.
bool ReadTouches(const std::string& path, std::vector<ScriptedTouch>* out) {
  FILE* file = std::fopen(path.c_str(), "r");
  int error = file ? 0 : errno;
  struct stat st {};
  // A folder opens like a file and then reads as nothing.
  if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
  char* buffer = nullptr;
  size_t capacity = 0;
  bool ok = error == 0;
  for (int number = 1; ok && getline(&buffer, &capacity, file) >= 0; ++number) {
    std::string line(buffer);
    size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    ScriptedTouch touch{};
    std::string rest;
    ok = static_cast<bool>(fields >> touch.frame >> touch.phase >> touch.x >> touch.y) && !(fields >> rest) &&
         touch.frame > 0 && (touch.phase == "down" || touch.phase == "move" || touch.phase == "up");
    if (!ok) std::fprintf(stderr, "tolvane: %s:%d: expected FRAME down|move|up X Y\n", path.c_str(), number);
    if (ok) out->push_back(touch);
  }
  if (ok && file && std::ferror(file)) {
    error = errno;
    ok = false;
  }
  if (error)
    std::fprintf(stderr, "tolvane: cannot read the touches file %s: %s\n", path.c_str(),
                 std::strerror(error));
  std::free(buffer);
  if (file) std::fclose(file);
  return ok;
}

// 0 when a file can be written at path later on, else the reason as an errno value.
int CannotWrite(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

// libwayland prints an error of its own when it has no runtime folder to find a compositor in.
// Without one there is no Wayland display to be had, so SDL does not go looking for it; every other
// driver keeps SDL's order. A driver the user asks for is left alone.
void SkipWaylandWithoutRuntimeFolder() {
  if (std::getenv("SDL_VIDEODRIVER")) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if ((runtime && runtime[0] == '/') || (display && display[0] == '/')) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || std::strcmp(name, "wayland") == 0) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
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
  // The game starts from its settings file: a folder without it is not the game's pack.
  const std::string config = assets + "/pack0/config.xml";
  if (stat(config.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "tolvane: %s holds no game pack (no pack0/config.xml)\n", options.assets.c_str());
    return 1;
  }
  // Found out now rather than after every frame has run.
  if (!options.screenshot.empty()) {
    if (int error = CannotWrite(options.screenshot)) {
      std::fprintf(stderr, "tolvane: cannot save the screenshot %s: %s\n", options.screenshot.c_str(),
                   std::strerror(error));
      return 1;
    }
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
  if (display == Display::kAuto) SkipWaylandWithoutRuntimeFolder();
  if (!director->openView(kWidth, kHeight, display)) {
    std::fprintf(stderr, "tolvane: cannot open the view\n");
    return 1;
  }
  director->addKeyListener(OnKey);
  if (!options.headless && !HasRealWindow(director)) {
    // Nothing to show on: behave like a headless run instead of drawing offscreen for ever.
    if (options.frames < 0) options.frames = kHeadlessFrames;
    std::fprintf(stderr, "tolvane: no display, running %s headless\n", Frames(options.frames).c_str());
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
  LOGI("tolvane: %s", Frames(frame).c_str());
  return status;
}
