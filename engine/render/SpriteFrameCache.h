#pragma once
// Sprite frames by name, filled from sprite-sheet property lists (see docs/formats.md).

#include <map>
#include <string>

#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // Loads a sheet; the texture is the plist's "metadata"/"textureFileName" next to the plist, or
  // the plist's name with ".png". False and a log line when either is missing.
  bool addSpriteFramesWithFile(const std::string& plist);
  // With the texture given (by file, or loaded already).
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  // From a sheet dictionary already read; returns the number of frames added.
  int addSpriteFramesWithDictionary(const PlistValue& dictionary, Texture2D* texture);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // The frame, or null (with no log line; callers log what they need).
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  size_t size() const { return m_frames.size(); }

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();
  std::map<std::string, SpriteFrame*> m_frames;
};

}  // namespace engine
