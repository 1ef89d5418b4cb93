/*
 * Defines the id counter, finds and opens packaged files, sets shown objects to their defaults and
 * empties owning lists.
 */
#include "Ombrix/ombrix2d/gmObject.h"

#include "core/gmFile.h"
#include "engine/storage/FileUtils.h"

namespace vq {

// Ids start at 1, as the constructors increment before reading.
long long Object::__s_obj_id__ = 0;

String Object::GetFullPath(String name) {
  std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name.c_str());
  return String(full.c_str());
}

gm::FileReader* Object::OpenFullPath(const String& name) {
  // Without a full path the reader's log lines still name the file that was asked for.
  String full = GetFullPath(name);
  return gm::FileReader::OpenReadFile(full.empty() ? name : full);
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
  // Called from the Object2d constructor, this reaches only Object2d's own init(); a later _init()
  // reaches the override.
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
