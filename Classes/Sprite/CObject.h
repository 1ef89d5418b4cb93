#pragma once
// The common base of sprites and skill effects: a library object with a visible flag and the
// two-step teardown (destroy() releases owned parts, then the owner deletes the object).

#include "Ombrix/ombrix2d/gmObject.h"

class CObject : public vq::Object {
 public:
  CObject() {}
  ~CObject() override {}
  // Releases owned parts; must be safe to call more than once.
  void destroy() override {}

  bool m_bVisible = true;
};
