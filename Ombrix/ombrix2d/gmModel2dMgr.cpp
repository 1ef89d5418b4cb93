/*
 * Creates, registers and removes model nodes. add() takes a reference on each node beside the
 * layer's, and del() gives it back last; an unknown id in del() only logs.
 */
#include "Ombrix/ombrix2d/gmModel2dMgr.h"

#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/log/Log.h"

namespace vq {

CCModel2d* CCModel2dMgr::add(engine::Node* layer, const String& file) {
  if (!layer) {
    engine::log::AssertFailed("CCModel2d#layer == NULL it will run error so return",
                              "Ombrix/ombrix2d/gmModel2dMgr", "add", 59);
    return nullptr;
  }
  CCModel2d* model = CCModel2d::createWithFile(file.c_str());
  model->retain();
  m_models[model->getId()] = model;
  layer->addChild(model, kModelZOrder, kModelTag);
  LOGI("Push New CCModel2d size:%d file=%s id:%d", size(), file.c_str(), static_cast<int>(model->getId()));
  return model;
}

void CCModel2dMgr::del(engine::Node* layer, long long id) {
  auto found = m_models.find(id);
  if (found != m_models.end()) {
    CCModel2d* model = found->second;
    m_models.erase(found);
    // The registry's reference keeps the model alive through removeChild(); a model that has
    // already left this layer is only released.
    if (layer && model->getParent() == layer) layer->removeChild(model, true);
    model->release();
  }
  LOGI("Romove CCModel2d size:%d id:%d", size(), static_cast<int>(id));
}

CCModel2d* CCModel2dMgr::find(long long id) const {
  auto found = m_models.find(id);
  return found == m_models.end() ? nullptr : found->second;
}

}  // namespace vq
