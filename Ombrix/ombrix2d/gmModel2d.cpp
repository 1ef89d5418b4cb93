/*
 * Builds a sprite batch from a model's links and poses the sprites whenever the engine draws the
 * node. initWithFile loads the model, then the sheets its links name, then makes sprites for links
 * whose picture is on the node's own texture. Each sprite points to the LinkActiveBuffer of its
 * link, and visit advances the model before copying those states across. Sheet records sit in a
 * map shared by all nodes. Sequences are only looked up here, so CAnimateSpriteMgr must have read
 * them before the model is created.
 */
#include "Ombrix/ombrix2d/gmModel2d.h"

#include <cstdio>
#include <vector>

#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "core/gmStringParas.h"
#include "engine/actions/Animation.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace vq {

namespace {

const char* const kSourcePath = "Ombrix/ombrix2d/gmModel2d";
const char* const kPlistFolder = "data/res/world2d/txg/plst/";
const char kSheetEnding[] = ".txg";
// Sheet references start with "data/res/world2d/txg/"; keys leave it out.
const int kSheetFolderLength = sizeof("data/res/world2d/txg/") - 1;
const int kSheetEndingLength = sizeof(kSheetEnding) - 1;
const int kMissingFrameLine = 674;
const int kMissingTextureLine = 654;

bool s_bLoadMapCleared = false;

// The part before the first "|", or empty when the text splits into nothing.
String SheetReference(const String& text) {
  const gm::StringParas::StringArray& parts = gm::StringParas::ParasLinkDataParam(text, "|");
  return parts.count() > 0 ? parts[0] : String();
}

// The frame name of "sheet|frame", or empty unless the text has exactly those two parts.
String FrameOf(const String& text) {
  if (text.empty()) return String();
  const gm::StringParas::StringArray& parts = gm::StringParas::ParasLinkDataParam(text, "|");
  return parts.count() == 2 ? parts[1] : String();
}

// Failed loads hand back the shared record in this state. Its plist and png paths may still be
// those of an earlier sheet, so only the texture tells whether a load worked.
void ClearShared() {
  CCModel2d::mPlstLoadInfo.dictionary = engine::PlistValue();
  CCModel2d::mPlstLoadInfo.texture = nullptr;
}

}  // namespace

std::map<String, CCModel2d::stPlstLoadInfo*> m_plistLoadMap;
CCModel2d::stPlstLoadInfo CCModel2d::mPlstLoadInfo;

namespace {
// Sheets stay loaded for the whole process; their records go only at exit.
struct LoadMapRelease {
  // This object is defined after the map, so it is destroyed first and the map is still alive
  // here. Deleting a record does not release its texture.
  ~LoadMapRelease() {
    for (auto& entry : m_plistLoadMap) delete entry.second;
    m_plistLoadMap.clear();
  }
} s_loadMapRelease;
}  // namespace

String SheetKey(const String& reference) {
  String key = reference;
  // For "data/res/world2d/txg/hero.txg" the ending goes first, then the 21 characters of the
  // folder, which leaves "hero". The folder is cut by length without being compared, so the
  // reference has to start with it.
  if (key.endsWith(kSheetEnding)) key.remove(key.length() - kSheetEndingLength, kSheetEndingLength);
  return gm::StringParas::SubString(key, kSheetFolderLength, key.length());
}

// --- link sprites ---

CCModel2dSprite* CCModel2dSprite::createWithSpriteFrameName(const char* frame) {
  engine::SpriteFrame* spriteFrame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
  if (!spriteFrame) {
    char text[300];
    // The precision bounds the text: 25 characters of message, up to 255 of name and the
    // terminator make 281 of the 300 bytes.
    std::snprintf(text, sizeof(text), "Invalid spriteFrameName: %.255s", frame);
    engine::log::AssertFailed(text, kSourcePath, "createWithSpriteFrameName", kMissingFrameLine);
    return nullptr;
  }
  CCModel2dSprite* sprite = new CCModel2dSprite();
  sprite->initWithSpriteFrame(spriteFrame);
  sprite->autorelease();
  // _init drops the held frame, so it has to run before the frame is assigned below. That
  // reference stays with the first frame, so the original size does not follow an animation.
  sprite->_init();
  engine::RefAssign(sprite->m_pSpriteFrame, spriteFrame);
  return sprite;
}

CCModel2dSprite::~CCModel2dSprite() {
  engine::RefClear(m_pSpriteFrame);
}

void CCModel2dSprite::_init() {
  m_pLinkActive = nullptr;
  engine::RefClear(m_pSpriteFrame);
  m_bOverrideVisible = false;
  m_bOverrideValue = false;
}

float CCModel2dSprite::GetOriginalFrameWidth() const {
  return m_pSpriteFrame ? m_pSpriteFrame->getOriginalSize().width : 0.0f;
}

float CCModel2dSprite::GetOriginalFrameHeight() const {
  return m_pSpriteFrame ? m_pSpriteFrame->getOriginalSize().height : 0.0f;
}

// --- the node ---

CCModel2d* CCModel2d::createWithFile(const char* file) {
  CCModel2d* node = new CCModel2d();
  // A file that gives no buffers still yields a node, one without any sprites.
  node->initWithFile(file);
  // Always autoreleased, so whoever keeps it owns exactly the references it took.
  node->autorelease();
  return node;
}

CCModel2d::CCModel2d() {
  // Only the first node ever made empties the map. Records of sheets loaded before that through
  // the static loader are dropped and built again when next asked for.
  if (!s_bLoadMapCleared) {
    for (auto& entry : m_plistLoadMap) delete entry.second;
    m_plistLoadMap.clear();
    s_bLoadMapCleared = true;
  }
}

CCModel2d::~CCModel2d() {
  m_loadedSheets.clear();
}

void CCModel2d::initWithFile(const String& file) {
  m_model.load(file);
  Model2dBuffer* buffers = m_model.getBuffers();
  if (!buffers) return;
  CAnimateSpriteMgr* sequences = TSingleton<CAnimateSpriteMgr>::Instance();

  // All sheets are loaded before any sprite is made, because the sprites find their frames by name
  // in the shared frame cache. Each new sheet also initialises the batch again with its texture,
  // so children can only be added afterwards. With several sheets the last one loaded gives the
  // node its texture.
  for (auto& entry : buffers->m_links) {
    const LinkBuffer* link = entry.second->m_pTemplate;
    if (!link) continue;
    if (link->m_iType == LinkBuffer::LinkType_Image) {
      _CreateSpriteFrameCache_FromTXG(link->m_fileName);
    } else if (link->m_iType == LinkBuffer::LinkType_Sprite) {
      if (CAnimateSprite* sequence = sequences->find(link->m_fileName))
        _CreateSpriteFrameCache_FromTXG(sequence->m_textureFile);
    }
  }

  for (auto& entry : buffers->m_links) {
    LinkActiveBuffer* state = entry.second;
    const LinkBuffer* link = state->m_pTemplate;
    if (!link) continue;
    if (link->m_iType == LinkBuffer::LinkType_Image) {
      String frame = FrameOf(link->m_fileName);
      // An image link that names a sheet but no frame gets no sprite, though its sheet has been
      // loaded.
      if (frame.empty()) continue;
      addLinkSprite(CCModel2dSprite::createWithSpriteFrameName((frame + ".png").c_str()), state);
    } else if (link->m_iType == LinkBuffer::LinkType_Sprite) {
      CAnimateSprite* sequence = sequences->find(link->m_fileName);
      if (!sequence || sequence->m_frames.count() == 0) continue;
      CCModel2dSprite* sprite =
          CCModel2dSprite::createWithSpriteFrameName((sequence->m_frames[0] + ".png").c_str());
      // The animation starts only on a sprite the node accepted, since a refused one is never
      // drawn.
      if (addLinkSprite(sprite, state)) runSequence(sprite, sequence);
    }
  }
}

bool CCModel2d::addLinkSprite(CCModel2dSprite* sprite, LinkActiveBuffer* state) {
  if (!sprite) return false;
  // The batch draws every child with its own texture, so a picture of another sheet would show
  // the wrong pixels.
  if (sprite->getTexture() != getTexture()) {
    LOGI("model %s : link %s is on another sheet than the node, not shown", m_model.getFileName().c_str(),
         state->m_pTemplate->m_name.c_str());
    // The refused sprite is already autoreleased, so it needs no cleanup here.
    return false;
  }
  placeSprite(sprite, state);
  addChild(sprite);
  return true;
}

void CCModel2d::placeSprite(CCModel2dSprite* sprite, LinkActiveBuffer* state) {
  const LinkBuffer* link = state->m_pTemplate;
  sprite->setPosition(engine::Vec2(link->m_fx, link->m_fy));
  float w = sprite->GetOriginalFrameWidth();
  float h = sprite->GetOriginalFrameHeight();
  // The key point is measured from the middle of the untrimmed picture, while an anchor is a
  // fraction of its size: a width of 100 with key point 20 gives (50 + 20) / 100 = 0.7, and key
  // point 0 gives the centre. A picture without size keeps its anchor, which avoids dividing by
  // zero.
  if (w > 0 && h > 0) {
    sprite->setAnchorPoint(engine::Vec2((w / 2 + static_cast<float>(link->m_iKeyPointX)) / w,
                                        (h / 2 + static_cast<float>(link->m_iKeyPointY)) / h));
  }
  // getModel2dSpriteByLinkName finds the sprite again by this tag.
  sprite->setTag(static_cast<int>(link->getId()));
  sprite->setLinkActiveBuff(state);
}

void CCModel2d::runSequence(CCModel2dSprite* sprite, const CAnimateSprite* sequence) {
  std::vector<engine::SpriteFrame*> frames;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (int i = 0; i < sequence->m_frames.count(); ++i)
    frames.push_back(cache->spriteFrameByName((sequence->m_frames[i] + ".png").c_str()));
  engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, sequence->m_fFrameDelay,
                                                                           engine::Animation::kLoopForever);
  animation->setRestoreOriginalFrame(false);
  sprite->runAction(engine::Animate::create(animation));
}

void CCModel2d::_CreateSpriteFrameCache_FromTXG(const String& reference) {
  if (reference.empty()) return;
  String sheet = SheetReference(reference);
  if (!sheet.endsWith(kSheetEnding)) {
    LOGI("CCSpriteFrameCache : %s is not a sheet reference", reference.c_str());
    return;
  }
  // Links that share a sheet differ only after the "|", so the check uses the sheet part and the
  // batch is initialised once per sheet. The mark is set before loading, so this node does not
  // retry a sheet that failed.
  if (m_loadedSheets.count(sheet)) return;
  m_loadedSheets[sheet] = 1;
  stPlstLoadInfo* info = LoadSpriteFrameCache_FromTXG(reference);
  if (info->texture) initWithTexture(info->texture, kBatchCapacity);
}

// Answers the one shared record, never null, whether the sheet was found, loaded or failed. The
// next call overwrites it, so callers must take what they need before asking for another sheet.
CCModel2d::stPlstLoadInfo* CCModel2d::LoadSpriteFrameCache_FromTXG(const String& reference) {
  // An empty reference splits into an empty sheet, which fails the ending test too.
  String sheet = SheetReference(reference);
  if (!sheet.endsWith(kSheetEnding)) {
    ClearShared();
    return &mPlstLoadInfo;
  }
  auto found = m_plistLoadMap.find(sheet);
  if (found != m_plistLoadMap.end()) {
    mPlstLoadInfo = *found->second;
    return &mPlstLoadInfo;
  }

  // The key "hero" leads to hero.png and hero.plist in the plst folder.
  String key = SheetKey(sheet);
  String png = String(kPlistFolder) + key + ".png";
  String plist = String(kPlistFolder) + key + ".plist";
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(png.c_str());
  if (!texture) {
    char text[600];
    std::snprintf(text, sizeof(text), "Could not load texture file %s: file not found", png.c_str());
    LOGI("%s", text);
    engine::log::AssertFailed(text, kSourcePath, "LoadSpriteFrameCache_FromTXG", kMissingTextureLine);
    // Nothing is stored in the map on this path, so a later request tries the picture again,
    // unlike a sheet that only lacks its frame list.
    ClearShared();
    return &mPlstLoadInfo;
  }
  engine::PlistValue dictionary;
  String plistPath = GetFullPath(plist);
  if (plistPath.empty() || !engine::PlistValue::parseFile(plistPath.c_str(), dictionary)) {
    // Kept as loaded all the same: the sheet's frames are simply missing, and asking again each
    // time a model is made would only repeat this line.
    LOGI("sheet %s has no frame list %s", sheet.c_str(), plist.c_str());
    dictionary = engine::PlistValue();
  } else {
    // This puts the frames into the shared cache, where createWithSpriteFrameName and runSequence
    // look them up by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(dictionary, texture);
  }
  mPlstLoadInfo.plist = plist;
  mPlstLoadInfo.png = png;
  mPlstLoadInfo.dictionary = dictionary;
  mPlstLoadInfo.texture = texture;
  // The map owns this copy, but the copy holds the texture as a plain pointer without a reference,
  // so the texture has to be kept alive elsewhere.
  m_plistLoadMap[sheet] = new stPlstLoadInfo(mPlstLoadInfo);
  return &mPlstLoadInfo;
}

int CCModel2d::play_action(const String& name, float parameter, Object* first, Object* second, int loopType,
                           bool flag) {
  return m_model.play_action(name, parameter, first, second, loopType, flag) ? 1 : 0;
}

void CCModel2d::setModelScale(float x, float y) {
  m_modelScale.x = x;
  m_modelScale.y = y;
  setScaleX(x);
  setScaleY(y);
}

void CCModel2d::setRot(float degrees) {
  m_iRot = static_cast<int>(degrees);
  m_model.m_iRot = static_cast<int>(degrees + static_cast<float>(m_model.m_iRot));
  setRotation(degrees);
}

void CCModel2d::updateZOrderInTileMap(float dy, bool enabled) {
  if (!enabled) return;
  engine::tilemap::TMXTiledMap* map = dynamic_cast<engine::tilemap::TMXTiledMap*>(getParent());
  if (!map) return;
  int rows = static_cast<int>(map->getMapSize().height);
  float tileHeight = map->getTileSize().height;
  if (tileHeight <= 0) return;
  float y = getPositionY() + dy;
  // In a map of 20 rows with tiles 32 high, y 100 falls in row 3 from the bottom and gives 17,
  // while y 40 gives 19 and so is drawn later. Positions above the map are held at 0 below.
  int z = rows - static_cast<int>(y / tileHeight);
  map->reorderChild(this, z < 0 ? 0 : z);
}

void CCModel2d::setColor(float r, float g, float b, float a) {
  m_color.r = r;
  m_color.g = g;
  m_color.b = b;
  m_color.a = a;
  // The parts are expected within 0..1, as a larger or negative one does not fit the byte; 0.5
  // becomes 127. Only sprites that are children now are coloured.
  engine::Color3B color(static_cast<uint8_t>(r * 255), static_cast<uint8_t>(g * 255),
                        static_cast<uint8_t>(b * 255));
  uint8_t opacity = static_cast<uint8_t>(a * 255);
  for (engine::Node* child : getChildren()) {
    child->setColor(color);
    child->setOpacity(opacity);
  }
}

void CCModel2d::setOpacity(uint8_t opacity) {
  // Goes straight to the sprites; m_color.a keeps its old value.
  for (engine::Node* child : getChildren()) child->setOpacity(opacity);
}

void CCModel2d::setLoopAmountLimit(int n) {
  m_iLoopAmountLimit = n;
  m_model.m_iLoopAmountLimit = n;
}

void CCModel2d::setLoopAmount(int n) {
  m_iLoopAmount = n;
  m_model.m_iLoopAmount = n;
}

CCModel2dSprite* CCModel2d::getModel2dSpriteByLinkName(const String& link) const {
  LinkActiveBuffer* state = getLinkActiveBuffer(link);
  if (!state || !state->m_pTemplate) return nullptr;
  return dynamic_cast<CCModel2dSprite*>(getChildByTag(static_cast<int>(state->m_pTemplate->getId())));
}

void CCModel2d::setLinkBufferStaticFilename(const String& link, const String& file) {
  // The model takes the new name even when the link has no sprite or the text has no frame part.
  m_model.setLinkBufferStaticFilename(link, file);
  CCModel2dSprite* sprite = getModel2dSpriteByLinkName(link);
  String frameName = FrameOf(file);
  if (!sprite || frameName.empty()) return;
  engine::SpriteFrame* frame =
      engine::SpriteFrameCache::getInstance()->spriteFrameByName((frameName + ".png").c_str());
  // Only the rectangle changes, not the texture, so the new picture has to be on the node's own
  // sheet. The anchor and the original size stay those of the first frame.
  if (frame) sprite->setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void CCModel2d::visit(engine::Canvas* canvas, const engine::AffineTransform& parentTransform) {
  // An invisible node returns before the update, so its model stands still and goes on from the
  // same pose when shown again.
  if (!isVisible() || !m_bVisible || !m_model.m_bVisible) return;
  // Time depends on the number of draws, not on the clock: 30 visits advance the model by 990 ms.
  // The update comes first so that the states copied below belong to this frame.
  m_model.update(static_cast<float>(kFrameTime));
  for (engine::Node* child : getChildren()) {
    CCModel2dSprite* sprite = dynamic_cast<CCModel2dSprite*>(child);
    LinkActiveBuffer* state = sprite ? sprite->getLinkActiveBuff() : nullptr;
    if (!state) continue;
    // The override wins over the link's own flag, and the pose is still copied below, even when
    // the sprite is forced hidden.
    if (sprite->m_bOverrideVisible) {
      sprite->setVisible(sprite->m_bOverrideValue);
    } else if (state->bvisiable) {
      sprite->setVisible(true);
    } else {
      // Hidden links keep their last pose.
      sprite->setVisible(false);
      continue;
    }
    sprite->setPosition(engine::Vec2(state->fx, state->fy));
    sprite->setScaleX(state->fscalex);
    sprite->setScaleY(state->fscaley);
    sprite->setRotation(state->fRot);
  }
  // The batch is drawn last, after its sprites have taken their new poses.
  engine::SpriteBatchNode::visit(canvas, parentTransform);
  m_orderOfArrival = 0;
}

}  // namespace vq
