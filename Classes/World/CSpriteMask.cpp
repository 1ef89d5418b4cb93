/*
 * Loads each mask image on first request, shares it through a by-name cache and tests points
 * against its alpha; a handle whose image could not be read has no template and answers false.
 */
#include "Classes/World/CSpriteMask.h"

#include "engine/render/Image.h"

bool SpriteMaskTpl::initWithImage(engine::Image* image) {
  // Passing the image already held must not delete it, hence the pointer test.
  if (m_pImage != image) delete m_pImage;
  m_pImage = image;
  return true;
}

bool SpriteMaskTpl::isPointInMask(const vq::Vector3& point) const {
  if (!m_pImage || m_pImage->empty()) return false;
  const float w = float(m_pImage->getWidth()), h = float(m_pImage->getHeight());
  // The last column and row count as outside, as the level art has always been drawn.
  const float px = w / 2 + point.x;
  // For a 10 pixel wide image px is 5 + point.x, so x from -5 up to, but not including, 4 is
  // inside.
  if (px < 0 || px >= w - 1) return false;
  const float py = h / 2 - point.y;
  if (py < 0 || py >= h - 1) return false;
  return m_pImage->pixelAt(int(px), int(py))[3] != 0;
}

void SpriteMaskTpl::destroy() {
  delete m_pImage;
  m_pImage = nullptr;
  vq::NameBuffer::destroy();
}

SpriteMaskTpl* SpriteMaskMgr::get(const String& name) {
  SpriteMaskTpl* tpl = cached(name);
  return tpl ? tpl : add(name);
}

SpriteMaskTpl* SpriteMaskMgr::add(const String& name) {
  engine::Image* image = new engine::Image();
  if (!image->initWithImageFile((m_strFolder + name).c_str())) {
    delete image;
    return nullptr;
  }
  SpriteMaskTpl* tpl = new SpriteMaskTpl();
  tpl->initWithImage(image);
  return store(name, tpl);
}

CSpriteMask::CSpriteMask(const gm::TStringBase<char>& name) : m_pTpl(SpriteMaskMgr::Instance()->get(name)) {}

bool CSpriteMask::isPointInMask(const vq::Vector3& point) const {
  return m_pTpl && m_pTpl->isPointInMask(point);
}
