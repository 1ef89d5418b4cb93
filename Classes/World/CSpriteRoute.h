#pragma once
// Routes: a path drawn in a PNG under "pack0/route/" as a line of non-white pixels starting next to
// a red or green marker. The path is traced once into nodes; each sprite on the route walks them
// forwards or backwards one node per step, turning at the ends or at walls.

#include "Classes/World/SpriteTemplateCache.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

namespace engine {
class Image;
}

// One traced pixel.
class SpriteRoutePixNode : public vq::Object {
 public:
  vq::Vector3 m_vPixel;  // column, row (row 0 at the top of the image), 0
  vq::Vector3 m_vPoint;  // the walking point, y up, smoothed over the two nodes before
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
  unsigned char a = 0;
};

// One traced route; its elements are the nodes in walking order (0 next to the start marker).
class SpriteRouteTpl : public vq::NameBuffer {
 public:
  typedef gm::TStringBase<char> String;

  // Traces the image; true, also when it has no start marker (the route then has no nodes).
  bool initWithImage(const engine::Image& image);
  // Loads the PNG at that path and traces it into this route; false when it cannot be read.
  bool initWithImageFile(const String& path);

  SpriteRoutePixNode* node(int i) const { return static_cast<SpriteRoutePixNode*>(getElement(i)); }
};

// Caches traced routes by name; they live until the process ends.
class SpriteRouteMgr : public SpriteTemplateCache<SpriteRouteTpl>, public TSingleton<SpriteRouteMgr> {
 public:
  // The cached route, else add(name).
  SpriteRouteTpl* get(const String& name);
  // Loads the folder + name as PNG, traces and caches it; null and nothing cached on failure.
  SpriteRouteTpl* add(const String& name);
};

// One sprite's walker over a shared route. Frames are the sprite's logic-frame counters.
class CSpriteRoute {
 public:
  explicit CSpriteRoute(const gm::TStringBase<char>& name);
  // The cache owns the route.
  ~CSpriteRoute() {}

  // Node 0 for i < 0, else node min(i, count - 1); null for a route without nodes.
  SpriteRoutePixNode* getRoutePixNode(int i) const;
  SpriteRoutePixNode* getCurrPixNode() const { return getRoutePixNode(m_nIndex); }
  SpriteRoutePixNode* getNextPixNode() const { return getRoutePixNode(m_nIndex + m_nDirection); }
  void moveToNextNode() { m_nIndex += m_nDirection; }
  void setRouteLastFrame(long long frame) { m_llLastStepFrame = frame; }
  long long getRouteLastFrame() const { return m_llLastStepFrame; }
  void reverseDirection(long long frame);
  // Puts a walker that stalled or keeps turning back into the middle of the route.
  void checkRoute(long long frame);
  // One node on; the step vector, at most maxLength long. A route without nodes stays put.
  vq::Vector3 moveLegalStep(long long frame, float maxLength);
  // Whether the point n nodes ahead of base is blocked (outside the map counts with tiles).
  bool isNextStepsAllInBlack(const vq::Vector3& base, int n, bool tiles) const;
  // The next node when it exists; else turns round and answers null.
  SpriteRoutePixNode* checkMeetRouteEndReverse(long long frame);
  // At an end, jumps to the other end; answers the next node as it was before.
  SpriteRoutePixNode* checkMeetRouteEndSetTailToStart(long long frame);
  bool isValid() const { return m_pRoute != nullptr; }
  int getNodeCount() const { return m_pRoute ? m_pRoute->getCount() : 0; }

  SpriteRouteTpl* m_pRoute = nullptr;  // null when the image could not be loaded
  int m_nIndex = 0;
  int m_nDirection = 1;  // +1 forwards, -1 backwards
  float m_fSpeedFactor = 1.0f;
  long long m_llLastStepFrame = 0;
  long long m_llLastTurnFrame = 0;
  long long m_llPrevTurnFrame = 0;
  char m_bLookAhead = 1;  // the walkers test the nodes ahead for walls while set
  char m_bTileTest = 1;   // the walkers' tile flag of isNextStepsAllInBlack
};
