#pragma once
// The engine node that shows one model: a sprite batch with one sprite per pictured link. Each time
// the engine draws it, the model advances 33 ms and every link's state is copied onto its sprite.
// Pictures come from sprite sheets under "data/res/world2d/txg/plst/", loaded once per process.

#include <map>

#include "Ombrix/ombrix2d/gmModel2dLogic.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

namespace vq {

// The sprite of one link.
class CCModel2dSprite : public engine::Sprite {
 public:
  // From the engine's frame cache; null, with the assertion lines, when the frame is missing.
  static CCModel2dSprite* createWithSpriteFrameName(const char* frame);
  ~CCModel2dSprite() override;

  void _init();
  void setLinkActiveBuff(LinkActiveBuffer* state) { m_pLinkActive = state; }
  LinkActiveBuffer* getLinkActiveBuff() const { return m_pLinkActive; }
  // The untrimmed size of the frame the sprite was made from; 0 without one.
  float GetOriginalFrameWidth() const;
  float GetOriginalFrameHeight() const;

  virtual void setOffsetPosition(float x, float y) { m_modelOffset = engine::Vec2(x, y); }
  virtual void setOffsetPosition(const engine::Vec2& p) { m_modelOffset = p; }
  virtual float getOffsetPositionX() const { return m_modelOffset.x; }
  virtual float getOffsetPositionY() const { return m_modelOffset.y; }

  // While the override is on, drawing shows the sprite by the value instead of by its link.
  bool m_bOverrideVisible = false;
  bool m_bOverrideValue = false;

 private:
  engine::Vec2 m_modelOffset;
  LinkActiveBuffer* m_pLinkActive = nullptr;
  engine::SpriteFrame* m_pSpriteFrame = nullptr;  // retained
};

// Never created by the game.
class CCModel2dSpriteAnimate : public CCModel2dSprite {};

class CCModel2d : public engine::SpriteBatchNode, public Object2d {
 public:
  // The load record of one sprite sheet.
  struct stPlstLoadInfo {
    String plist;
    String png;
    engine::PlistValue dictionary;
    engine::Texture2D* texture = nullptr;
  };

  static const int kFrameTime = 33;  // ms the model advances per drawn frame
  static const unsigned int kBatchCapacity = 29;

  // A node of the model file, handed back autoreleased.
  static CCModel2d* createWithFile(const char* file);
  CCModel2d();
  ~CCModel2d() override;

  void initWithFile(const String& file);

  int play_action(const String& name, float parameter, Object* first, Object* second, int loopType,
                  bool flag);
  void playAction(const char* name) { play_action(name, 0.0f, nullptr, nullptr, 1, false); }
  void change_looks(const String& name) { m_model.change_looks(name); }
  void setLooks(const char* name) { change_looks(name); }
  // Only flags the inner model; drawing does not look at it.
  void hide() { m_model.m_bHidden = true; }
  void show() { m_model.m_bHidden = false; }
  void setModelScale(float x, float y);
  void setRot(float degrees);
  using engine::SpriteBatchNode::setPosition;
  void setPosition(const Vector3& p) { engine::SpriteBatchNode::setPosition(engine::Vec2(p.x, p.y)); }
  void setPosition(float x, float y, float z) { engine::SpriteBatchNode::setPosition(engine::Vec2(x, y)); }
  using engine::SpriteBatchNode::setScale;
  using Object2d::set_layer;
  int getLayer_id() const { return m_iLayer; }
  // Reorders the node within a tiled-map parent of rows x tileHeight pixels: lower means later.
  void updateZOrderInTileMap(float dy, bool enabled);
  using engine::SpriteBatchNode::setColor;
  void setColor(float r, float g, float b, float a);
  void setOpacity(uint8_t opacity) override;
  void setLoopAmountLimit(int n);
  void setLoopAmount(int n);
  LinkActiveBuffer* getLinkActiveBuffer(const String& link) const {
    return m_model.getLinkActiveBuffer(link);
  }
  CCModel2dSprite* getModel2dSpriteByLinkName(const String& link) const;
  void setLinkBufferStaticFilename(const String& link, const String& file);

  // The shared sheet loader; callers test the returned record's texture.
  static stPlstLoadInfo* LoadSpriteFrameCache_FromTXG(const String& reference);
  void _CreateSpriteFrameCache_FromTXG(const String& reference);

  CModel2d& getModel() { return m_model; }
  const Vector3& getModelScale() const { return m_modelScale; }
  bool hasLoadedSheet(const String& reference) const { return m_loadedSheets.count(reference) > 0; }

  // Advances the model and copies the link states onto the sprites before drawing the batch.
  void visit(engine::Canvas* canvas, const engine::AffineTransform& parentTransform) override;

  static stPlstLoadInfo mPlstLoadInfo;

 private:
  void placeSprite(CCModel2dSprite* sprite, LinkActiveBuffer* state);
  // False when the sprite is missing or drawn from another sheet than the node's.
  bool addLinkSprite(CCModel2dSprite* sprite, LinkActiveBuffer* state);
  void runSequence(CCModel2dSprite* sprite, const class CAnimateSprite* sequence);

  CModel2d m_model;
  Vector3 m_modelScale{1.0f, 1.0f, 1.0f};
  std::map<String, int> m_loadedSheets;
};

// Sheets loaded so far, by sheet reference.
extern std::map<String, CCModel2d::stPlstLoadInfo*> m_plistLoadMap;

// The key of a sheet reference "data/res/world2d/txg/<key>.txg".
String SheetKey(const String& reference);

}  // namespace vq
