/*
 * Traces a drawn line of pixels into a chain of nodes and walks sprites along it. The tracer
 * leaves a marker pixel and goes from neighbour to neighbour until no fresh non-white one is left.
 * Traced routes are cached by name and shared, while each walker keeps its own index, direction
 * and frame notes. moveLegalStep and reverseDirection write those notes, and checkRoute reads them
 * to spot a stalled or trembling walker.
 */
#include "Classes/World/CSpriteRoute.h"

#include <cmath>
#include <vector>

#include "Classes/World/CMapEngine.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"

namespace {

// The designers' smoothing weight: each point is the mean of itself and the two before it.
const float kThird = 0.33333334f;

struct Pixel {
  int x;
  int y;
  bool operator==(const Pixel& o) const { return x == o.x && y == o.y; }
};

// A pure red or pure green mark (or a tint of one), never blue.
bool IsMarker(const uint8_t* p) {
  // Exactly one of red and green must be 255: (255,40,40) and (0,255,0) pass, yellow (255,255,0)
  // does not.
  return p[2] != 255 && ((p[0] == 255) != (p[1] == 255));
}

bool IsWhite(const uint8_t* p) {
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// The rightmost column holding a marker, and in it the topmost one; row 0 is never looked at.
bool FindStart(const engine::Image& image, Pixel* start) {
  // Neither loop stops at a match; later ones overwrite it. Since x rises and y falls, the last
  // one written is rightmost, then topmost.
  bool found = false;
  for (int x = 0; x < image.getWidth(); ++x) {
    for (int y = image.getHeight() - 1; y >= 1; --y) {
      if (IsMarker(image.pixelAt(x, y))) {
        *start = Pixel{x, y};
        found = true;
      }
    }
  }
  return found;
}

}  // namespace

bool SpriteRouteTpl::initWithImage(const engine::Image& image) {
  const int w = image.getWidth(), h = image.getHeight();
  Pixel current{0, 0};
  if (image.empty() || !FindStart(image, &current)) return true;
  engine::log::EngineLog("START:%f,%f", double(current.x), double(current.y));

  // Pixels already taken: a line that closes on itself, or one drawn thicker than a pixel, would
  // otherwise be walked round forever. No route can have more nodes than the image has pixels.
  std::vector<bool> visited(size_t(w) * size_t(h), false);
  visited[size_t(current.y) * w + current.x] = true;
  Pixel history[3] = {current, current, current};
  const long long maxNodes = static_cast<long long>(w) * h;
  // The first usable neighbour in this order wins, so at a fork the trace prefers the left column,
  // then its own, then the right, each from top to bottom.
  static const int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  while (getCount() < maxNodes) {
    bool moved = false;
    for (const auto& d : kNeighbours) {
      const Pixel n{current.x + d[0], current.y + d[1]};
      if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
      if (n == history[0] || n == history[1] || n == history[2]) continue;
      if (visited[size_t(n.y) * w + n.x] || IsWhite(image.pixelAt(n.x, n.y))) continue;

      const uint8_t* p = image.pixelAt(n.x, n.y);
      SpriteRoutePixNode* node = new SpriteRoutePixNode();
      node->m_vPixel = vq::Vector3(float(n.x), float(n.y), 0);
      node->r = p[0], node->g = p[1], node->b = p[2], node->a = p[3];
      vq::Vector3 point(float(n.x), float((h - 1) - n.y), 0);
      const int count = getCount();
      if (count >= 2) {
        const vq::Vector3& p1 = this->node(count - 1)->m_vPoint;
        const vq::Vector3& p2 = this->node(count - 2)->m_vPoint;
        // The two earlier points are already smoothed, so the path lags behind the drawing: raw x
        // values 10, 11, 12, 13 give 10, 11, 11, 11.67.
        point = vq::Vector3((point.x + p1.x + p2.x) * kThird, (point.y + p1.y + p2.y) * kThird,
                            (point.z + p1.z + p2.z) * kThird);
      }
      node->m_vPoint = point;
      addElement(node);

      visited[size_t(n.y) * w + n.x] = true;
      history[2] = history[1];
      history[1] = history[0];
      history[0] = n;
      current = n;
      moved = true;
      break;
    }
    // The line has ended. The trace does not go back, so a branch passed over at a fork may stay
    // out of the route.
    if (!moved) break;
  }
  return true;
}

bool SpriteRouteTpl::initWithImageFile(const String& path) {
  engine::log::EngineLog("START:%s", path.c_str());
  engine::Image image;
  if (!image.initWithImageFile(path.c_str())) return false;
  return initWithImage(image);
}

SpriteRouteTpl* SpriteRouteMgr::get(const String& name) {
  SpriteRouteTpl* route = cached(name);
  return route ? route : add(name);
}

SpriteRouteTpl* SpriteRouteMgr::add(const String& name) {
  const String path = m_strFolder + name;
  engine::log::EngineLog("LOAD ROUTE:%s", path.c_str());
  engine::Image image;
  if (!image.initWithImageFile(path.c_str())) return nullptr;
  SpriteRouteTpl* route = new SpriteRouteTpl();
  route->m_name = name;
  route->initWithImage(image);
  // An image without a marker is cached too, as a route without nodes; a failed read is tried
  // again on the next get.
  return store(name, route);
}

CSpriteRoute::CSpriteRoute(const gm::TStringBase<char>& name)
    : m_pRoute(SpriteRouteMgr::Instance()->get(name)) {}

SpriteRoutePixNode* CSpriteRoute::getRoutePixNode(int i) const {
  const int count = getNodeCount();
  if (count <= 0) return nullptr;
  if (i < 0) return m_pRoute->node(0);
  return m_pRoute->node(i < count - 1 ? i : count - 1);
}

void CSpriteRoute::reverseDirection(long long frame) {
  m_llPrevTurnFrame = m_llLastTurnFrame;
  m_llLastTurnFrame = frame;
  m_nDirection = -m_nDirection;
}

void CSpriteRoute::checkRoute(long long frame) {
  // Zero means no turn has been noted, so such a walker is left alone even after a stall.
  if (m_llLastTurnFrame == 0) return;
  // A walker that has not stepped for a while, or that turned twice in a row, starts again from
  // the middle of its route.
  if (frame - m_llLastStepFrame > 2) m_nIndex = getNodeCount() / 2;
  if (m_llPrevTurnFrame < m_llLastTurnFrame && m_llLastTurnFrame - m_llPrevTurnFrame < 3) {
    // Turns at frames 100 and 102 count as twice in a row, 100 and 103 do not. Making both frames
    // equal stops the same pair from triggering again on the next call.
    m_llPrevTurnFrame = m_llLastTurnFrame;
    m_nIndex = getNodeCount() / 2;
  }
}

vq::Vector3 CSpriteRoute::moveLegalStep(long long frame, float maxLength) {
  if (getNodeCount() <= 0) return vq::Vector3();
  // The index moves first, and the step runs from the new node to the one after. At the last node
  // both lookups clamp to the same node, giving a zero step. The index itself is not clamped; the
  // checkMeetRouteEnd methods deal with the ends.
  m_nIndex += m_nDirection;
  m_llLastStepFrame = frame;
  const vq::Vector3& from = getRoutePixNode(m_nIndex)->m_vPoint;
  const vq::Vector3& to = getRoutePixNode(m_nIndex + m_nDirection)->m_vPoint;
  vq::Vector3 step((to.x - from.x) * m_fSpeedFactor, (to.y - from.y) * m_fSpeedFactor,
                   (to.z - from.z) * m_fSpeedFactor);
  const float length = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
  if (length > maxLength && length > 0) {
    const float scale = maxLength / length;
    step = vq::Vector3(step.x * scale, step.y * scale, step.z * scale);
  }
  return step;
}

bool CSpriteRoute::isNextStepsAllInBlack(const vq::Vector3& base, int n, bool tiles) const {
  const int t = m_nIndex + n * m_nDirection;
  // The end nodes are not tested: of 10 nodes only 1 to 8 can report a wall.
  if (t <= 0 || t >= getNodeCount() - 1) return false;
  const vq::Vector3& ahead = getRoutePixNode(t)->m_vPoint;
  const vq::Vector3& here = getCurrPixNode()->m_vPoint;
  const float x = base.x + (ahead.x - here.x) * m_fSpeedFactor;
  const float y = base.y + (ahead.y - here.y) * m_fSpeedFactor;
  CMapEngine* map = CMapEngine::Instance();
  if (map->isPointInObstructImage(int(x), int(y)) != 0) return true;
  return tiles && map->isPointInObstructTile(x, y, 1) != 0;
}

SpriteRoutePixNode* CSpriteRoute::checkMeetRouteEndReverse(long long frame) {
  const int count = getNodeCount();
  const int next = m_nIndex + m_nDirection;
  // This only looks ahead; the index stays put, also after a turn.
  if (m_nIndex >= 0 && m_nIndex < count && next >= 0 && next < count) return m_pRoute->node(next);
  reverseDirection(frame);
  return nullptr;
}

SpriteRoutePixNode* CSpriteRoute::checkMeetRouteEndSetTailToStart(long long) {
  const int count = getNodeCount();
  const int next = m_nIndex + m_nDirection;
  SpriteRoutePixNode* before = next >= 0 && next < count ? m_pRoute->node(next) : nullptr;
  // With 5 nodes, index 4 and direction +1, the index becomes 0 and the answer is null. No turn is
  // noted, so checkRoute does not see the jump.
  if (m_nIndex < 0 || m_nIndex >= count || !before) m_nIndex = m_nDirection <= 0 ? count - 1 : 0;
  return before;
}
