#pragma once
// The one place where model nodes are put on a layer and taken off again, remembered by their id.

#include <map>

#include "Ombrix/ombrix2d/gmObject.h"

namespace engine {
class Node;
}

namespace vq {

class CCModel2d;

class CCModel2dMgr {
 public:
  static const int kModelZOrder = 10;
  static const int kModelTag = 3;

  // The registry goes at process exit, when releasing nodes into a half torn-down engine is unsafe:
  // the models still registered are handed to a holder that lives as long as the process.
  ~CCModel2dMgr() {
    static auto* kept = new std::map<long long, CCModel2d*>();
    kept->insert(m_models.begin(), m_models.end());
  }

  // A new node of the model file on the layer (z 10, tag 3); null for a null layer.
  CCModel2d* add(engine::Node* layer, const String& file);
  // Takes the model off the layer (when it is still there) and forgets it.
  void del(engine::Node* layer, long long id);

  // The registered model of that id, or null.
  CCModel2d* find(long long id) const;
  int size() const { return static_cast<int>(m_models.size()); }

 private:
  // Each registered model is retained, so an id stays safe to use until del.
  std::map<long long, CCModel2d*> m_models;
};

}  // namespace vq
