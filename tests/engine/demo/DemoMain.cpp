// The engine demo: opens a window when a display is there (close it or press Escape to quit).
//   tolvane_demo [--headless] [--frames N] [--screenshot FILE] [--root REPOSITORY]
// --headless draws offscreen; --frames stops after N frames; --screenshot saves the last frame.

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoScene.h"
#include "engine/director/Director.h"
#include "launcher/CountArgument.h"

namespace {

// The usage text after the message when there is one; --help prints it on standard output.
int Usage(const char* message, FILE* out = stderr) {
  if (message) std::fprintf(out, "tolvane_demo: %s\n", message);
  std::fprintf(out,
               "usage: tolvane_demo [--headless] [--frames N] [--screenshot FILE] [--root REPOSITORY]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  long frames = -1;
  std::string screenshot;
  std::string root = TOLVANE_SOURCE_ROOT;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--headless") {
      headless = true;
    } else if (a == "--frames" && more) {
      if (!ParseCount(argv[++i], &frames)) return Usage("--frames needs a positive number");
    } else if (a == "--screenshot" && more) {
      screenshot = argv[++i];
    } else if (a == "--root" && more) {
      root = argv[++i];
    } else if (a == "--help" || a == "-h") {
      Usage(nullptr, stdout);
      return 0;
    } else {
      return Usage(("unknown or incomplete option " + a).c_str());
    }
  }
  if (headless && frames < 0) frames = demo::kScreenshotFrame;

  engine::Director* director = engine::Director::getInstance();
  if (!director->openView(demo::kFrameWidth, demo::kFrameHeight,
                          headless ? engine::Director::Display::kOffscreen : engine::Director::Display::kAuto,
                          "tolvane demo")) {
    std::fprintf(stderr, "tolvane_demo: cannot open a view\n");
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  bool display = director->hasWindow() && driver && std::strcmp(driver, "offscreen") != 0 &&
                 std::strcmp(driver, "dummy") != 0;
  if (!headless && !display) {
    // No display here: draw the usual frames offscreen instead of looping forever.
    std::fprintf(stderr, "tolvane_demo: no display, drawing %d frames offscreen\n", demo::kScreenshotFrame);
    if (frames < 0) frames = demo::kScreenshotFrame;
  }
  demo::SetUpEngine(root);
  demo::DemoScene demo;
  if (!demo::BuildDemoScene(&demo)) return 1;
  director->runWithScene(demo.scene);
  director->addKeyListener([director](int key, bool down) {
    if (down && key == SDLK_ESCAPE) director->end();
  });

  if (frames >= 0) {
    for (long f = 0; f < frames && !director->isEnded(); ++f) director->mainLoop();
  } else {
    director->run();
  }
  if (!screenshot.empty() && !director->saveScreenshot(screenshot)) {
    std::fprintf(stderr, "tolvane_demo: cannot save %s\n", screenshot.c_str());
    return 1;
  }
  return 0;
}
