#include "Ombrix/ombrix2d/gmObject.h"

#include "engine/storage/FileUtils.h"

namespace vq {

long long Object::__s_obj_id__ = 0;

String Object::GetFullPath(String name) {
  std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name.c_str());
  return String(full.c_str());
}

void Object2d::_init() {
  m_scale = gm::TVector3<float>(1.0f, 1.0f, 1.0f);
  m_iRot = 0;
  m_iLayer = 0;
  m_pick = 0;
  m_bHidden = false;
  m_bVisible = true;
  m_iLoopAmountLimit = 0;
  m_iLoopAmount = 0;
  init();
}

void NameBuffer::destroy() {
  for (int i = 0; i < m_elements.count(); ++i) {
    Object* element = m_elements[i];
    if (!element) continue;
    element->destroy();
    delete element;
    m_elements[i] = nullptr;
  }
  m_elements.resize(0);
}

}  // namespace vq
