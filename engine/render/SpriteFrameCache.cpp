/*
 * Turns sprite-sheet property lists into named frames and hands them out by name. The file loaders
 * take a texture, given or from TextureCache, and pass it with the parsed plist to
 * addSpriteFramesWithDictionary, which checks each entry and stores it through addSpriteFrame. The
 * map holds one reference per entry, and lookups return borrowed pointers. A frame in turn holds
 * its texture, which therefore survives removal from TextureCache.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
std::string WithoutExtension(const std::string& path) {
  // Only a dot after the last slash counts: "ui/sheet.plist" gives "ui/sheet", while "ui.v2/sheet"
  // stays whole.
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

Texture2D* SheetTexture(const std::string& plist, const std::string& textureFile) {
  Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
  if (!texture)
    log::EngineLog("SpriteFrameCache: cannot load sheet %s: texture %s missing", plist.c_str(),
                   textureFile.c_str());
  return texture;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return &cache;
}

SpriteFrameCache::~SpriteFrameCache() {
  removeSpriteFrames();
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& dictionary, Texture2D* texture) {
  if (!texture) return 0;
  int added = 0;
  for (const auto& entry : dictionary["frames"].asDict()) {
    const PlistValue& f = entry.second;
    float r[4], o[2], s[2];
    // Width and height must be positive. A bad entry is logged and left out of the count, and the
    // rest of the sheet still loads.
    if (!f.isDict() || !ParsePlistNumbers(f["rect"].asString(), r, 4) || r[2] <= 0 || r[3] <= 0) {
      log::EngineLog("SpriteFrameCache: frame %s has no usable rect", entry.first.c_str());
      continue;
    }
    ParsePlistNumbers(f["offset"].asString(), o, 2);
    // The rect's own size stands in when the source size is absent or not positive.
    Size source(r[2], r[3]);
    if (ParsePlistNumbers(f["sourceSize"].asString(), s, 2) && s[0] > 0 && s[1] > 0)
      source = Size(s[0], s[1]);
    addSpriteFrame(SpriteFrame::create(texture, Rect(r[0], r[1], r[2], r[3]), f["rotated"].asBool(),
                                       Vec2(o[0], o[1]), source),
                   entry.first);
    ++added;
  }
  return added;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  if (!texture) {
    log::EngineLog("SpriteFrameCache: no texture for %s", plist.c_str());
    return false;
  }
  PlistValue dict;
  if (!PlistValue::parseFile(plist, dict)) {
    log::EngineLog("SpriteFrameCache: cannot load sheet %s", plist.c_str());
    return false;
  }
  // The count is ignored: a sheet that parses succeeds even when no frame in it was usable.
  addSpriteFramesWithDictionary(dict, texture);
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  Texture2D* texture = SheetTexture(plist, textureFile);
  return texture && addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  PlistValue dict;
  if (!PlistValue::parseFile(plist, dict)) {
    log::EngineLog("SpriteFrameCache: cannot load sheet %s", plist.c_str());
    return false;
  }
  std::string textureFile = dict["metadata"]["textureFileName"].asString();
  // For "ui/sheet.plist", a stored name "icons.png" gives "ui/icons.png", and no name gives
  // "ui/sheet.png".
  textureFile =
      textureFile.empty() ? WithoutExtension(plist) + ".png" : FileUtils::folderOf(plist) + textureFile;
  Texture2D* texture = SheetTexture(plist, textureFile);
  if (!texture) return false;
  addSpriteFramesWithDictionary(dict, texture);
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  // Retained before the old entry is released, so storing the same frame again under its name
  // cannot destroy it.
  frame->retain();
  auto it = m_frames.find(name);
  if (it != m_frames.end()) it->second->release();
  m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = m_frames.find(name);
  if (it == m_frames.end()) return;
  SpriteFrame* f = it->second;
  m_frames.erase(it);
  f->release();
}

void SpriteFrameCache::removeSpriteFrames() {
  std::map<std::string, SpriteFrame*> all;
  // The map is emptied first, so code run by a release finds no freed frames in it.
  all.swap(m_frames);
  for (auto& e : all) e.second->release();
}

}  // namespace engine
