/*
 * Fills a cache of sprite sequences from XML files and owns the objects in it. The add method
 * parses a file and stores its sequence under the requested name; find only looks that name up, so
 * add has to come first.
 */
#include "Ombrix/ombrix2d/gmAnimateSprite.h"

#include "Ombrix/ombrix2d/gmXmlFile.h"

namespace vq {

CAnimateSpriteMgr::~CAnimateSpriteMgr() {
  for (auto& entry : m_sprites) delete entry.second;
  m_sprites.clear();
}

CAnimateSprite* CAnimateSpriteMgr::find(const String& name) const {
  auto it = m_sprites.find(name);
  return it == m_sprites.end() ? nullptr : it->second;
}

void CAnimateSpriteMgr::add(const String& name) {
  // A name is held only once a Sequence node was found, so a file without one is read again on the
  // next call.
  if (m_sprites.count(name)) return;
  XmlFile file(name);
  for (XmlNode* group = FirstElement(file.vumo()); group; group = NextElement(group)) {
    if (!NameBeginsWith(group, "Sprite")) continue;
    for (XmlNode* node = FirstElement(group); node; node = NextElement(node)) {
      if (!NameBeginsWith(node, "Sequence")) continue;
      // Only the file's last sequence stays reachable, under the requested name.
      CAnimateSprite* sprite = new CAnimateSprite();
      CAnimateSprite*& slot = m_sprites[name];
      delete slot;
      slot = sprite;
      sprite->m_bPlayOnce = AttrBool(node, "PlayOnce");
      sprite->m_textureFile = AttrPath(node, "TextureFile");
      AttrPair(node, "Pos", &sprite->m_pos.x, &sprite->m_pos.y);
      sprite->m_iTime = AttrInt(node, "Time");
      for (XmlNode* frame = FirstElement(node); frame; frame = NextElement(frame)) {
        if (NameBeginsWith(frame, "Frame")) sprite->m_frames.push_back(AttrText(frame, "Clip"));
      }
      int frames = sprite->m_frames.count();
      // A Time of 1000 with 4 frames gives 0.25 s per frame; without frames the default delay
      // stays and nothing is divided by zero.
      if (frames > 0)
        sprite->m_fFrameDelay = static_cast<float>(static_cast<float>(sprite->m_iTime) * 0.001 / frames);
    }
  }
}

}  // namespace vq
