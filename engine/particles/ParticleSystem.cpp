/*
 * Turns a property-list dictionary into a config and runs an emitter from it. Entering the running
 * scene schedules update, which ages the live particles, adds births through emit and then checks
 * for the end; draw turns the list that is left into one batch of textured quads. Size and colour
 * change linearly, at rates fixed at birth, so a step needs no look back at the config except for
 * gravity. Particles live in the node's own space, so moving the node carries the live ones along.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace particles {

namespace {

// Steps land on whole frames; this keeps 30 steps of 1/60 s from falling short of half a second.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxParticles = 100000;
const char* const kDotTextureKey = "engine.particles.dot";

// A soft round dot, for files that name no picture or one that does not load.
Texture2D* DotTexture() {
  TextureCache* cache = TextureCache::getInstance();
  if (Texture2D* t = cache->textureForKey(kDotTextureKey)) return t;
  const int n = 16;
  // Starts as opaque white; the loop writes just the alpha, so particle colours tint the dot
  // unchanged.
  std::vector<uint8_t> rgba(size_t(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Maps pixel centres to -1..1: x = 0 gives -0.9375 and x = 7 gives -0.0625. Alpha falls with
      // the distance from the middle, about 232 at pixel (7, 7), and is held at 0 in the corners,
      // where the distance exceeds 1.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
      rgba[(size_t(y) * n + x) * 4 + 3] = uint8_t(a * 255);
    }
  }
  Texture2D* t = Texture2D::createWithPixels(n, n, std::move(rgba));
  if (t) cache->addTexture(kDotTextureKey, t);
  return t;
}

// A value that is no finite float (nan, inf, 1e300) keeps the default.
float Finite(double v, float fallback) {
  // The bound lies just below the largest float, so the narrowing cannot overflow.
  return std::isfinite(v) && std::fabs(v) <= 3e38 ? float(v) : fallback;
}

float Number(const PlistValue& dict, const char* key, float fallback) {
  if (!dict.has(key)) return fallback;
  return Finite(dict[key].asDouble(fallback), fallback);
}

Color4F ColorOf(const PlistValue& dict, const char* key, const Color4F& fallback) {
  const PlistValue& v = dict[key];
  if (!v.isArray()) return fallback;
  const PlistValue::Array& a = v.asArray();
  float c[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
  // Each component falls back by itself: an array of two numbers sets red and green and leaves
  // blue and alpha at the fallback.
  for (size_t i = 0; i < 4 && i < a.size(); ++i) c[i] = Finite(a[i].asDouble(c[i]), c[i]);
  return Color4F(c[0], c[1], c[2], c[3]);
}

// Huge colours of a file may still add up to no number at all: that shows as 0.
uint8_t Channel(float v) {
  if (std::isnan(v)) return 0;
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

bool ParticleSystem::ReadConfig(const PlistValue& dict, const std::string& file, ParticleConfig* out) {
  if (!dict.isDict()) return false;
  // Filled locally and copied out at the end, so out stays untouched on failure; a missing key
  // keeps the struct's default.
  ParticleConfig c;
  c.duration = Number(dict, "duration", c.duration);
  // Clamped before it becomes an int: 1e30 is no int.
  c.maxCount = int(std::clamp(Number(dict, "maxCount", float(c.maxCount)), 0.0f, float(kMaxParticles)));
  c.rate = Number(dict, "rate", c.rate);
  c.life = Number(dict, "life", c.life);
  c.lifeVariance = Number(dict, "lifeVariance", c.lifeVariance);
  c.speed = Number(dict, "speed", c.speed);
  c.speedVariance = Number(dict, "speedVariance", c.speedVariance);
  c.angle = Number(dict, "angle", c.angle);
  c.angleVariance = Number(dict, "angleVariance", c.angleVariance);
  c.gravityX = Number(dict, "gravityX", c.gravityX);
  c.gravityY = Number(dict, "gravityY", c.gravityY);
  c.spreadX = Number(dict, "spreadX", c.spreadX);
  c.spreadY = Number(dict, "spreadY", c.spreadY);
  c.startSize = Number(dict, "startSize", c.startSize);
  c.startSizeVariance = Number(dict, "startSizeVariance", c.startSizeVariance);
  c.endSize = Number(dict, "endSize", c.endSize);
  c.endSizeVariance = Number(dict, "endSizeVariance", c.endSizeVariance);
  c.startColor = ColorOf(dict, "startColor", c.startColor);
  c.startColorVariance = ColorOf(dict, "startColorVariance", c.startColorVariance);
  c.endColor = ColorOf(dict, "endColor", c.endColor);
  c.endColorVariance = ColorOf(dict, "endColorVariance", c.endColorVariance);
  c.additive = dict["additive"].asBool();
  const std::string texture = dict["texture"].asString();
  if (!texture.empty()) c.texture = texture[0] == '/' ? texture : FileUtils::folderOf(file) + texture;
  *out = c;
  return true;
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
  std::string text;
  if (!FileUtils::getInstance()->getFileData(file, &text)) {
    engine::log::EngineLog("Particle file %s not found", file.c_str());
    return nullptr;
  }
  PlistValue root;
  if (!PlistValue::parse(text, root)) return nullptr;  // the reader logged why
  ParticleConfig config;
  if (!ReadConfig(root, file, &config)) {
    engine::log::EngineLog("Particle file %s is not a dictionary", file.c_str());
    return nullptr;
  }
  return createWithConfig(config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  ParticleSystem* system = new ParticleSystem(config);
  system->autorelease();
  return system;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config) : m_config(config) {
  Texture2D* texture =
      m_config.texture.empty() ? nullptr : TextureCache::getInstance()->addImage(m_config.texture);
  RefAssign(m_texture, texture ? texture : DotTexture());
  // A negative count cast straight to size_t would ask for a gigantic reservation.
  m_particles.reserve(size_t(std::max(0, m_config.maxCount)));
}

ParticleSystem::~ParticleSystem() {
  RefClear(m_texture);
}

// The random seed is not restarted, so a second run differs in detail from the first.
void ParticleSystem::resetSystem() {
  m_particles.clear();
  m_elapsed = 0;
  m_emitCounter = 0;
  m_active = true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // Leaving the scene drops the schedule but no particle state, so a system that enters again
  // carries on where it stood.
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

float ParticleSystem::random11() {
  // The multiplication wraps as unsigned arithmetic. The seed starts at the same value in each
  // system, so equal configs and equal steps give equal runs.
  m_seed = m_seed * 1664525u + 1013904223u;
  // The upper 24 bits fit a float exactly: 0 gives -1, 2^23 gives 0, and the largest value stays
  // just under 1.
  return float(m_seed >> 8) / float(1 << 23) - 1.0f;
}

void ParticleSystem::emit() {
  const ParticleConfig& c = m_config;
  Particle p;
  // A variance larger than the life can go below zero; it is held at 0 and such a particle goes in
  // the next update.
  p.timeLeft = std::max(0.0, double(c.life) + double(c.lifeVariance) * random11());
  p.position = Vec2(c.spreadX * random11(), c.spreadY * random11());
  const float angle = (c.angle + c.angleVariance * random11()) * float(M_PI) / 180.0f;
  const float speed = c.speed + c.speedVariance * random11();
  p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
  p.size = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
  // A negative endSize takes the size just drawn, variance included, so deltaSize becomes 0.
  const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVariance * random11());
  // The lower bound keeps the divisions below from dividing by zero. Going from size 16 to 0 over
  // 2 s gives a deltaSize of -8 per second.
  const float life = float(std::max(p.timeLeft, kTimeEpsilon));
  p.deltaSize = (endSize - p.size) / life;
  auto vary = [this](const Color4F& base, const Color4F& var) {
    return Color4F(base.r + var.r * random11(), base.g + var.g * random11(), base.b + var.b * random11(),
                   base.a + var.a * random11());
  };
  p.color = vary(c.startColor, c.startColorVariance);
  const Color4F end = vary(c.endColor, c.endColorVariance);
  p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                         (end.a - p.color.a) / life);
  m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
  const ParticleConfig& c = m_config;
  m_elapsed += dt;

  // Age and move the living; a particle whose time is up goes this frame.
  size_t kept = 0;
  for (Particle& p : m_particles) {
    p.timeLeft -= dt;
    if (p.timeLeft <= kTimeEpsilon) continue;
    // Velocity changes first and the move uses the new value: from rest, with gravityY -100 and dt
    // 0.1, velocity becomes -10 and the particle moves by -1.
    p.velocity = p.velocity + Vec2(c.gravityX, c.gravityY) * dt;
    p.position = p.position + p.velocity * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                      p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
    // Compacts in place: kept is at most the index being read, so no unread particle is
    // overwritten, and the order of birth survives.
    m_particles[kept++] = p;
  }
  m_particles.resize(kept);

  if (m_active) {
    // The fallback rate replaces particles about as fast as they expire: 100 places and a life of
    // 1 s give 100 births per second.
    const double rate = c.rate > 0 ? c.rate : (c.life > 0 ? c.maxCount / c.life : 0);
    // Births beyond the free places are dropped, so a huge rate cannot spin here.
    m_emitCounter += rate * dt;
    // The fraction is carried over: at 100 per second and 1/60 s steps the counter reads 1.67,
    // 2.33, 2.0, giving 1, 2 and 2 births.
    const double births = std::floor(m_emitCounter + kTimeEpsilon);
    // Subtracting infinity from itself would leave nan in the counter for good; restarting at 0
    // lets later steps count again.
    if (!std::isfinite(births)) {
      m_emitCounter = 0;
    } else if (births >= 1) {
      m_emitCounter -= births;
    }
    // Subtracted as doubles because size_t would wrap; with a negative maxCount the room is
    // negative and the loop does not run.
    const double room = double(c.maxCount) - double(m_particles.size());
    for (double n = std::min(births, room); n >= 1; n -= 1) emit();
    // Checked after the births, so the step that reaches the duration still emits; a duration of 0
    // gives one emitting step.
    if (c.duration >= 0 && m_elapsed >= c.duration - kTimeEpsilon) m_active = false;
  }

  if (!m_active && m_particles.empty() && m_autoRemove && m_parent) {
    // Keep ourselves alive to the end of the frame: the parent may hold the last reference.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
  }
}

void ParticleSystem::draw(Canvas* canvas, const AffineTransform& transform) {
  if (!canvas || m_particles.empty()) return;
  std::vector<CanvasVertex> vertices;
  std::vector<int> indices;
  vertices.reserve(m_particles.size() * 4);
  indices.reserve(m_particles.size() * 6);
  const float opacity = m_displayedOpacity / 255.0f;
  for (const Particle& p : m_particles) {
    const float h = p.size / 2;
    // The tint is applied before Channel clamps, so a component of 2.0 under a tint of 128 still
    // shows as 255.
    const Color4B color(Channel(p.color.r * m_displayedColor.r / 255.0f),
                        Channel(p.color.g * m_displayedColor.g / 255.0f),
                        Channel(p.color.b * m_displayedColor.b / 255.0f), Channel(p.color.a * opacity));
    const int base = int(vertices.size());
    // Corners run bottom left, bottom right, top left, top right. With y up, the bottom pair takes
    // texture v = 1, which keeps the picture upright.
    vertices.push_back({transform.apply(p.position + Vec2(-h, -h)), Vec2(0, 1), color});
    vertices.push_back({transform.apply(p.position + Vec2(h, -h)), Vec2(1, 1), color});
    vertices.push_back({transform.apply(p.position + Vec2(-h, h)), Vec2(0, 0), color});
    vertices.push_back({transform.apply(p.position + Vec2(h, h)), Vec2(1, 0), color});
    // Two triangles share the diagonal between corners 1 and 2; the second particle, with base 4,
    // gets 4, 5, 6, 6, 5, 7.
    for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
  }
  canvas->drawTriangles(m_texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()),
                        getBlendMode());
}

}  // namespace particles
}  // namespace engine
