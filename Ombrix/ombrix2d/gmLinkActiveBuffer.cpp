/*
 * Steps tracks through time and folds their interpolated key-frame values into the tree of link
 * states. A TrackActiveBuffer owns a FrameActiveBuffer, whose Update moves its clock, blends two
 * neighbouring key frames and combines the result into the named link and its descendants.
 * Combined values pile up on the states until ClearData resets them. DoRot uses the turn that a
 * combine left in fdeltaRot, so it has no effect before one.
 */
#include "Ombrix/ombrix2d/gmLinkActiveBuffer.h"

#include <cmath>

#include "Ombrix/ombrix2d/gmModel2dLogic.h"
#include "engine/log/Log.h"

namespace vq {

namespace {
const float kDegreesToRadians = 0.0174532942f;
}

LinkActiveBuffer::LinkActiveBuffer(LinkBuffer* link) {
  // The reset also nulls m_pTemplate, so it has to run before the template is assigned.
  _resetData();
  m_pTemplate = link;
  init();
}

LinkActiveBuffer::LinkActiveBuffer(float rot, float x, float y, float scaleX, float scaleY,
                                   const Color* color) {
  _resetData();
  fRot = rot;
  fx = x;
  fy = y;
  fscalex = scaleX;
  fscaley = scaleY;
  if (color) m_color = *color;
  // There is no template here, so init returns at once and the offsets set above stay.
  init();
}

void LinkActiveBuffer::_resetData() {
  m_pTemplate = nullptr;
  fRot = fdeltaRot = fx = fy = 0.0f;
  fscalex = fscaley = 1.0f;
  m_color = Color();
  ncombinecout = 0;
  bvisiable = true;
  bscaled = false;
  fx_scaled = fy_scaled = 0.0f;
}

void LinkActiveBuffer::init() {
  if (!m_pTemplate) return;
  fx = m_pTemplate->m_fx;
  fy = m_pTemplate->m_fy;
}

// Zeroes the position instead of going back to the template's m_fx and m_fy, which only init
// copies in.
void LinkActiveBuffer::_ClearData() {
  fRot = fdeltaRot = fx = fy = 0.0f;
  fscalex = fscaley = 1.0f;
  ncombinecout = 0;
  bscaled = false;
  fx_scaled = fy_scaled = 0.0f;
}

void LinkActiveBuffer::ClearData(LinkActiveBuffer*) {
  _ClearData();
  for (int i = 0; i < getCount(); ++i) getChild(i)->ClearData(nullptr);
}

// Positions and rotations add up, scales multiply and the colour is replaced: a state at 10
// degrees and scale 2 combined with 30 degrees and scale 0.5 ends at 40 degrees and scale 1.
void LinkActiveBuffer::_ComBineData(LinkActiveBuffer* a, LinkActiveBuffer* b, const LinkActiveBuffer* c) {
  // The names match when this state is the top of the combine, so a descendant of another name
  // takes the rotation into fRot but keeps its own fdeltaRot.
  if (a->m_pTemplate && b->m_pTemplate && a->m_pTemplate->m_name == b->m_pTemplate->m_name)
    fdeltaRot = c->fRot;
  fx = c->fx + b->fx;
  fy = c->fy + b->fy;
  fRot = c->fRot + b->fRot;
  fscalex = c->fscalex * b->fscalex;
  fscaley = c->fscaley * b->fscaley;
  m_color = c->m_color;
  ++ncombinecout;
}

void LinkActiveBuffer::CombineSubtree(const LinkActiveBuffer* c) {
  _ComBineData(this, this, c);
  combineDescendants(this, c);
}

void LinkActiveBuffer::combineDescendants(LinkActiveBuffer* top, const LinkActiveBuffer* c) {
  for (int i = 0; i < getCount(); ++i) {
    LinkActiveBuffer* child = getChild(i);
    // Each descendant gets the same c, not its parent's combined state, so the offsets are counted
    // once per link at any depth.
    child->_ComBineData(top, child, c);
    child->combineDescendants(top, c);
  }
}

void LinkActiveBuffer::DoRot(const LinkActiveBuffer* pivot) {
  if (!pivot || pivot->fdeltaRot == 0.0f) return;
  // The formula in rotateAbout turns counter-clockwise for a positive angle, hence the minus. With
  // fdeltaRot 90, a point 10 to the right of the pivot gets cosine 0 and sine -1 and ends 10 below
  // it.
  float theta = -pivot->fdeltaRot * kDegreesToRadians;
  rotateAbout(pivot, static_cast<float>(std::cos(static_cast<double>(theta))),
              static_cast<float>(std::sin(static_cast<double>(theta))));
}

void LinkActiveBuffer::rotateAbout(const LinkActiveBuffer* pivot, float cosTheta, float sinTheta) {
  // Both distances are taken before fx changes, because the new fy needs the old x distance. The
  // pivot itself has distances of 0 and stays in place.
  float dx = fx - pivot->fx;
  float dy = fy - pivot->fy;
  fx = pivot->fx + cosTheta * dx - sinTheta * dy;
  fy = pivot->fy + sinTheta * dx + cosTheta * dy;
  for (int i = 0; i < getCount(); ++i) getChild(i)->rotateAbout(pivot, cosTheta, sinTheta);
}

void LinkActiveBuffer::print_debug_info() const {
  LOGI("%s", "--------------------------------------------------------------------");
  LOGI("LinkActiveBuffer");
  LOGI("name : %s ", m_pTemplate ? m_pTemplate->m_name.c_str() : "");
  LOGI("fRot : %f ", fRot);
  LOGI("fdeltaRot : %f ", fdeltaRot);
  LOGI("fx : %f ", fx);
  LOGI("fy : %f ", fy);
  LOGI("fscalex : %f ", fscalex);
  LOGI("fscaley : %f ", fscaley);
  LOGI("ncombinecout : %d ", ncombinecout);
  LOGI("bvisiable : %d ", bvisiable ? 1 : 0);
  LOGI("bscaled : %d ", bscaled ? 1 : 0);
  LOGI("fx_scaled : %f ", fx_scaled);
  LOGI("fy_scaled : %f ", fy_scaled);
}

FrameActiveBuffer::FrameActiveBuffer(const String& name, int rot, float x, float y, float scaleX,
                                     float scaleY, const Color& color)
    : NameBuffer(name), m_iRot(rot), m_fx(x), m_fy(y), m_fScaleX(scaleX), m_fScaleY(scaleY), m_color(color) {}

void FrameActiveBuffer::setStaticTrackBuffer(TrackBuffer* track) {
  if (!track) return;
  m_pTrack = track;
  resetTrack();
}

// With CycleType_None the clock starts backwards, so a first step of 33 gives -33, which
// finishLoop turns into time 0 and direction 1. The first update therefore shows time 0, while the
// other two types start at 33. Needs m_pTrack to be set.
void FrameActiveBuffer::resetTrack() {
  const String& cycle = m_pTrack->m_cycleType;
  if (cycle == TrackBuffer::CycleType_Loop || cycle == TrackBuffer::CycleType_TurnBack) {
    m_iTime = 0;
    m_iDirection = 1;
  } else if (cycle == TrackBuffer::CycleType_None) {
    m_iTime = 0;
    m_iDirection = -1;
  }
}

int FrameActiveBuffer::getNtrackMaxTime() {
  int count = m_pTrack ? m_pTrack->getCount() : 0;
  // Overwrites whatever setNtrackMaxTime stored, and relies on the key frames being in time order.
  m_iLength = count > 0 ? m_pTrack->getFrame(count - 1)->m_iTime : 0;
  return m_iLength;
}

// Overshoot is dropped, not carried over. For a length of 1000, a turning-back track that reaches
// 1015 is set to 1000 and runs down from there, while a looping one restarts at 0.
void FrameActiveBuffer::finishLoop() {
  const String& cycle = m_pTrack->m_cycleType;
  if (cycle == TrackBuffer::CycleType_Loop || cycle == TrackBuffer::CycleType_None) {
    m_iTime = 0;
    m_iDirection = 1;
  } else if (cycle == TrackBuffer::CycleType_TurnBack) {
    if (m_iTime <= 0) {
      m_iTime = 0;
      m_iDirection = 1;
    } else {
      m_iTime = m_iLength;
      m_iDirection = -1;
    }
  }
}

int FrameActiveBuffer::Update(Object* instance, const String& link, float step) {
  Model2dBuffer* buffers = dynamic_cast<Model2dBuffer*>(instance);
  LinkActiveBuffer* state = buffers ? buffers->findLink(link) : nullptr;
  if (!state || !m_pTrack) return 0;
  // A hidden link holds its tracks where they are.
  if (!state->bvisiable) return 1;

  m_iTime = static_cast<int>(static_cast<float>(m_iDirection) * step + static_cast<float>(m_iTime));
  if (m_iTime < 0 || m_iTime >= getNtrackMaxTime()) finishLoop();

  int count = m_pTrack->getCount();
  if (count == 0 || m_iTime < m_pTrack->getFrame(0)->m_iTime) return 0;
  // Finds the last key frame at or before the current time; past the final one, i and j are equal
  // and its values are held.
  int i = 0;
  while (i + 1 < count && m_pTrack->getFrame(i + 1)->m_iTime <= m_iTime) ++i;
  int j = i + 1 < count ? i + 1 : i;

  const FrameBuffer* from = m_pTrack->getFrame(i);
  const FrameBuffer* to = m_pTrack->getFrame(j);
  float rot = static_cast<float>(from->m_iRot);
  float x = from->m_fx;
  float y = from->m_fy;
  float scaleX = from->m_fScaleX;
  float scaleY = from->m_fScaleY;
  if (j != i) {
    float d = static_cast<float>(to->m_iTime - from->m_iTime);
    // The current time lies at or after the first key and before the second, so t runs from 0 to
    // just under 1. Keys at 0 and 200 with rotations 0 and 90 give t 0.25 and rotation 22.5 at
    // time 50.
    float t = d > 0.001f ? static_cast<float>(m_iTime - from->m_iTime) / d : 0.0f;
    rot = rot + t * static_cast<float>(to->m_iRot - from->m_iRot);
    x = x + t * (to->m_fx - x);
    y = y + t * (to->m_fy - y);
    scaleX = scaleX + t * (to->m_fScaleX - scaleX);
    scaleY = scaleY + t * (to->m_fScaleY - scaleY);
  }
  Color color;
  getMiddleColor(from->m_color, to->m_color, 0.0f, color);
  LinkActiveBuffer offsets(rot, x, y, scaleX, scaleY, &color);
  state->CombineSubtree(&offsets);
  return 1;
}

// Reads the track at once, so it must not be null. The track stays borrowed; only the stepper is
// owned.
TrackActiveBuffer::TrackActiveBuffer(TrackBuffer* track)
    : NameBuffer(track->m_name),
      m_type(track->m_type),
      m_cycleType(track->m_cycleType),
      m_accunType(track->m_accunType),
      m_attachType(track->m_attachType),
      m_bInit(track->m_bInit),
      m_pTemplate(track),
      m_pStepper(new FrameActiveBuffer()) {
  m_pStepper->setStaticTrackBuffer(track);
}

void TrackActiveBuffer::destroy() {
  if (m_pStepper) {
    m_pStepper->destroy();
    delete m_pStepper;
    // The null lets the destructor run destroy again after an explicit call, and makes later
    // updates return 0.
    m_pStepper = nullptr;
  }
  NameBuffer::destroy();
}

}  // namespace vq
