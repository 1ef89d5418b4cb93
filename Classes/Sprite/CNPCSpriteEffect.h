#pragma once
// A particle object: a model that also shows the particle system its line's Value0 names (a file
// ending ".plist" under "data/res/world2d/particles/"), at the line's own point. The particles are
// shown and hidden with the object and go with it.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class ParticlesEffectNode;

class CNPCSpriteEffect : public CNPCSpriteBasic {
 public:
  static const char* const kParticleSuffix;  // ".plist", exact case

  CNPCSpriteEffect(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteEffect() override;

  // The base teardown, then the particles.
  void destroy() override;
  // The line, and its particles when Value0 names a loadable particle file.
  void setLineData(CLineData* line) override;
  void hide() override;
  void show() override;
  int on_born(int, int, float x, float y) override;
  // The hero within 30 of the home position (inclusive); nothing acts on the answer.
  bool isActive() override;

  vq::Vector3 m_vHomePos;
  ParticlesEffectNode* m_pParticle = nullptr;  // owned

 private:
  void _dropParticles();
};
