#include "core/gmLogger.h"

#include <cstring>

#include "core/gmFile.h"

namespace gm {

// Relative, so that it lands under the writable root and not at the file-system root.
const char* const Logger::kDefaultFile = "log_gm.txt";

Logger::Logger() : m_pWriter(nullptr) {}

Logger::~Logger() {
  Destory();
}

void Logger::Init(const char* path) {
  Destory();
  m_pWriter = FileWriter::OpenWriteFile(TStringBase<char>(path ? path : ""), false);
}

void Logger::Log(const char* text, int length) {
  if (!m_pWriter) m_pWriter = FileWriter::OpenWriteFile(TStringBase<char>(kDefaultFile), false);
  if (!m_pWriter || !text) return;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  m_pWriter->WriteData(text, length);
}

void Logger::Destory() {
  delete m_pWriter;
  m_pWriter = nullptr;
}

}  // namespace gm
