#pragma once
// The fish tests' world: our own monster and shot templates, an open map of 20 x 10 cells, the
// physics world, and a hero standing in the sprite map as id 0, so that the fish find it the way
// they do in the game. Frame() is one game frame: the physics step, then the monsters.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CMonsterSpriteBasic.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace fishtest {

// Template ids of the fixture.
enum {
  kEnemyFish = 21,       // attack type 3 (does nothing), range 100, sees everywhere
  kFriendFish = 11,      // shoots "Bubble Shot"
  kFriendPhysical = 12,  // attack type 1, which the friendly fish shoots too
  kJelly = 20,
  kBottle = 50,
  kSeeing150 = 30,     // search distance 150
  kSeeing0 = 31,       // search distance 0
  kFriendWalker = 40,  // a patrol walker of the hero's side: kind 6, camp 1, and no fish
};

const char kTemplates[] =
    "START\nID:1\nNAME:Hero\n"
    "mName:Hero|mName_En:Kip Ruun|Type:TYPE_SPC|Job:JOB_SPC|Camp:CAMP_FRIEND|mModelName:#\n"
    "START\nID:21\nNAME:Enemy\n"
    "mName:Enemy|mName_En:Enemy|Type:TYPE_OGRE|Job:JOB_FISH_ENEMY_SHIFUYU|Camp:CAMP_ENEMY|"
    "mModelName:monster/fish_enemy.2dm|mModelScale:1|mOgreType:3|mPAttackRange:100|mSearchDistance:-1|"
    "mRunSpeed:2|mHP:50|mPAttack:5\n"
    "START\nID:11\nNAME:Friend\n"
    "mName:Friend|mName_En:Friend|Type:TYPE_OGRE|Job:JOB_FISH_FRIEND_SHOOT|Camp:CAMP_FRIEND|"
    "mModelName:monster/fish_friend.2dm|mModelScale:1|mOgreType:2|mAttackSrcName:Bubble Shot|"
    "mRunSpeed:2|mHP:50|mPAttack:7\n"
    "START\nID:12\nNAME:FriendPhysical\n"
    "mName:FriendPhysical|mName_En:FriendPhysical|Type:TYPE_OGRE|Job:JOB_FISH_FRIEND_SHOOT|"
    "Camp:CAMP_FRIEND|mModelName:monster/fish_friend.2dm|mModelScale:1|mOgreType:1|"
    "mAttackSrcName:Bubble Shot|mRunSpeed:2|mHP:50|mPAttack:7\n"
    "START\nID:20\nNAME:Jelly\n"
    "mName:Jelly|mName_En:Jelly|Type:TYPE_OGRE|Job:JOB_FISH_ENEMY_YELLY|Camp:CAMP_ENEMY|"
    "mModelName:monster/jelly.2dm|mModelScale:1|mRunSpeed:1|mHP:50\n"
    "START\nID:50\nNAME:Bottle\n"
    "mName:Bottle|mName_En:Bottle|Type:TYPE_OGRE|Job:JOB_GASBOTTLE|Camp:CAMP_ENEMY|"
    "mModelName:monster/gasbottle.2dm|mModelScale:1|mRunSpeed:1|mHP:50\n"
    "START\nID:30\nNAME:Seeing150\n"
    "mName:Seeing150|mName_En:Seeing150|Type:TYPE_OGRE|Job:JOB_FISH_ENEMY_SHIFUYU|Camp:CAMP_ENEMY|"
    "mModelName:#|mSearchDistance:150\n"
    "START\nID:31\nNAME:Seeing0\n"
    "mName:Seeing0|mName_En:Seeing0|Type:TYPE_OGRE|Job:JOB_FISH_ENEMY_SHIFUYU|Camp:CAMP_ENEMY|"
    "mModelName:#|mSearchDistance:0\n"
    "START\nID:40\nNAME:FriendWalker\n"
    "mName:FriendWalker|mName_En:FriendWalker|Type:TYPE_OGRE|Camp:CAMP_FRIEND|mModelName:#|mRunSpeed:2|"
    "mHP:50\n"
    "START\nID:41\nNAME:BubbleShot\n"
    "mName:BubbleShot|mName_En:Bubble Shot|Type:TYPE_ATTACK|Job:JOB_FISH_BULLET|Camp:CAMP_FRIEND|"
    "mModelName:bullet/bullet_friend.2dm|mModelScale:1\n"
    "FILE_END\n";

const char kMap[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
    "renderorder=\"right-down\" width=\"20\" height=\"10\" tilewidth=\"64\" tileheight=\"64\"></map>\n";

typedef testsupport::SpriteHooks<CSprite> Plain;

class FishWorld : public ::testing::Test {
 protected:
  FishWorld() : hero(0, TYPE_SPC, JOB_SPC, 0, nullptr) {}

  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
    CDataStatic::sOgreGather.clear();
    CDataStatic::sOgreGather.ParseTemplateText(kTemplates, int(sizeof(kTemplates) - 1));
    factory()->init();
    factory()->setB2awake(true);
    map = engine::tilemap::TMXTiledMap::createWithText(kMap,
                                                       testsupport::SourcePath("assets/data/titlemap/x.tmx"));
    ASSERT_NE(map, nullptr);
    map->retain();
    maps()->m_pTiledMap = map;
    maps()->m_nMapWidth = 20;
    maps()->m_nMapHeight = 10;
    maps()->m_TileSize = engine::Size(64.0f, 64.0f);
    hero.set_coord(100.0f, 300.0f);
    CFactory::ms_localSpriteGather.add(0, &hero);
    CFactory::spc = &hero;
    engine()->m_pSpc = &hero;
    CMonsterEngine::nKillAllMonsterNum = 0;
    GSeed::Set(GSeed::kStart);
  }
  void TearDown() override {
    engine()->m_nets.clear();
    engine()->m_nets.releaseModels();
    engine()->m_pSpc = nullptr;
    CFactory::spc = nullptr;
    CFactory::ms_localSpriteGather.remove(0);
    CSpriteEngineCenter::ogre.clearAndDelete();
    CSpriteEngineCenter::attack.clearAndDelete();
    factory()->destroy();
    maps()->m_pTiledMap = nullptr;
    maps()->m_nMapWidth = 0;
    maps()->m_nMapHeight = 0;
    map->release();
    CDataStatic::sOgreGather.clear();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }

  static CFactory* factory() { return TSingleton<CFactory>::Instance(); }
  static CMapEngine* maps() { return TSingleton<CMapEngine>::Instance(); }
  static CSPCEngine* engine() { return TSingleton<CSPCEngine>::Instance(); }

  // A monster from the factory, listed and born at the point, with HP.
  template <class T>
  T* Spawn(int tpl, int job, float x, float y, int hp = 50) {
    CSprite* made = factory()->create_sprite(factory()->creat_new_id(), tpl, TYPE_OGRE, job, 0);
    T* fish = dynamic_cast<T*>(made);
    EXPECT_NE(fish, nullptr);
    if (!fish) return nullptr;
    if (fish->m_pProperty) fish->m_pProperty->m_nCurHP = hp;
    CSpriteEngineCenter::ogre.addElement(fish);
    fish->on_born(0, 0, x, y);
    return fish;
  }
  static void Frame() {
    factory()->update(0.0f);
    CSpriteEngineCenter::ogre.update();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The game's seed, worked out by hand: one step and its drawn value.
  static uint32_t NextValue(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return seed ^ (seed >> 15);
  }

  Plain hero;
  engine::tilemap::TMXTiledMap* map = nullptr;
};

}  // namespace fishtest
