/*
 * Turns a model file into a template and caches it per file name. load() sends each top-level
 * element by name prefix to one of four parsers, which fill the maps with owned buffers, except
 * for links: those form a tree owned from m_topLinks, with m_links as a plain index. Y positions
 * are negated on the way in. Bindings between actions, tracks and links stay names, so the
 * elements may come in any order.
 */
#include "Ombrix/ombrix2d/gmModel2dTpl.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "engine/log/Log.h"

namespace vq {

const String TrackBuffer::CycleType_Loop("loop");
const String TrackBuffer::CycleType_None("none");
const String TrackBuffer::CycleType_TurnBack("turn_back");

LinkBuffer::LinkBuffer(const String& name, const String& typeText, int rot, float x, float y, int keyX,
                       int keyY, const String& fileName)
    : NameBuffer(name),
      m_iType(LinkType_None),
      m_typeText(typeText),
      m_iRot(rot),
      m_fx(x),
      m_fy(y),
      m_iKeyPointX(keyX),
      m_iKeyPointY(keyY),
      m_fileName(fileName) {
  // Only the start of the text counts; a type with neither prefix stays LinkType_None.
  if (typeText.beginsWith("Image")) {
    m_iType = LinkType_Image;
  } else if (typeText.beginsWith("Sprite")) {
    m_iType = LinkType_Sprite;
    // Present before the model node builds the link's sprite.
    TSingleton<CAnimateSpriteMgr>::Instance()->add(fileName);
  }
}

namespace {

// Key points are whole pixels; a number past the int range, or none at all, is no pixel.
int WholePixels(float v) {
  // NaN fails every ordering comparison, so it must be caught before the cast, which is undefined
  // for values outside int. INT_MAX has no exact float, hence the limit at 2^31. The cast cuts
  // toward zero: 7.9 gives 7 and -7.9 gives -7.
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

template <typename Buffer>
void DeleteAll(std::map<String, Buffer*>& buffers) {
  for (auto& entry : buffers) {
    entry.second->destroy();
    delete entry.second;
  }
  buffers.clear();
}

// A later element of the same name replaces the earlier one.
template <typename Buffer>
void Store(std::map<String, Buffer*>& buffers, Buffer* buffer) {
  // operator[] gives a null slot for a new name, so a non-null slot is an earlier buffer. The
  // buffer passed in must not already be stored, or it would be deleted here and then kept.
  Buffer*& slot = buffers[buffer->m_name];
  if (slot) {
    slot->destroy();
    delete slot;
  }
  slot = buffer;
}

}  // namespace

void CModel2dTpl::destroy() {
  DeleteAll(m_actions);
  DeleteAll(m_looks);
  DeleteAll(m_tracks);
  // These are the links m_topLinks owns, so the index is only emptied before the tree is deleted.
  m_links.clear();
  m_topLinks.destroy();
  m_pRootLink = nullptr;
}

void CModel2dTpl::load(const String& name) {
  m_fileName = name;
  XmlFile file(name);
  for (XmlNode* child = FirstElement(file.vumo()); child; child = NextElement(child)) {
    if (NameBeginsWith(child, "Action")) {
      _paraseActionNode(child);
    } else if (NameBeginsWith(child, "Link")) {
      _paraseLinkNode(child, nullptr);
    } else if (NameBeginsWith(child, "Looks")) {
      _paraseLookNode(child);
    } else if (NameBeginsWith(child, "Track")) {
      _paraseTrackNode(child);
    }
  }
}

void CModel2dTpl::_paraseLinkNode(XmlNode* node, LinkBuffer* parent) {
  String name = AttrText(node, "Name");
  if (m_links.count(name)) {
    // A model holds one state per link name, so a second link of the name could never be shown.
    LOGI("model %s : duplicate link %s skipped with its children", m_fileName.c_str(), name.c_str());
    return;
  }
  float x, y, keyX, keyY;
  AttrPair(node, "Pos", &x, &y);
  AttrPair(node, "KeyPoint", &keyX, &keyY);
  // Pos 12, 30 becomes 12, -30; KeyPoint 5.5, 7.9 becomes 5, -7.
  LinkBuffer* link = new LinkBuffer(name, AttrText(node, "Type"), AttrInt(node, "iRot"), x, -y,
                                    WholePixels(keyX), WholePixels(-keyY), AttrPath(node, "Filename"));
  // Registered before its children are read, so a descendant repeating the name is skipped as
  // well.
  m_links[name] = link;
  if (parent) {
    parent->addElement(link);
  } else {
    m_topLinks.addElement(link);
  }
  // The first link read becomes the root, and models build states for it and its descendants only.
  if (!m_pRootLink) m_pRootLink = link;
  for (XmlNode* child = FirstElement(node); child; child = NextElement(child)) _paraseLinkNode(child, link);
}

void CModel2dTpl::_paraseActionNode(XmlNode* node) {
  ActionBuffer* action = new ActionBuffer(AttrText(node, "Name"), AttrInt(node, "TotalFrame"));
  Store(m_actions, action);
  for (XmlNode* child = FirstElement(node); child; child = NextElement(child)) {
    action->addElement(new ModelBuffer(AttrText(child, "Name"), AttrText(child, "BindTrack")));
  }
}

void CModel2dTpl::_paraseLookNode(XmlNode* node) {
  LooksBuffer* looks = new LooksBuffer(AttrText(node, "Name"));
  Store(m_looks, looks);
  for (XmlNode* child = FirstElement(node); child; child = NextElement(child)) {
    looks->addElement(new UnitBuffer(AttrText(child, "Name"), AttrBool(child, "Visible")));
  }
}

void CModel2dTpl::_paraseTrackNode(XmlNode* node) {
  TrackBuffer* track = new TrackBuffer(AttrText(node, "Name"));
  track->m_type = AttrText(node, "Type");
  track->m_cycleType = AttrText(node, "CycleType");
  track->m_accunType = AttrText(node, "AccunType");
  track->m_attachType = AttrText(node, "AttachType");
  track->m_bInit = AttrBool(node, "Init");
  Store(m_tracks, track);
  // Each child element, whatever its name, becomes a key frame in file order; the colour is kept
  // as text.
  for (XmlNode* child = FirstElement(node); child; child = NextElement(child)) {
    FrameBuffer* frame = new FrameBuffer();
    frame->m_name = String(child->name(), static_cast<int>(child->name_size()));
    frame->m_iTime = AttrInt(child, "Time");
    frame->m_iRot = AttrInt(child, "iRot");
    float y;
    AttrPair(child, "iPos", &frame->m_fx, &y);
    frame->m_fy = -y;
    AttrPair(child, "iScale", &frame->m_fScaleX, &frame->m_fScaleY);
    frame->m_colorText = AttrText(child, "iColor");
    track->addElement(frame);
  }
}

void CModel2dTplMgr::add(const String& name) {
  if (has(name)) return;
  CModel2dTpl* tpl = new CModel2dTpl();
  tpl->load(name);
  m_templates[name] = tpl;
}

CModel2dTpl* CModel2dTplMgr::get(const String& name) const {
  auto it = m_templates.find(name);
  return it == m_templates.end() ? nullptr : it->second;
}

// Models hold plain pointers into this cache, so none may be used afterwards.
void CModel2dTplMgr::destroy() {
  DeleteAll(m_templates);
}

}  // namespace vq
