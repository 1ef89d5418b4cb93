#pragma once
// The log sink of the whole system. On the phone this was the platform log; here every line
// goes to stderr unless a test installs a capture.

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace log {

// Priorities as the platform log numbers them.
enum Priority { kVerbose = 2, kDebug = 3, kInfo = 4, kWarn = 5, kError = 6, kFatal = 7 };

// The game's own tag.
extern const char* const kTag;
// Tag of the engine's own log function.
extern const char* const kEngineTag;
// Tag of the second line of an assertion.
extern const char* const kAssertTag;

// Writes one formatted line.
void Write(int priority, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void WriteV(int priority, const char* tag, const char* fmt, va_list args);

// The game's usual channel: information priority under "libtolvane".
void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The engine's own log function (map and stage loading, network messages).
void EngineLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs a failed assertion as two lines; the caller then returns.
void AssertFailed(const char* text, const char* path, const char* function, int line);

struct Line {
  int priority;
  std::string tag;
  std::string text;
};

using Sink = std::function<void(const Line&)>;
// Replaces the sink; an empty sink restores stderr. Returns the previous one.
Sink SetSink(Sink sink);

// Collects every line while it lives, for tests. Lines still reach stderr when echo is on.
class Capture {
 public:
  explicit Capture(bool echo = false);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> Lines() const;
  std::vector<std::string> Texts() const;
  // True when some line has exactly this text.
  bool Has(const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear();

 private:
  Sink m_previous;
  bool m_echo;
};

}  // namespace log
}  // namespace engine

// The game's everyday log line.
#define LOGI(...) ::engine::log::Info(__VA_ARGS__)

// Assertions never stop the game: they log and return from the calling function.
#define GM_ASSERT_RETURN(cond, text, ...)                                \
  do {                                                                   \
    if (!(cond)) {                                                       \
      ::engine::log::AssertFailed((text), __FILE__, __func__, __LINE__); \
      return __VA_ARGS__;                                                \
    }                                                                    \
  } while (0)
