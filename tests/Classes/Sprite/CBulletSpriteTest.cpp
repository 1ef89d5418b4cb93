// The bullet: made only from bullet templates, thrown from the muzzle, flying, fading and deleting
// itself frame by frame, dying only on monsters of another camp, and turning along its flight.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace {

typedef gm::TStringBase<char> S;
// The tests build these sprites themselves, with kind, job and camp set by hand, to act as targets
// and contact partners without needing a template.
typedef testsupport::SpriteHooks<CSprite> Plain;

// Our own shot templates, a hero and a monster record, and a second record of one English name.
const char kTemplates[] =
    "START\nID:1\nNAME:Hero\n"
    "mName:Hero|mName_En:Kip Ruun|Type:TYPE_SPC|Job:JOB_SPC|Camp:CAMP_FRIEND|mModelName:#\n"
    "START\nID:7\nNAME:Fish\n"
    "mName:Fish|mName_En:Fish|Type:TYPE_OGRE|Job:JOB_FISH_FRIEND_SHOOT|Camp:CAMP_ENEMY|mModelName:#\n"
    "START\nID:41\nNAME:BubbleShot\n"
    "mName:BubbleShot|mName_En:Bubble Shot|Type:TYPE_ATTACK|Job:JOB_FISH_BULLET|Camp:CAMP_FRIEND|"
    "mModelName:bullet/bullet_friend.2dm|mModelDirLeft:FACE_TO_RIGHT|mModelScale:1.5\n"
    "START\nID:42\nNAME:BossShot\n"
    "mName:BossShot|mName_En:Boss Shot|Type:TYPE_ATTACK|Job:JOB_FISH_BULLET|Camp:CAMP_ENEMY|"
    "mModelName:bullet/bullet_enemy.2dm|mModelDirLeft:FACE_TO_LEFT|mModelScale:1\n"
    "START\nID:50\nNAME:Twin\n"
    "mName:Twin|mName_En:Bubble Shot|Type:TYPE_ATTACK|Job:JOB_FISH_BULLET|Camp:CAMP_ENEMY|mModelName:#\n"
    "START\nID:51\nNAME:NotAShot\n"
    "mName:NotAShot|mName_En:Wrong Job|Type:TYPE_ATTACK|Job:JOB_SPC|Camp:CAMP_ENEMY|mModelName:#\n"
    "FILE_END\n";

// Twenty by ten cells of 64 pixels, so 1280 by 640, with no layer or tileset in it. The start
// points used below lie inside that area, and the map holds no tiles.
const char kMap[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
    "renderorder=\"right-down\" width=\"20\" height=\"10\" tilewidth=\"64\" tileheight=\"64\"></map>\n";

// SetUp fills process-wide singletons: the template gather, the factory and the map engine. Each
// test then makes a bullet, fires it, and either advances it with Frame() or hands it a contact
// record directly. Firing has to come first, because a new bullet waits in STATUS_NOT_BORN.
// Bullets stay in CSpriteEngineCenter::attack until their fading ends or TearDown empties the
// list.
class CBulletSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
    // The gather is shared by the whole program, so records left by another test would change
    // which template a name finds.
    CDataStatic::sOgreGather.clear();
    // The length leaves out the literal's terminating zero byte, so the parser is given the text
    // only.
    CDataStatic::sOgreGather.ParseTemplateText(kTemplates, int(sizeof(kTemplates) - 1));
    factory()->init();
    factory()->setB2awake(true);
    map = engine::tilemap::TMXTiledMap::createWithText(kMap,
                                                       testsupport::SourcePath("assets/data/titlemap/x.tmx"));
    ASSERT_NE(map, nullptr);
    // The fixture takes its own reference, paired with release() in TearDown, so the map does not
    // depend on the autorelease pool while a test runs.
    map->retain();
    maps()->m_pTiledMap = map;
  }
  void TearDown() override {
    // The bullets go first, while the factory, which their bodies and listing belong to, still
    // exists. The map is released only after that, since it is the parent of their models.
    CSpriteEngineCenter::attack.clearAndDelete();
    factory()->destroy();
    maps()->m_pTiledMap = nullptr;
    map->release();
    CDataStatic::sOgreGather.clear();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }
  static CFactory* factory() { return TSingleton<CFactory>::Instance(); }
  static CMapEngine* maps() { return TSingleton<CMapEngine>::Instance(); }

  // One game frame: the physics step, then the bullets' logic frames.
  static void Frame() {
    // The physics step runs before the logic, so a bullet that copies its body's position reads
    // this frame's result. The argument is 0, yet bodies still move, so the step length does not
    // come from it.
    factory()->update(0.0f);
    // This call can delete a bullet whose fading has ended, so a pointer held by a test may be
    // dead once it returns.
    CSpriteEngineCenter::attack.update();
  }
  // Asks by key instead of by pointer, so the question can still be put after the bullet has been
  // deleted.
  static bool Listed(int key) { return CFactory::ms_localSpriteGather.has(key); }
  // Reads the opacity of the model's first child, from 0 to 255. A model without children gives
  // -1, which matches no expected opacity. The bullet must have a model.
  static int Alpha(CBulletSprite* bullet) {
    return bullet->m_pModel->getChildren().empty() ? -1 : bullet->m_pModel->getChildren()[0]->getOpacity();
  }

  engine::tilemap::TMXTiledMap* map = nullptr;
};

// Lookup goes by mName_En, not by NAME, and both the kind and the job must fit: "Wrong Job" has
// the attack kind 9 and is still refused for its job 5.
TEST_F(CBulletSpriteTest, OnlyABulletTemplateMakesAShot) {
  // Both sizes are taken before the refused calls, so the later comparison does not rely on the
  // gathers starting empty.
  const int listed = CFactory::ms_localSpriteGather.size();
  const int blocks = CFactory::entitygather.size();
  engine::log::Capture cap;
  struct Case {
    const char* name;
    const char* line;
  } refused[] = {
      {"Kip Ruun", "createAttackSpriteByTemplateName: Kip Ruun is not a bullet (kind 4, subkind 5)"},
      {"Fish", "createAttackSpriteByTemplateName: Fish is not a bullet (kind 6, subkind 11)"},
      {"Wrong Job", "createAttackSpriteByTemplateName: Wrong Job is not a bullet (kind 9, subkind 5)"},
      {"No Such Shot", "createAttackSpriteByTemplateName: no template named No Such Shot"},
      {"bubble shot", "createAttackSpriteByTemplateName: no template named bubble shot"},  // case counts
      {"", "createAttackSpriteByTemplateName: no template named "},
  };
  for (const Case& c : refused) {
    // Clearing for each case makes the comparison exact: one refusal must log one line and nothing
    // else.
    cap.Clear();
    EXPECT_EQ(createAttackSpriteByTemplateName(c.name), nullptr) << c.name;
    EXPECT_EQ(cap.Texts(), std::vector<std::string>{c.line});
  }
  // Nothing was made, listed or given a property block.
  EXPECT_EQ(CFactory::ms_localSpriteGather.size(), listed);
  EXPECT_EQ(CFactory::entitygather.size(), blocks);
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), 0);

  // Two templates of one English name: the lower id.
  CBulletSprite* shot = createAttackSpriteByTemplateName("Bubble Shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getTemplate()->getID(), 41);
  EXPECT_EQ(shot->m_nType, TYPE_ATTACK);
  EXPECT_EQ(shot->m_nJob, JOB_FISH_BULLET);
  EXPECT_EQ(shot->m_nCamp, SIDE_HERO);
  EXPECT_EQ(shot->m_nStatus, STATUS_NOT_BORN);  // the shooter fires it
  EXPECT_EQ(shot->m_vPos, vq::Vector3());
  EXPECT_EQ(shot->m_nAttack, 0);
  EXPECT_EQ(shot->m_fBoxWidth, 10.0f);
  EXPECT_EQ(shot->m_frameLife.m_iRemaining, 30);
  ASSERT_NE(shot->m_pModel, nullptr);
  EXPECT_EQ(shot->m_pModel->getParent(), map);
  EXPECT_TRUE(CSpriteEngineCenter::attack.contains(shot));
  // The camp comes from the template: CAMP_FRIEND gave SIDE_HERO above, and CAMP_ENEMY gives
  // SIDE_ENEMY here.
  EXPECT_EQ(createAttackSpriteByTemplateName("Boss Shot")->m_nCamp, SIDE_ENEMY);
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), 2);
}

TEST_F(CBulletSpriteTest, FliesThirtyFramesFadesTenAndDeletesItself) {
  CBulletSprite* shot = createAttackSpriteByTemplateName("Bubble Shot");
  ASSERT_NE(shot, nullptr);
  // The key is saved now because the bullet no longer exists when the last frame is examined.
  const int key = CTemplateGather::keyOf(shot->m_llId);
  shot->m_nAttack = 12;
  shot->fireTarget(300.0f, 400.0f, nullptr, b2Vec2(3.0f, 0.0f));
  EXPECT_EQ(shot->m_nStatus, STATUS_BORN);
  EXPECT_EQ(shot->m_vPos, vq::Vector3(300.0f, 400.0f, 0.0f));
  ASSERT_NE(shot->m_pBody, nullptr);
  EXPECT_EQ(shot->m_pModel->getModelScale().y, 1.5f);

  // Frame 1: nothing but the frame count.
  Frame();
  EXPECT_EQ(shot->m_frameLife.m_iRemaining, 30);
  EXPECT_EQ(shot->m_nLogicFrame, 1);
  // Frames 2 to 6 fade it in; it follows its body all along.
  for (int frame = 2; frame <= 6; ++frame) {
    Frame();
    // The life starts counting in frame 2, so 29 is left after frame 2 and 25 after frame 6.
    EXPECT_EQ(shot->m_frameLife.m_iRemaining, 31 - frame);
    // Five steps of fading in: about a fifth of 255 in frame 2, the full 255 in frame 6. int()
    // cuts the fraction off, so the float expression matters; rearranging it could shift a value
    // by one.
    EXPECT_EQ(Alpha(shot), int((1.0f - (6 - frame) / 5.0f) * 255)) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(shot->m_vPos.x, shot->b2dGetPosition().x);
  EXPECT_GT(shot->m_vPos.x, 300.0f);
  EXPECT_LT(shot->m_vPos.y, 400.0f);  // it falls
  for (int frame = 7; frame <= 30; ++frame) Frame();
  EXPECT_EQ(shot->m_nStatus, STATUS_BORN);
  EXPECT_EQ(shot->m_frameLife.m_iRemaining, 1);

  // Frame 31: the life is out and it dies; frames 32 to 40 fade it out.
  Frame();
  EXPECT_EQ(shot->m_nStatus, STATUS_DIE);
  // The die countdown is still full in the frame of death; it begins to run in the next one.
  EXPECT_EQ(shot->m_frameDie.m_iRemaining, 10);
  const float x = shot->m_vPos.x;
  for (int frame = 32; frame <= 40; ++frame) {
    Frame();
    // This has to be an ASSERT placed before the opacity is read: if the bullet were deleted
    // early, the next line would use a dead pointer.
    ASSERT_TRUE(Listed(key)) << "frame " << frame;
    // Frame 32 gives 9/10 of 255, which is 229.5 cut to 229, and frame 40 gives 25.5 cut to 25.
    EXPECT_EQ(Alpha(shot), int((41 - frame) / 10.0f * 255)) << "frame " << frame;
  }
  EXPECT_EQ(shot->m_vPos.x, x);  // a dying shot no longer follows its body
  // Frame 41: gone, from the bullet list and the factory.
  Frame();
  EXPECT_FALSE(Listed(key));
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), 0);
}

TEST_F(CBulletSpriteTest, WithoutATemplateItDiesInItsSecondFrame) {
  // Template id -1 matches no record, which leaves the bullet without a model and without a
  // started life.
  CSprite* made = factory()->create_sprite(factory()->creat_new_id(), -1, TYPE_ATTACK, JOB_FISH_BULLET, 0);
  CBulletSprite* shot = dynamic_cast<CBulletSprite*>(made);
  ASSERT_NE(shot, nullptr);
  // Only listed bullets receive logic frames. createAttackSpriteByTemplateName lists its bullet
  // itself; one made directly by the factory is added here by hand.
  CSpriteEngineCenter::attack.addElement(shot);
  EXPECT_EQ(shot->m_frameLife.m_iPeriod, 45);
  // The countdown has a period of 45 but was not started. The first frame only counts, so the
  // second is the first to find the life at 0.
  EXPECT_EQ(shot->m_frameLife.m_iRemaining, 0);
  EXPECT_EQ(shot->m_pModel, nullptr);
  shot->fireTarget(100.0f, 100.0f, nullptr, b2Vec2(0.0f, 0.0f));
  Frame();
  EXPECT_EQ(shot->m_nStatus, STATUS_BORN);
  Frame();
  EXPECT_EQ(shot->m_nStatus, STATUS_DIE);
  EXPECT_EQ(shot->on_die(), 0);  // already dead
  // Ten frames use up the die countdown, and the tenth deletes the bullet, as in frames 32 to 41
  // of the test above.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), 0);
}

TEST_F(CBulletSpriteTest, TheAimedFormThrowsTenTowardTheTarget) {
  Plain hero(0, TYPE_SPC, JOB_SPC, 0, nullptr);
  hero.set_coord(200.0f, 300.0f);
  CBulletSprite* shot = createAttackSpriteByTemplateName("Boss Shot");
  ASSERT_NE(shot, nullptr);
  // The target lies 300 pixels to the left at the same height, so the unit direction is (-1, 0)
  // and the throw of 10 becomes (-10, 0).
  shot->fireTarget(500.0f, 300.0f, &hero);
  EXPECT_EQ(shot->m_pAttackTarget, &hero);
  ASSERT_NE(shot->m_pBody, nullptr);
  // The impulse acts at once: the velocity is v / mass.
  const float mass = shot->m_pBody->GetMass();
  // Density 15 on a circle of 5 pixels, at 64 pixels a metre, gives about 0.2876, so the speed
  // below is about 34.8 to the left. No frame has run yet, so gravity has not changed it.
  EXPECT_NEAR(mass, 15.0f * b2_pi * (5.0f / 64) * (5.0f / 64), 1e-4f);
  EXPECT_NEAR(shot->m_pBody->GetLinearVelocity().x, -10.0f / mass, 1e-3f);
  EXPECT_EQ(shot->m_pBody->GetLinearVelocity().y, 0.0f);
  const b2Fixture* fixture = shot->m_pBody->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 5.0f / 64);
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x000C);
  // Under Box2D's default filter, two fixtures sharing a positive group index collide whatever
  // their masks say. The hero's fixture also has group 1, although its category 0x0010 is outside
  // this mask.
  EXPECT_EQ(fixture->GetFilterData().groupIndex, 1);
  EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.8f);
  EXPECT_EQ(CFactory::spriteOf(shot->m_pBody), shot);

  // Fired at its own point it only drops.
  CBulletSprite* still = createAttackSpriteByTemplateName("Boss Shot");
  // With the target on the start point the direction has zero length and cannot be normalised; the
  // result must be exactly zero velocity.
  hero.set_coord(500.0f, 300.0f);
  still->fireTarget(500.0f, 300.0f, &hero);
  EXPECT_EQ(still->m_pBody->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
}

TEST_F(CBulletSpriteTest, ItDiesOnlyOnAMonsterOfAnotherCamp) {
  CBulletSprite* shot = createAttackSpriteByTemplateName("Bubble Shot");
  // A zero throw is enough, because the contacts below are handed over directly and no physics
  // step runs.
  shot->fireTarget(100.0f, 100.0f, nullptr, b2Vec2(0.0f, 0.0f));
  Plain hero(0, TYPE_SPC, JOB_SPC, 0, nullptr);
  hero.m_nCamp = SIDE_HERO;
  Plain friendFish(60, TYPE_OGRE, JOB_FISH_FRIEND_SHOOT, 0, nullptr);
  friendFish.m_nCamp = SIDE_HERO;
  Plain object(61, TYPE_NPC, JOB_NPC_EFFECT, 0, nullptr);
  object.m_nCamp = SIDE_ENEMY;
  Plain otherShot(62, TYPE_ATTACK, JOB_FISH_BULLET, 0, nullptr);
  otherShot.m_nCamp = SIDE_ENEMY;
  Plain hazard(63, TYPE_OGRE, JOB_SCENE_SHUICI, 0, nullptr);  // camp 3
  Plain enemy(64, TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 0, nullptr);
  enemy.m_nCamp = SIDE_ENEMY;

  // The first two share the bullet's camp. The other two are of the enemy camp but are not
  // TYPE_OGRE, so neither condition alone is enough to kill the bullet.
  for (CSprite* other : {static_cast<CSprite*>(&hero), static_cast<CSprite*>(&friendFish),
                         static_cast<CSprite*>(&object), static_cast<CSprite*>(&otherShot)}) {
    Contact c;
    c.spriteA = other;
    c.spriteB = shot;
    shot->on_b2begincontact(c);
    EXPECT_EQ(shot->m_nStatus, STATUS_BORN) << "kind " << other->m_nType;
  }
  // Only one side is filled in, as for a contact with something that has no sprite; the bullet
  // must cope with having no partner.
  Contact ground;
  ground.spriteA = shot;
  shot->on_b2begincontact(ground);
  EXPECT_EQ(shot->m_nStatus, STATUS_BORN);

  // Either side of the record: a hazard of camp 3 kills it.
  Contact withHazard;
  withHazard.spriteA = shot;
  withHazard.spriteB = &hazard;
  shot->on_b2begincontact(withHazard);
  EXPECT_EQ(shot->m_nStatus, STATUS_DIE);
  EXPECT_EQ(shot->m_frameDie.m_iRemaining, 10);
  // A dying shot keeps its body and still collides until it is deleted.
  EXPECT_NE(shot->m_pBody, nullptr);

  // A fresh bullet is needed because the first is already dying, and its status could not show a
  // second hit. This one stands on side B, the hazard's victim on side A.
  CBulletSprite* second = createAttackSpriteByTemplateName("Bubble Shot");
  second->fireTarget(100.0f, 100.0f, nullptr, b2Vec2(0.0f, 0.0f));
  Contact withEnemy;
  withEnemy.spriteA = &enemy;
  withEnemy.spriteB = second;
  second->on_b2begincontact(withEnemy);
  EXPECT_EQ(second->m_nStatus, STATUS_DIE);
}

TEST_F(CBulletSpriteTest, TheModelTurnsAlongTheFlight) {
  struct Case {
    const char* name;
    b2Vec2 throwAt;
    bool clockwise;  // positive rotation: nose down on screen for art facing right
  } cases[] = {
      {"Bubble Shot", b2Vec2(3.0f, 0.0f), true},   // art right, flying right and dropping
      {"Bubble Shot", b2Vec2(3.0f, 8.0f), false},  // art right, flying right and rising
      {"Boss Shot", b2Vec2(-3.0f, 0.0f), false},   // art left, flying left and dropping
      {"Boss Shot", b2Vec2(-3.0f, 8.0f), true},    // art left, flying left and rising
  };
  for (const Case& c : cases) {
    CBulletSprite* shot = createAttackSpriteByTemplateName(c.name);
    ASSERT_NE(shot, nullptr);
    // The throw of 8 upward is strong enough that the bullet is still rising after the three
    // frames below.
    shot->fireTarget(600.0f, 400.0f, nullptr, c.throwAt);
    Frame();
    EXPECT_EQ(shot->m_pModel->getRotation(), 0.0f);  // the first frame does nothing
    Frame();
    Frame();
    const float rotation = shot->m_pModel->getRotation();
    EXPECT_EQ(rotation > 0.0f, c.clockwise) << c.name << " " << c.throwAt.y << ": " << rotation;
    // The sign comparison above would also pass for a rotation of 0 wherever clockwise is false,
    // so a real turn has to be required separately.
    EXPECT_GT(std::fabs(rotation), 0.0f);
    // Staying under 90 degrees shows that the angle is measured from the side the art faces:
    // left-facing art flying left tilts a little instead of turning half round.
    EXPECT_LT(std::fabs(rotation), 90.0f);
  }
}

}  // namespace
