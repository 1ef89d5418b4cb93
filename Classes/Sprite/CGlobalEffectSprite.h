#pragma once
// The frame-animation effect sprite (kind 13, subkind 1) behind the one-shot animation effects: a
// sprite-sequence file played on a show layer, at a point or following a master sprite. It has no
// property, model or body; the effect registry binds it to a file once and shows it again and again.

#include "Classes/Sprite/CSprite.h"
#include "core/gmString.h"

namespace engine {
class Action;
class Animation;
class Node;
class Sprite;
}  // namespace engine

namespace vq {
class CAnimateSprite;
class CCModel2dSprite;
}  // namespace vq

class CGlobalEffectSprite : public CSprite {
 public:
  typedef gm::TStringBase<char> String;

  // Sequence files live here unless the name already starts with "data/".
  static const char* const kEffectFolder;  // "data/res/world2d/sprite/"
  static constexpr float kFadeTime = 0.01f;

  CGlobalEffectSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CGlobalEffectSprite() override;

  // Binds the effect to a show layer and a sequence file: the record from the sequence cache (read on
  // first request), its sheet, the node from the first frame and the animation of all frames. A file
  // without a sequence, a sheet or a first frame leaves the effect without a node.
  void setSpriteResource(engine::Node* layer, const String& file);
  // The sprite to follow each frame until it dies or goes away; null follows none.
  void SetMasterSprite(CSprite* master);
  CSprite* getMasterSprite() const { return m_pMasterSprite; }
  // Moves the effect and its node.
  using CSprite::set_coord;
  void set_coord(const vq::Vector3& point);
  // The node's scale, at every call (nothing without a node).
  using CSprite::setScale;
  void setScale(float scale);
  // set_coord(x + dx, y); nothing calls it.
  void Move(int dx);
  // Puts the node on the show layer when the layer lost it and starts the animation: once between a
  // short fade in and out when the file says PlayOnce, else forever. Nothing without a node.
  void play();
  engine::Sprite* getNode() const;
  // Tag and z order of the node on its layer: the low 32 bits of the sprite's id.
  int getNodeTag() const;

  // The base teardown, then the node, the animation and the master go. A second call does nothing.
  void destroy() override;
  // The base frame, the master's position while the master lives, then the countdowns. Answers 0
  // while dying (and in the frame the effect deletes itself), else 1.
  int logic_frame() override;
  engine::Node* getShowLayer() override { return m_pShowLayer; }

  // The shots' old proximity hit; an effect's camp hurts nobody. Never called.
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // Placed at (x, y), status born, the one-frame born countdown.
  int on_born(int, int, float x, float y) override;
  int on_born_logic() override { return 0; }
  int on_born_end() override { return 0; }
  // Status die and the five-frame die countdown; 0 when already dead.
  int on_die() override;
  int on_die_logic() override;
  // Off the effect list and deleted through the factory.
  int on_die_end() override;
  int on_move() override { return 0; }
  int on_move_end() override { return 0; }
  int on_attack() override { return 0; }
  int on_attack_end() override { return 0; }
  using CSprite::on_hurt;
  int on_hurt() override { return 0; }
  int on_hurt_end() override { return 0; }

 private:
  // Lets go of the master when it goes away, before it is freed.
  class MasterWatch : public CSpriteGoneListener {
   public:
    explicit MasterWatch(CGlobalEffectSprite* owner) : m_pOwner(owner) {}
    void OnSpriteGone(CSprite* sprite) override;

   private:
    CGlobalEffectSprite* m_pOwner;
  };

  void _releaseNode();

  vq::CAnimateSprite* m_pSequence = nullptr;  // the sequence cache's
  engine::Animation* m_pAnimation = nullptr;  // retained
  engine::Action* m_pAnimate = nullptr;       // the last play's action, retained
  vq::CCModel2dSprite* m_pNode = nullptr;     // retained
  engine::Node* m_pShowLayer = nullptr;       // not owned
  String m_strFile;
  CSprite* m_pMasterSprite = nullptr;
  MasterWatch m_masterWatch{this};
};
