// tolvane: the game on the desktop. It plays the Java side's part: hands over the paths, makes the
// renderer's first initialisation with the window size, renders one frame at a time, and turns
// the keyboard into the back and volume keys and fingers on the battle buttons; the mouse and the
// fingers on a touch screen reach the game as touches.
//
//   tolvane [--assets DIR] [--data DIR] [--headless] [--frames N] [--screenshot FILE] [--touches FILE]
//           [--record FILE] [--seed N]
//
// A touches file scripts the fingers of a run, one touch per line: "FRAME down|move|up X Y [FINGER]",
// with FRAME counted from 1, X, Y in window pixels from the top left, as the mouse gives them, and
// FINGER from 0 (0 when left out). Each touch is handed to the game just before its frame. Blank
// lines and lines starting with # are skipped. --record writes the touches of the session in that
// format.
//
// Headless, recording and replaying runs tick the game's clock by one frame's time a frame, so that
// every timer counts frames: with the same pack, seed and touches such a run is the same run.
//
// Keys: in a battle the left and right arrows hold the walk buttons, the up arrow or space the jump
// button and X the attack button, as fingers would (a recording keeps them as touches); Escape is
// the phone's back key, + and - its volume keys. The window can be resized: the game keeps its
// layout, letterboxed. Settings and saves go to the user's data folder ($XDG_DATA_HOME/tolvane,
// else ~/.local/share/tolvane) unless --data says.

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Sprite/GSeed.h"
#include "core/gmArchive.h"
#include "core/gmTimer.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/touch/TouchScript.h"
#include "jni/mainAndroidJNI.h"
#include "launcher/CountArgument.h"
#include "launcher/DesktopControls.h"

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
  std::string record;
  bool seeded = false;
  uint32_t seed = 0;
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
               "               [--touches FILE] [--record FILE] [--seed N]\n"
               "  --assets DIR       the game's packaged files (default: the repository's assets/)\n"
               "  --data DIR         where settings and saves go (default: the user's data folder)\n"
               "  --headless         no window; runs %ld frames unless --frames says otherwise\n"
               "  --frames N         stop after N frames\n"
               "  --screenshot FILE  save the last frame as a PNG\n"
               "  --touches FILE     touches to play, one a line: FRAME down|move|up X Y [FINGER]\n"
               "                     (window pixels, frames from 1, finger 0 when left out)\n"
               "  --record FILE      write the session's touches to FILE in the --touches format\n"
               "  --seed N           start the game's random numbers from N (0 to 4294967295)\n"
               "keys: in a battle the left and right arrows walk, up or space jumps and X shoots;\n"
               "      Escape is the back key, + and - turn the volume up and down\n",
               kHeadlessFrames);
  return 2;
}

// "1 frame", "2 frames".
std::string Frames(long count) {
  return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

bool ParseSeed(const char* text, uint32_t* out) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno || end == text || *end || text[0] == '-' || value > 0xFFFFFFFFull) return false;
  *out = static_cast<uint32_t>(value);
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
    } else if (arg == "--record" && hasValue) {
      options->record = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      if (!ParseSeed(argv[++i], &options->seed))
        return Usage("--seed needs a whole number from 0 to 4294967295"), -1;
      options->seeded = true;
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
bool ReadTouches(const std::string& path, std::vector<engine::ScriptedTouch>* out) {
  FILE* file = std::fopen(path.c_str(), "r");
  int error = file ? 0 : errno;
  struct stat st {};
  // A folder opens like a file and then reads as nothing.
  if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
  std::string text;
  if (!error) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
    if (std::ferror(file)) error = errno ? errno : EIO;
  }
  if (file) std::fclose(file);
  if (error) {
    std::fprintf(stderr, "tolvane: cannot read the touches file %s: %s\n", path.c_str(),
                 std::strerror(error));
    return false;
  }
  std::string message;
  if (!engine::ParseTouchScript(text, out, &message)) {
    // "line N: ..." becomes "FILE:N: ...", as compilers say it.
    std::fprintf(stderr, "tolvane: %s:%s\n", path.c_str(), message.substr(5).c_str());
    return false;
  }
  return true;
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

const char* PhaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::kDown:
      return "down";
    case engine::TouchPhase::kMove:
      return "move";
    case engine::TouchPhase::kUp:
      return "up";
    default:
      return "cancel";
  }
}

// Hands the touches of one frame to the game, in the order of the file.
void PlayTouches(const std::vector<engine::ScriptedTouch>& touches, long frame) {
  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  for (const engine::ScriptedTouch& t : touches) {
    if (t.frame != frame) continue;
    engine::Vec2 at = dispatcher->getViewMapping().toDesign(t.x, t.y);
    if (t.finger == 0)
      LOGI("tolvane: frame %ld touch %s at %.0f,%.0f", frame, PhaseName(t.phase), at.x, at.y);
    else
      LOGI("tolvane: frame %ld touch %s at %.0f,%.0f finger %d", frame, PhaseName(t.phase), at.x, at.y,
           t.finger);
    dispatcher->windowTouch(t.phase, t.finger, t.x, t.y);
  }
}

// The touches of the session, written as they come so that a run that dies keeps what it had.
class Recorder {
 public:
  bool open(const std::string& path) {
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) return false;
    std::fprintf(m_file, "# tolvane --record: FRAME down|move|up X Y FINGER\n");
    return true;
  }
  void close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
  }
  // The frame the touch goes in with: input is read at the start of a frame.
  void setFrame(long frame) { m_frame = frame; }
  void write(engine::TouchPhase phase, int finger, float px, float py) {
    if (!m_file) return;
    engine::ScriptedTouch touch;
    touch.frame = m_frame;
    touch.phase = phase;
    touch.x = px;
    touch.y = py;
    touch.finger = finger;
    std::fputs(engine::FormatTouch(touch).c_str(), m_file);
    std::fflush(m_file);
  }

 private:
  FILE* m_file = nullptr;
  long m_frame = 1;
};

Recorder g_recorder;
long g_clockFrame = 0;
DesktopControls* g_controls = nullptr;  // main's

void OnKey(int keycode, bool pressed) {
  // The battle buttons' keys are fingers; the others are the phone's keys.
  if (DesktopControls::ButtonFor(keycode)) {
    if (g_controls) g_controls->OnKey(keycode, pressed);
    return;
  }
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

  std::vector<engine::ScriptedTouch> touches;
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
  if (!options.record.empty()) {
    if (int error = CannotWrite(options.record)) {
      std::fprintf(stderr, "tolvane: cannot write the record %s: %s\n", options.record.c_str(),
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
  if (!options.screenshot.empty()) director->keepFramesForScreenshots();
  DesktopControls controls;
  g_controls = &controls;
  director->addKeyListener(OnKey);
  if (!options.headless && !HasRealWindow(director)) {
    // Nothing to show on: behave like a headless run instead of drawing offscreen for ever.
    if (options.frames < 0) options.frames = kHeadlessFrames;
    std::fprintf(stderr, "tolvane: no display, running %s headless\n", Frames(options.frames).c_str());
  }

  // A frame's time a frame, not the machine's: the click recogniser and every timer count frames.
  if (options.headless || !options.record.empty() || !options.touches.empty()) {
    const double step = director->getAnimationInterval();
    gm::Timer::SetTimeSource([step] { return static_cast<int64_t>(g_clockFrame * step * 1e9); });
  }
  if (options.seeded) GSeed::Set(options.seed);
  if (!options.record.empty()) {
    if (!g_recorder.open(options.record)) {
      std::fprintf(stderr, "tolvane: cannot write the record %s: %s\n", options.record.c_str(),
                   std::strerror(errno));
      return 1;
    }
    engine::TouchDispatcher::getInstance()->setWindowTouchObserver(
        [](engine::TouchPhase phase, int finger, float px, float py) {
          g_recorder.write(phase, finger, px, py);
        });
  }

  AndroidJNI::RendererInit(kWidth, kHeight);
  long frame = 0;
  using Clock = std::chrono::steady_clock;
  while (!director->isEnded() && (options.frames < 0 || frame < options.frames)) {
    Clock::time_point start = Clock::now();
    g_clockFrame = frame + 1;
    g_recorder.setFrame(frame + 1);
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
  g_controls = nullptr;
  engine::TouchDispatcher::getInstance()->setWindowTouchObserver(nullptr);
  g_recorder.close();
  LOGI("tolvane: %s", Frames(frame).c_str());
  return status;
}
