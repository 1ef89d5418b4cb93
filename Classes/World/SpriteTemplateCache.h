#pragma once
// The cache shared by the mask and route managers: templates made from the pictures under
// "pack0/route/", keyed by name, kept until the process ends. A picture that did not load is not
// cached, so the next request tries it again.

#include <map>

#include "core/gmString.h"

template <class Tpl>
class SpriteTemplateCache {
 public:
  typedef gm::TStringBase<char> String;

  SpriteTemplateCache() : m_strFolder("pack0/route/") {}
  ~SpriteTemplateCache() { destroy(); }
  SpriteTemplateCache(const SpriteTemplateCache&) = delete;
  SpriteTemplateCache& operator=(const SpriteTemplateCache&) = delete;

  void init() {}
  bool has(const String& name) const { return m_mapTpls.count(name) != 0; }
  // Destroys every cached template and empties the cache.
  void destroy() {
    for (auto& entry : m_mapTpls) {
      entry.second->destroy();
      delete entry.second;
    }
    m_mapTpls.clear();
  }

  String m_strFolder;
  std::map<String, Tpl*> m_mapTpls;

 protected:
  // Files the template under the name (replacing one that was there) and answers it.
  Tpl* store(const String& name, Tpl* tpl) {
    Tpl*& slot = m_mapTpls[name];
    if (slot && slot != tpl) {
      slot->destroy();
      delete slot;
    }
    slot = tpl;
    return tpl;
  }
  // The cached template, or null.
  Tpl* cached(const String& name) const {
    auto it = m_mapTpls.find(name);
    return it == m_mapTpls.end() ? nullptr : it->second;
  }
};
