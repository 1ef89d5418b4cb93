#pragma once
// A model file in memory: its links (a tree of image parts), tracks of key frames, actions that bind
// tracks to links, and looks sets. Templates are shared, read-only data kept in a cache that reads
// each file once.

#include <map>

#include "Ombrix/ombrix2d/gmObject.h"
#include "Ombrix/ombrix2d/gmXmlFile.h"
#include "core/gmSingleton.h"

namespace vq {

// One link; its elements are its child links, which it owns.
class LinkBuffer : public NameBuffer {
 public:
  enum LinkType { LinkType_None = 0, LinkType_Image = 1, LinkType_Sprite = 2 };

  // Position and key point come already negated and truncated; a Sprite link loads its sequence file.
  LinkBuffer(const String& name, const String& typeText, int rot, float x, float y, int keyX, int keyY,
             const String& fileName);

  int m_iType;
  String m_typeText;
  int m_iRot;
  float m_fx;
  float m_fy;
  int m_iKeyPointX;
  int m_iKeyPointY;
  String m_fileName;  // Image: sheet reference "|" frame name; Sprite: sequence file
};

// One binding of an action: the link in the name, the track that drives it.
class ModelBuffer : public NameBuffer {
 public:
  ModelBuffer(const String& link, const String& track) : NameBuffer(link), m_bindTrack(track) {}
  void destroy() override {}

  String m_bindTrack;
};

class ActionBuffer : public NameBuffer {
 public:
  ActionBuffer(const String& name, int totalFrame) : NameBuffer(name), m_iTotalFrame(totalFrame) {}

  int m_iTotalFrame;  // kept only; an action lasts as long as its longest track
};

// One entry of a looks set.
class UnitBuffer : public NameBuffer {
 public:
  UnitBuffer(const String& link, bool visible) : NameBuffer(link), m_bVisible(visible) {}
  void destroy() override {}

  bool m_bVisible;
};

class LooksBuffer : public NameBuffer {
 public:
  explicit LooksBuffer(const String& name) : NameBuffer(name) {}
  // The entries go with the destructor.
  void destroy() override {}
};

// One key frame.
class FrameBuffer : public NameBuffer {
 public:
  int m_iTime = 0;
  int m_iRot = 0;
  float m_fx = 0.0f;
  float m_fy = 0.0f;
  float m_fScaleX = 0.0f;
  float m_fScaleY = 0.0f;
  String m_colorText;
  Color m_color;
};

class TrackBuffer : public NameBuffer {
 public:
  explicit TrackBuffer(const String& name) : NameBuffer(name) {}
  // The key frames go with the destructor.
  void destroy() override {}

  FrameBuffer* getFrame(int index) const { return static_cast<FrameBuffer*>(getElement(index)); }

  String m_type;
  String m_cycleType;
  String m_accunType;
  String m_attachType;
  bool m_bInit = false;

  static const String CycleType_Loop;
  static const String CycleType_None;
  static const String CycleType_TurnBack;
};

class CModel2dTpl : public Object {
 public:
  CModel2dTpl() {}
  CModel2dTpl(const CModel2dTpl&) = delete;
  CModel2dTpl& operator=(const CModel2dTpl&) = delete;
  ~CModel2dTpl() override { destroy(); }
  // Deletes every buffer once: links through the top-level links that own them.
  void destroy() override;

  // Reads one model file into this empty template.
  void load(const String& name);
  void _paraseLinkNode(XmlNode* node, LinkBuffer* parent);
  void _paraseActionNode(XmlNode* node);
  void _paraseLookNode(XmlNode* node);
  void _paraseTrackNode(XmlNode* node);

  std::map<String, ActionBuffer*> m_actions;
  std::map<String, LooksBuffer*> m_looks;
  std::map<String, TrackBuffer*> m_tracks;
  std::map<String, LinkBuffer*> m_links;  // every link at any depth; not owning
  LinkBuffer* m_pRootLink = nullptr;
  NameBuffer m_topLinks;  // owns the top-level links

 private:
  String m_fileName;
};

class CModel2dTplMgr : public TSingleton<CModel2dTplMgr> {
 public:
  ~CModel2dTplMgr() { destroy(); }

  bool has(const String& name) const { return m_templates.count(name) > 0; }
  // Reads the file on its first request; a file that fails stays cached as an empty template.
  void add(const String& name);
  CModel2dTpl* get(const String& name) const;
  void destroy();

  std::map<String, CModel2dTpl*> m_templates;
};

}  // namespace vq
