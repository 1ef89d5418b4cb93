#pragma once
// A particle emitter read from a property-list file. It steps once per frame from the scheduler
// while it is in the running scene, so a headless run keeps its lifetime to the frame; when the
// emission has ended and the last particle is gone it can take itself off its parent.

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/Canvas.h"

namespace engine {

class PlistValue;
class Texture2D;

namespace particles {

// What a particle file sets; docs/formats.md lists the keys.
struct ParticleConfig {
  float duration = -1;  // seconds of emission; below 0 emits until stopped
  int maxCount = 100;
  float rate = 0;  // particles per second; 0 means maxCount / life
  float life = 1, lifeVariance = 0;
  float speed = 100, speedVariance = 0;
  float angle = 90, angleVariance = 0;  // degrees, 0 to the right, 90 up
  float gravityX = 0, gravityY = 0;     // pixels per second squared
  float spreadX = 0, spreadY = 0;       // emission point variance, pixels
  float startSize = 16, startSizeVariance = 0;
  float endSize = -1, endSizeVariance = 0;  // below 0: keeps the start size
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
  bool additive = false;
  std::string texture;  // resolved against the particle file
};

class ParticleSystem : public Node {
 public:
  // From a property-list file (through the file utilities). Autoreleased; null and one log line
  // when the file is missing or is not a particle dictionary.
  static ParticleSystem* create(const std::string& file);
  static ParticleSystem* createWithConfig(const ParticleConfig& config);
  // Reads the keys of a particle dictionary; false when it is not a dictionary.
  static bool ReadConfig(const PlistValue& dict, const std::string& file, ParticleConfig* out);
  ~ParticleSystem() override;

  const ParticleConfig& getConfig() const { return m_config; }
  // Taken off its parent (with cleanup) once the emission has ended and no particle is left.
  void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
  bool isAutoRemoveOnFinish() const { return m_autoRemove; }
  void setBlendAdditive(bool on) { m_config.additive = on; }
  bool isBlendAdditive() const { return m_config.additive; }
  BlendMode getBlendMode() const { return m_config.additive ? BlendMode::kAdditive : BlendMode::kNormal; }

  // Emitting now.
  bool isActive() const { return m_active; }
  // Ends the emission; live particles run out.
  void stopSystem() { m_active = false; }
  // Starts over: no particles, emission from the beginning.
  void resetSystem();
  size_t getParticleCount() const { return m_particles.size(); }
  // Seconds since the start.
  double getElapsed() const { return m_elapsed; }

  // One step of dt seconds: particles age and move, new ones are born, the end is checked.
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;
  void draw(Canvas* canvas, const AffineTransform& transform) override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float size, deltaSize;
    Color4F color, deltaColor;
    double timeLeft;
  };
  explicit ParticleSystem(const ParticleConfig& config);
  float random11();  // -1 .. 1
  void emit();

  ParticleConfig m_config;
  Texture2D* m_texture = nullptr;  // retained
  std::vector<Particle> m_particles;
  double m_elapsed = 0;
  double m_emitCounter = 0;
  bool m_active = true;
  bool m_autoRemove = false;
  unsigned int m_seed = 0x2545F491u;
};

}  // namespace particles
}  // namespace engine
