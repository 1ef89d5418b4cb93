/*
 * Formats printf-style lines and hands each to one process-wide sink, or to stderr when none is
 * set. The variadic functions all lead to WriteV, which builds the text, and Emit, which picks the
 * destination. Capture installs its own sink on construction and puts the previous one back on
 * destruction, so captures must end in reverse order. They share one line buffer, which each new
 * capture empties.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace log {

const char* const kTag = "libtolvane";
const char* const kEngineTag = "tolvane-engine";
const char* const kAssertTag = "tolvane-assert";

namespace {

// Lines can come from the HTTP worker or Java threads too.
std::mutex& SinkMutex() {
  // Built on first use, so logging also works while other static objects are still being
  // constructed.
  static std::mutex m;
  return m;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

char PriorityLetter(int priority) {
  switch (priority) {
    case kVerbose:
      return 'V';
    case kDebug:
      return 'D';
    case kInfo:
      return 'I';
    case kWarn:
      return 'W';
    case kError:
      return 'E';
    case kFatal:
      return 'F';
    default:
      return '?';
  }
}

// Some of the game's lines end in a line break of their own; those get no second one.
void ToStderr(const Line& line) {
  const bool ended = !line.text.empty() && line.text.back() == '\n';
  std::fprintf(stderr, "%c/%s: %s%s", PriorityLetter(line.priority), line.tag.c_str(), line.text.c_str(),
               ended ? "" : "\n");
}

void Emit(Line line) {
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    // The sink is copied under the lock and called outside it, so a sink may itself log or replace
    // the sink without deadlocking.
    sink = CurrentSink();
  }
  if (sink) {
    sink(line);
  } else {
    ToStderr(line);
  }
}

}  // namespace

void WriteV(int priority, const char* tag, const char* fmt, va_list args) {
  va_list copy;
  // Formatting takes two passes and a va_list can be read only once, so the measuring pass gets
  // the copy.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt ? fmt : "", copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    // The extra byte is for the terminating NUL: for "abc" n is 3, the buffer holds 4, and the
    // text is cut back to 3. An empty result or a formatting error skips this and emits an empty
    // line.
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&text[0], text.size(), fmt, args);
    text.resize(static_cast<size_t>(n));
  }
  Emit(Line{priority, tag ? tag : "", std::move(text)});
}

void Write(int priority, const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  WriteV(priority, tag, fmt, args);
  va_end(args);
}

void Info(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  WriteV(kInfo, kTag, fmt, args);
  va_end(args);
}

void EngineLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  WriteV(kDebug, kEngineTag, fmt, args);
  va_end(args);
}

void AssertFailed(const char* text, const char* path, const char* function, int line) {
  EngineLog("Assert failed: %s", text ? text : "");
  Write(kError, kAssertTag, "%s function:%s line:%d", path ? path : "", function ? function : "", line);
}

Sink SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

namespace {
std::mutex& CaptureMutex() {
  static std::mutex m;
  return m;
}
std::vector<Line>& Captured() {
  static std::vector<Line> lines;
  return lines;
}
}  // namespace

Capture::Capture(bool echo) : m_echo(echo) {
  {
    std::lock_guard<std::mutex> lock(CaptureMutex());
    Captured().clear();
  }
  // Copied to a local so that the lambda holds no pointer to this object; a line already on its
  // way in Emit can arrive after the capture is gone.
  bool echoLines = m_echo;
  m_previous = SetSink([echoLines](const Line& line) {
    {
      std::lock_guard<std::mutex> lock(CaptureMutex());
      Captured().push_back(line);
    }
    if (echoLines) ToStderr(line);
  });
}

Capture::~Capture() {
  SetSink(std::move(m_previous));
}

std::vector<Line> Capture::Lines() const {
  std::lock_guard<std::mutex> lock(CaptureMutex());
  // The copy is made before the lock is released, so callers can walk it while other threads go on
  // logging.
  return Captured();
}

std::vector<std::string> Capture::Texts() const {
  std::vector<std::string> texts;
  for (const Line& line : Lines()) texts.push_back(line.text);
  return texts;
}

bool Capture::Has(const std::string& text) const {
  return Count(text) > 0;
}

int Capture::Count(const std::string& text) const {
  int n = 0;
  for (const Line& line : Lines()) {
    // The whole text must match, including a line break at its end if the line was logged with
    // one.
    if (line.text == text) ++n;
  }
  return n;
}

void Capture::Clear() {
  std::lock_guard<std::mutex> lock(CaptureMutex());
  Captured().clear();
}

}  // namespace log
}  // namespace engine
