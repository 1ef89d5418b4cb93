// The counters' file is read from whatever the device holds. No bytes may crash the reader; a store
// that was read writes back a file that reads as the same store, and a value it set reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/FuzzScratch.h"

namespace {

std::string g_folder;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  g_folder = testsupport::FuzzScratchFolder("userdefault");
  engine::FileUtils::getInstance()->setWritablePath(g_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::UserDefault::destroyInstance();
  const std::string path = engine::UserDefault::getInstance()->getFilePath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::UserDefault::destroyInstance();
  engine::UserDefault* store = engine::UserDefault::getInstance();
  store->getIntegerForKey("GetShowAdmobFullTimes", 0);
  if (!store->flush()) std::abort();
  const std::string written = ReadAll(path);

  engine::UserDefault::destroyInstance();
  store = engine::UserDefault::getInstance();
  if (!store->flush() || ReadAll(path) != written) std::abort();

  // The input's first line as a key, as the game sets its counters.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string key = text.substr(0, text.find_first_of("\r\n"));
  const int value = static_cast<int>(size) - 7;
  store->setIntegerForKey(key, value);
  engine::UserDefault::destroyInstance();
  store = engine::UserDefault::getInstance();
  if (!key.empty() && store->getIntegerForKey(key, value + 1) != value) std::abort();
  engine::UserDefault::destroyInstance();
  return 0;
}
