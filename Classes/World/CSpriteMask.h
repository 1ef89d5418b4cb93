#pragma once
// Masks: alpha shapes drawn as PNGs under "pack0/route/". A sprite asks whether a point relative to
// its centre (y up) lies on an opaque pixel. Each image is loaded once per process and shared.

#include "Classes/World/SpriteTemplateCache.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

namespace engine {
class Image;
}

// One mask image.
class SpriteMaskTpl : public vq::NameBuffer {
 public:
  SpriteMaskTpl() = default;
  ~SpriteMaskTpl() override { SpriteMaskTpl::destroy(); }

  // Keeps the image (taking ownership); true.
  bool initWithImage(engine::Image* image);
  // The point relative to the image centre, y up; the last column and row count as outside.
  bool isPointInMask(const vq::Vector3& point) const;
  // Releases the image.
  void destroy() override;

  engine::Image* m_pImage = nullptr;  // owned
};

// Caches mask templates by name; they live until the process ends.
class SpriteMaskMgr : public SpriteTemplateCache<SpriteMaskTpl>, public TSingleton<SpriteMaskMgr> {
 public:
  // The cached template, else add(name).
  SpriteMaskTpl* get(const String& name);
  // Loads the folder + name as PNG and caches it; null and nothing cached when it cannot be read.
  SpriteMaskTpl* add(const String& name);
};

// One sprite's handle on a shared mask.
class CSpriteMask {
 public:
  explicit CSpriteMask(const gm::TStringBase<char>& name);
  // The cache owns the template.
  ~CSpriteMask() {}

  // False without a template.
  bool isPointInMask(const vq::Vector3& point) const;

  SpriteMaskTpl* m_pTpl = nullptr;  // null when the image could not be loaded
};
