#pragma once
// The live parts of one model instance: the state of each link (what the node draws), and each
// track's time stepper with its cycle types, key-frame interpolation and the combine of values down
// the link tree.

#include "Ombrix/ombrix2d/gmModel2dTpl.h"

namespace vq {

// Positions in pixels, y up; rotations in degrees, positive turning clockwise on screen.
class LinkActiveBuffer : public NameBuffer {
 public:
  explicit LinkActiveBuffer(LinkBuffer* link);
  // A free-standing state carrying one set of offsets into a combine.
  LinkActiveBuffer(float rot, float x, float y, float scaleX, float scaleY, const Color* color);

  void _resetData();
  void init();
  // Drawn values back to zero; visibility and colour stay.
  void _ClearData();
  // _ClearData on this state and its whole subtree.
  void ClearData(LinkActiveBuffer* unused = nullptr);
  // Adds c's offsets to this state (always called with b == this).
  void _ComBineData(LinkActiveBuffer* a, LinkActiveBuffer* b, const LinkActiveBuffer* c);
  // Adds c's offsets to this state and every descendant; c's rotation becomes this link's own turn.
  void CombineSubtree(const LinkActiveBuffer* c);
  // Turns this state's and every descendant's position about the pivot by the pivot's own turn.
  void DoRot(const LinkActiveBuffer* pivot);
  void print_debug_info() const;

  LinkActiveBuffer* getChild(int index) const { return static_cast<LinkActiveBuffer*>(getElement(index)); }

  LinkBuffer* m_pTemplate;
  float fRot;
  float fdeltaRot;
  float fx;
  float fy;
  float fscalex;
  float fscaley;
  Color m_color;
  int ncombinecout;
  bool bvisiable;
  bool bscaled;
  float fx_scaled;
  float fy_scaled;

 private:
  void combineDescendants(LinkActiveBuffer* top, const LinkActiveBuffer* c);
  void rotateAbout(const LinkActiveBuffer* pivot, float cosTheta, float sinTheta);
};

// The time of one track instance.
class FrameActiveBuffer : public NameBuffer {
 public:
  FrameActiveBuffer() {}
  FrameActiveBuffer(const String& name, int rot, float x, float y, float scaleX, float scaleY,
                    const Color& color);

  void setStaticTrackBuffer(TrackBuffer* track);
  // Start values by cycle type.
  void resetTrack();
  void setNtrackMaxTime(int length) { m_iLength = length; }
  // The last key frame's time, 0 without key frames.
  int getNtrackMaxTime();
  // What happens when a step leaves 0..length, by cycle type.
  void finishLoop();
  void getMiddleColor(const Color& from, const Color& to, float t, Color& color) {}
  // One step of the track applied to the named link of the instance (a Model2dBuffer). 1 when the
  // link exists, 0 when it does not or no key frame applies yet.
  int Update(Object* instance, const String& link, float step);

  TrackBuffer* m_pTrack = nullptr;
  int m_iRot = 0;
  float m_fx = 0.0f;
  float m_fy = 0.0f;
  float m_fScaleX = 0.0f;
  float m_fScaleY = 0.0f;
  Color m_color;
  int m_iLength = 0;
  int m_iTime = 0;
  int m_iDirection = 1;
};

// One track of one model instance.
class TrackActiveBuffer : public NameBuffer {
 public:
  explicit TrackActiveBuffer(TrackBuffer* track);
  ~TrackActiveBuffer() override { TrackActiveBuffer::destroy(); }
  void destroy() override;

  int Update(Object* instance, const String& link, float step) {
    return m_pStepper ? m_pStepper->Update(instance, link, step) : 0;
  }
  bool hasFrames() const { return m_pTemplate && m_pTemplate->getCount() > 0; }

  String m_type;
  String m_cycleType;
  String m_accunType;
  String m_attachType;
  bool m_bInit;
  TrackBuffer* m_pTemplate;
  FrameActiveBuffer* m_pStepper;
};

}  // namespace vq
