#pragma once
// Sprite sequences: frame names of one sheet played one after another with a fixed delay, read from
// small XML files into a cache that reads each file once.

#include <map>

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"

namespace vq {

class CAnimateSprite {
 public:
  bool m_bPlayOnce = false;
  String m_textureFile;  // sheet reference of the frames
  Pos m_pos;
  int m_iTime = 1000;                          // ms of one pass over all frames
  gm::TArray<String, true, true, 8> m_frames;  // without the ".png" users append
  float m_fFrameDelay = 0.1f;                  // seconds per frame
};

class CAnimateSpriteMgr : public TSingleton<CAnimateSpriteMgr> {
 public:
  ~CAnimateSpriteMgr();

  // Reads the sequence file unless the cache already holds it.
  void add(const String& name);
  // The cached sequence, or null; never reads a file.
  CAnimateSprite* find(const String& name) const;

  std::map<String, CAnimateSprite*> m_sprites;
};

}  // namespace vq
