#pragma once
// A raw text log in a file under the writable root, for code that wants a log of its own beside
// the platform log. Takes no lock: callers on several threads serialise their Log calls.

#include "core/gmString.h"

namespace gm {

class FileWriter;

class Logger {
 public:
  // The file Log opens when Init was not called, under the writable root.
  static const char* const kDefaultFile;

  Logger();
  ~Logger();

  // Starts the log afresh in path (resolved as the file writer resolves names); null is the empty
  // name.
  void Init(const char* path);
  // Appends length bytes of text as they are (a negative length: up to the NUL). A write that
  // fails, for example on a full disk, loses those bytes and nothing else.
  void Log(const char* text, int length);
  // Closes the file.
  void Destory();

 private:
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  FileWriter* m_pWriter;
};

}  // namespace gm
