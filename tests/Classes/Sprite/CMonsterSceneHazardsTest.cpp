// The scene hazards of the second batch on the hero's test map: spikes, sea mines, grid biters, the
// squid, the bumper, turrets and pickup stars, each spawned beside the standing hero and stepped frame
// by frame on its own. The pack has the ink and protection skills, so the hero's buffers 2 and 4 hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CCharacterSpriteFixture.h"
#include "Classes/Sprite/CMonsterSceneDaTou.h"
#include "Classes/Sprite/CMonsterSceneQiangDing.h"
#include "Classes/Sprite/CMonsterSceneScoreStar.h"
#include "Classes/Sprite/CMonsterSceneShuiCi.h"
#include "Classes/Sprite/CMonsterSceneShuiLei.h"
#include "Classes/Sprite/CMonsterSceneWuZei.h"
#include "Classes/Sprite/CMonsterSceneXiangPiLei.h"
#include "Classes/Sprite/SpawnLines.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "core/gmSetting.h"
#include "engine/director/Director.h"
#include "support/SpriteHooks.h"

namespace {

using herotest::kCell;

// The tests compare this setting with a value read beforehand, not with a fixed number, because
// the coin star adds one to whatever is already there.
const char* const kSteps = "StageStepsCurStage";
// Spikes and biters share this sound, so a count of it speaks for one hazard as long as a test
// steps just one of them.
const char* const kStrikeSound = "ShuiCiAttack.mp3";
// Heard in two cases: when a protection star is collected, and when the hero's protection takes a
// biter's strike. A coin star plays the coin sound instead.
const char* const kStarSound = "ScoreStar.mp3";
const char* const kBlastSound = "Bom.mp3";
const char* const kInkSound = "WuZeiAttack.mp3";
const char* const kBumpSound = "XiangPiLeiAttack.mp3";
const char* const kCoinSound = "coin.wav";

// Hazard templates of our own: everything within 100 pixels triggers them, the hero is always near.
const char* const kTemplates =
    "START\nID:901\nNAME:TestSpike\nmName:TestSpike|mName_En:TestSpike|Type:TYPE_OGRE|Job:JOB_SCENE_SHUICI|"
    "Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mPAttack:30|mSearchDistance:-1|"
    "mPAttackRange:100\n"
    "START\nID:902\nNAME:TestMine\nmName:TestMine|mName_En:TestMine|Type:TYPE_OGRE|Job:JOB_SCENE_SHUILEI|"
    "Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mPAttack:30|mSearchDistance:-1|"
    "mPAttackRange:100\n"
    "START\nID:903\nNAME:TestBiter\nmName:TestBiter|mName_En:TestBiter|Type:TYPE_OGRE|Job:JOB_SCENE_DATOU|"
    "Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mPAttack:30|mSearchDistance:-1|"
    "mPAttackRange:100\n"
    "START\nID:904\nNAME:TestSquid\nmName:TestSquid|mName_En:TestSquid|Type:TYPE_OGRE|Job:JOB_SCENE_WUZEI|"
    "Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mSearchDistance:-1|mPAttackRange:100\n"
    "START\nID:905\nNAME:TestBumper\nmName:TestBumper|mName_En:TestBumper|Type:TYPE_OGRE|"
    "Job:JOB_SCENE_XIANGPILEI|Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|"
    "mSearchDistance:-1|mPAttackRange:100\n"
    "START\nID:906\nNAME:TestTurret\nmName:TestTurret|mName_En:TestTurret|Type:TYPE_OGRE|"
    "Job:JOB_SCENE_QIANGDING|Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mPAttack:30|"
    "mOgreType:1|mSearchDistance:-1\n"
    "START\nID:907\nNAME:TestStar\nmName:TestStar|mName_En:TestStar|Type:TYPE_OGRE|Job:JOB_SCENE_SCORESTAR|"
    "Camp:CAMP_OTHER|mModelName:pomble_player/player.2dm|mLevel:1|mLevelProName:1|mHP:1|mSearchDistance:-1|"
    "mPAttackRange:100\n"
    "START\nID:908\nNAME:TestNearSighted\nmName:TestNearSighted|mName_En:TestNearSighted|Type:TYPE_OGRE|"
    "Job:JOB_SCENE_SHUILEI|Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mSearchDistance:0|"
    "mPAttackRange:100\n"
    "START\nID:909\nNAME:TestGun\nmName:TestGun|mName_En:TestGun|Type:TYPE_OGRE|Job:JOB_SCENE_QIANGDING|"
    "Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mPAttack:30|mOgreType:2|"
    "mAttackSrcName:EnemyShot|mSearchDistance:-1\n"
    "START\nID:910\nNAME:TestDudGun\nmName:TestDudGun|mName_En:TestDudGun|Type:TYPE_OGRE|"
    "Job:JOB_SCENE_QIANGDING|Camp:CAMP_OTHER|mModelName:#|mLevel:1|mLevelProName:1|mHP:1|mPAttack:30|"
    "mOgreType:2|mAttackSrcName:NoSuchShot|mSearchDistance:-1\n";

// A friendly fish held in the hero's nets, counting the hits it takes.
class CaughtFish : public testsupport::SpriteHooks<CSprite> {
 public:
  explicit CaughtFish(long long id) : SpriteHooks(id, TYPE_OGRE, 0, 0, nullptr) { m_nCamp = CAMP_FRIEND; }
  using SpriteHooks::on_hurt;
  // Counts the hit and goes no further: the base class's handling is not called, so a fish stays
  // as it was however often it is struck and the counts can be compared exactly. The using line
  // keeps any other on_hurt overloads visible, which this override would hide by its name.
  int on_hurt(CSprite*) override { return ++hits; }
  int hits = 0;
};

// A hazard of the hero's side, counting the hits it takes: the nets never hold it, only its own net
// flag can make it a target.
class FlaggedHazard : public CMonsterSceneSpriteBasic {
 public:
  // Carries the spike's own job but is built directly, without a template line, so its camp is set
  // by hand.
  explicit FlaggedHazard(long long id)
      : CMonsterSceneSpriteBasic(id, TYPE_OGRE, JOB_SCENE_SHUICI, 0, nullptr) {
    m_nCamp = CAMP_FRIEND;
  }
  using CSprite::on_hurt;
  // As with the fish, the hit is counted and the base class's handling is left out.
  int on_hurt(CSprite*) override { return ++hits; }
  int hits = 0;
};

// Joins the hero's stage with the line spawner and owns the fish that Catch makes. Tests spawn a
// hazard, step just that hazard, and read the outcome from played sounds, the hero's hit list,
// buffers and world settings. As the hero is not stepped along, its hits stay in the list where
// Hits can count them.
class SceneHazards : public herotest::HeroStage, public SpawnLines {
 protected:
  void SetUp() override {
    HeroStage::SetUp();
    // The templates have to be in before a test spawns by name. The length passed leaves out the
    // terminating zero.
    CDataStatic::sOgreGather.ParseTemplateText(kTemplates, static_cast<int>(std::strlen(kTemplates)));
  }
  // A hazard of the subkind one cell to the right of the hero.
  template <class T>
  T* Beside(int job, const char* tpl, float dx = kCell) {
    // The default of one cell lies inside the templates' attack range of 100; three cells lie
    // outside it, which the far spike case relies on.
    T* sprite = SpawnAs<T>(TYPE_OGRE, job, tpl, hero->m_vPos.x + dx, hero->m_vPos.y);
    // An ASSERT cannot be used in a function that returns a value, so a failed spawn is recorded
    // here and null is handed back. Callers need their own ASSERT_NE before they use the pointer.
    EXPECT_NE(sprite, nullptr);
    return sprite;
  }
  // The fish belong to the test, yet the nets and the world's sprite list hold plain pointers to
  // them. Both are cleared before the delete, or they would be left pointing at freed memory.
  void TearDown() override {
    CDefendNets& nets = TSingleton<CSPCEngine>::Instance()->m_nets;
    for (CaughtFish* fish : fishes) {
      // Taken by reference, so that writing null empties the net site itself and not a copy of the
      // pointer.
      for (CSprite*& held : nets.m_arrCatched)
        if (held == fish) held = nullptr;
      CFactory::ms_localSpriteGather.remove(CTemplateGather::keyOf(fish->m_llId));
      delete fish;
    }
  }
  // A fish at (x, y), listed with the world's sprites and held in a net site.
  CaughtFish* Catch(float x, float y) {
    // The id comes from the factory, as for ordinary sprites, so the key made from it does not
    // clash with a sprite already listed.
    CaughtFish* fish = new CaughtFish(TSingleton<CFactory>::Instance()->creat_new_id());
    fish->set_coord(x, y);
    CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(fish->m_llId), fish);
    // The site index is the number of fish so far, read before the push_back below: the first fish
    // takes site 0, the second site 1. A test must not catch more fish than the nets have sites.
    TSingleton<CSPCEngine>::Instance()->m_nets.m_arrCatched[fishes.size()] = fish;
    fishes.push_back(fish);
    return fish;
  }
  std::vector<CaughtFish*> fishes;
  // Hits the hero has taken and not yet shown.
  int Hits() const { return hero->m_pHurtList ? hero->m_pHurtList->count() : -1; }
  void PlaceHero(float x, float y) { hero->set_coord(x, y); }
  // A key that was not yet written reads as 0.
  static int Setting(const char* key) {
    return testsupport::GameHarness::WorldSetting().GetValueInt(gm::TStringBase<char>(key), 0);
  }
  // Asks by job and not by sprite, so it can be called once the sprite itself may be gone. It says
  // nothing about one particular hazard if two of the same job are listed.
  static bool Listed(int job) { return CSpriteEngineCenter::ogre.countJob(job) > 0; }
};

// The first step collects the star and starts its fade. Nine more steps leave it listed, and the
// tenth after the collecting one removes it.
TEST_F(SceneHazards, ACoinStarIsCollectedOnceAndFadesOut) {
  const int before = Setting(kSteps);
  CMonsterSceneScoreStar* star = Beside<CMonsterSceneScoreStar>(JOB_SCENE_SCORESTAR, "TestStar");
  ASSERT_NE(star, nullptr);
  Step(star);
  EXPECT_EQ(star->m_nStatus, STATUS_DIE);
  EXPECT_EQ(Setting(kSteps), before + 1);
  EXPECT_EQ(Played(kCoinSound), 1);
  Step(star, 9);
  // Its search stops while it fades: still one coin.
  EXPECT_EQ(Setting(kSteps), before + 1);
  EXPECT_EQ(Played(kCoinSound), 1);
  ASSERT_TRUE(Listed(JOB_SCENE_SCORESTAR));
  // After this step the star pointer must not be used any more; the check below goes through the
  // list instead.
  Step(star);
  EXPECT_FALSE(Listed(JOB_SCENE_SCORESTAR));
}

// Calls on_die directly, as a script would, without a step in between. The first call returns 1
// and pays out; a call on a star that is already fading returns 0 and pays nothing.
TEST_F(SceneHazards, AScriptKillOfAFadingStarGivesNothingMore) {
  const int before = Setting(kSteps);
  CMonsterSceneScoreStar* star = Beside<CMonsterSceneScoreStar>(JOB_SCENE_SCORESTAR, "TestStar");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->on_die(), 1);
  EXPECT_EQ(star->on_die(), 0);
  EXPECT_EQ(Setting(kSteps), before + 1);
  EXPECT_EQ(Played(kCoinSound), 1);
  // Nor does a fading protection star hand out a second protection.
  CMonsterSceneScoreStar* shield = Beside<CMonsterSceneScoreStar>(JOB_SCENE_TOUCHDIE_ADD_DEFEND, "TestStar");
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->on_die(), 1);
  // The first protection is taken away by hand; left in place, it would hide whether the second
  // on_die had granted another.
  hero->delSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
  EXPECT_EQ(shield->on_die(), 0);
  EXPECT_FALSE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
}

TEST_F(SceneHazards, AProtectionStarGivesOneProtection) {
  CMonsterSceneScoreStar* star = Beside<CMonsterSceneScoreStar>(JOB_SCENE_TOUCHDIE_ADD_DEFEND, "TestStar");
  ASSERT_NE(star, nullptr);
  const int before = Setting(kSteps);
  // The hero is protected before the star is touched, so the star's grant meets a buffer that is
  // already there. It must not stack: one removal further down has to leave the hero without
  // protection.
  hero->addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
  Step(star);
  EXPECT_EQ(star->m_nStatus, STATUS_DIE);
  EXPECT_TRUE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  EXPECT_EQ(Played(kStarSound), 1);
  // A protection star is no coin, so the step count stays where it was.
  EXPECT_EQ(Setting(kSteps), before);
  // One buffer 4: taking it away once leaves none.
  hero->delSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
  EXPECT_FALSE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
}

TEST_F(SceneHazards, AFarStarIsHiddenAndFrozen) {
  CMonsterSceneScoreStar* star = Beside<CMonsterSceneScoreStar>(JOB_SCENE_SCORESTAR, "TestStar");
  ASSERT_NE(star, nullptr);
  ASSERT_NE(star->m_pModel, nullptr);
  const int before = Setting(kSteps);
  const vq::Vector3 home = hero->m_vPos;
  const engine::Size view = engine::Director::getInstance()->getVisibleSize();
  // Half the longer side of the view plus 100 pixels. With a view of 960 by 640, for example, that
  // is 480 + 100 = 580, and the hero is put 582 to the left of the star.
  const float limit = 0.5f * std::max(view.width, view.height) + 100.0f;
  // Beyond the limit, even with a search and range that would reach.
  PlaceHero(star->m_vPos.x - limit - 2.0f, star->m_vPos.y);
  // Frozen covers the star's counters as well as its search: the born counter must show the same
  // value after three steps.
  const int born = star->m_frameBorn.m_iRemaining;
  Step(star, 3);
  EXPECT_FALSE(star->m_pModel->isVisible());
  EXPECT_EQ(star->m_frameBorn.m_iRemaining, born);
  EXPECT_EQ(Setting(kSteps), before);
  PlaceHero(home.x, home.y);
  // Back beside the star, a single step both shows it again and collects it.
  Step(star);
  EXPECT_TRUE(star->m_pModel->isVisible());
  EXPECT_EQ(Setting(kSteps), before + 1);
}

TEST_F(SceneHazards, HazardsWithoutPropertyBlockStandInert) {
  const int steps = Setting(kSteps);
  // Remembered instead of assumed, since the check at the end is that the hazards changed nothing,
  // whichever state the hero began in.
  const bool shielded = hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
  CFactory* factory = TSingleton<CFactory>::Instance();
  // Built with new and a null property block, past the factory and the lines, so the test deletes
  // them itself. At 10 pixels from the hero, distance cannot be what keeps them quiet.
  std::vector<CSprite*> bare = {
      new CMonsterSceneScoreStar(factory->creat_new_id(), TYPE_OGRE, JOB_SCENE_SCORESTAR, 0, nullptr),
      new CMonsterSceneScoreStar(factory->creat_new_id(), TYPE_OGRE, JOB_SCENE_TOUCHDIE_ADD_DEFEND, 0,
                                 nullptr),
      new CMonsterSceneShuiLei(factory->creat_new_id(), TYPE_OGRE, JOB_SCENE_SHUILEI, 0, nullptr)};
  for (CSprite* sprite : bare) {
    sprite->set_coord(hero->m_vPos.x + 10.0f, hero->m_vPos.y);
    Step(sprite, 5);
    EXPECT_NE(sprite->m_nStatus, STATUS_DIE);
    delete sprite;
  }
  EXPECT_EQ(Setting(kSteps), steps);
  EXPECT_EQ(Played(kCoinSound), 0);
  EXPECT_EQ(Played(kStarSound), 0);
  EXPECT_EQ(Played(kBlastSound), 0);
  EXPECT_EQ(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN), shielded);
}

// The strike falls on step 1, steps 2 to 30 are silent, and step 31 strikes again. Unlike a
// biter's strike, it reaches the hero through the protection and leaves that buffer in place.
TEST_F(SceneHazards, ASpikeStrikesEveryThirtyFramesAndIgnoresProtection) {
  CMonsterSceneShuiCi* spike = Beside<CMonsterSceneShuiCi>(JOB_SCENE_SHUICI, "TestSpike");
  ASSERT_NE(spike, nullptr);
  hero->addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
  // Holds the number of hits in the hero's list, not its health.
  const int hp = Hits();
  Step(spike);
  EXPECT_EQ(Played(kStrikeSound), 1);
  EXPECT_GT(Hits(), hp);
  EXPECT_TRUE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  Step(spike, 29);
  EXPECT_EQ(Played(kStrikeSound), 1);
  Step(spike);
  EXPECT_EQ(Played(kStrikeSound), 2);
}

// The range is 100, so the fish at 20 and 30 pixels are struck together with the hero and the one
// at 300 is not. One strike gives each target exactly one hit.
TEST_F(SceneHazards, ASpikeStrikesTheHeroAndCaughtFishInOneFrame) {
  CMonsterSceneShuiCi* spike = Beside<CMonsterSceneShuiCi>(JOB_SCENE_SHUICI, "TestSpike");
  ASSERT_NE(spike, nullptr);
  CaughtFish* near1 = Catch(spike->m_vPos.x + 20.0f, spike->m_vPos.y);
  CaughtFish* near2 = Catch(spike->m_vPos.x, spike->m_vPos.y + 30.0f);
  CaughtFish* far = Catch(spike->m_vPos.x + 300.0f, spike->m_vPos.y);
  const int hits = Hits();
  Step(spike);
  EXPECT_EQ(Hits(), hits + 1);
  EXPECT_EQ(near1->hits, 1);
  EXPECT_EQ(near2->hits, 1);
  EXPECT_EQ(far->hits, 0);
  Step(spike, 29);
  EXPECT_EQ(near1->hits, 1);
}

TEST_F(SceneHazards, AHazardOfAnotherCampIsStruckOnlyWhileFlaggedAsCaught) {
  CMonsterSceneShuiCi* spike = Beside<CMonsterSceneShuiCi>(JOB_SCENE_SHUICI, "TestSpike");
  ASSERT_NE(spike, nullptr);
  // Lives on the stack, while the world's list keeps a plain pointer to it. It has to be taken off
  // that list before the test ends, because TearDown knows just the caught fish.
  FlaggedHazard other(TSingleton<CFactory>::Instance()->creat_new_id());
  other.set_coord(spike->m_vPos.x + 20.0f, spike->m_vPos.y);
  const int key = CTemplateGather::keyOf(other.m_llId);
  CFactory::ms_localSpriteGather.add(key, &other);
  // Every strike comes 30 frames after the last; the hero, beside it, sets each one off.
  Step(spike);
  EXPECT_EQ(other.hits, 0);
  // The flag is the one thing that changes between the strikes. They fall on steps 1, 31 and 61,
  // and just the middle one, made while the flag is set, adds a hit.
  other.setCatchedByNet(true);
  Step(spike, 30);
  EXPECT_EQ(other.hits, 1);
  other.setUnCatchedByNet();
  Step(spike, 30);
  EXPECT_EQ(other.hits, 1);
  EXPECT_EQ(Played(kStrikeSound), 3);
  CFactory::ms_localSpriteGather.remove(key);
}

TEST_F(SceneHazards, ACaughtFishAloneNeverSetsAMineOffButIsHurtByItsBlast) {
  const vq::Vector3 home = hero->m_vPos;
  CMonsterSceneShuiLei* mine = Beside<CMonsterSceneShuiLei>(JOB_SCENE_SHUILEI, "TestMine");
  ASSERT_NE(mine, nullptr);
  CaughtFish* fish = Catch(mine->m_vPos.x + 10.0f, mine->m_vPos.y);
  // Puts the hero five cells from the mine, out of range, while the fish stays 10 pixels from it.
  // Twenty quiet steps then show that the fish does not set it off.
  PlaceHero(home.x - 4 * kCell, home.y);
  Step(mine, 20);
  EXPECT_EQ(Played(kBlastSound), 0);
  EXPECT_EQ(fish->hits, 0);
  PlaceHero(home.x, home.y);
  // With the hero back one cell away the mine goes off in a single step, and this time the fish is
  // hit as well.
  Step(mine);
  EXPECT_EQ(Played(kBlastSound), 1);
  EXPECT_EQ(fish->hits, 1);
}

TEST_F(SceneHazards, ASpikeLeavesAFarHeroAlone) {
  CMonsterSceneShuiCi* spike = Beside<CMonsterSceneShuiCi>(JOB_SCENE_SHUICI, "TestSpike", 3 * kCell);
  ASSERT_NE(spike, nullptr);
  const int hp = Hits();
  // Forty steps are longer than the spike's period of 30, so a strike that was merely waiting for
  // its turn would show.
  Step(spike, 40);
  EXPECT_EQ(Played(kStrikeSound), 0);
  EXPECT_EQ(Hits(), hp);
}

// The blast gives the hero exactly one hit and leaves the mine dying but still listed for a while,
// so that on_die can be called on it.
TEST_F(SceneHazards, AMineExplodesOnceAndAScriptKillOnlyReplaysItsSound) {
  CMonsterSceneShuiLei* mine = Beside<CMonsterSceneShuiLei>(JOB_SCENE_SHUILEI, "TestMine");
  ASSERT_NE(mine, nullptr);
  const int hp = Hits();
  Step(mine);
  EXPECT_EQ(mine->m_nStatus, STATUS_DIE);
  EXPECT_EQ(Played(kBlastSound), 1);
  const int afterBlast = Hits();
  EXPECT_EQ(afterBlast, hp + 1);
  Step(mine, 5);
  EXPECT_EQ(Played(kBlastSound), 1);
  // An exploded mine answers 0, yet plays its sound once more. The hit count checked below shows
  // that this second bang hurts nobody.
  EXPECT_EQ(mine->on_die(), 0);
  EXPECT_EQ(Played(kBlastSound), 2);
  EXPECT_EQ(Hits(), afterBlast);
  // Ten steps after the blast the mine has left the list, so its pointer is not used from here on.
  Step(mine, 5);
  EXPECT_FALSE(Listed(JOB_SCENE_SHUILEI));
}

TEST_F(SceneHazards, AMineThatCannotSeeNeverExplodes) {
  // This template differs from the mine's in its search distance, 0 in place of -1. The attack
  // range is still 100 and the hero stands within it, so it is the search that holds the mine
  // back.
  CMonsterSceneShuiLei* mine = Beside<CMonsterSceneShuiLei>(JOB_SCENE_SHUILEI, "TestNearSighted");
  ASSERT_NE(mine, nullptr);
  Step(mine, 40);
  EXPECT_NE(mine->m_nStatus, STATUS_DIE);
  EXPECT_EQ(Played(kBlastSound), 0);
}

TEST_F(SceneHazards, TheHerosProtectionTakesABitersStrike) {
  CMonsterSceneDaTou* biter = Beside<CMonsterSceneDaTou>(JOB_SCENE_DATOU, "TestBiter");
  ASSERT_NE(biter, nullptr);
  // The protection is spent on the first strike: the star sound plays, the buffer goes and no hit
  // is recorded. The next strike finds the hero bare and lands.
  hero->addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
  const int hp = Hits();
  Step(biter);
  EXPECT_EQ(Played(kStrikeSound), 1);
  EXPECT_EQ(Played(kStarSound), 1);
  EXPECT_FALSE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  EXPECT_EQ(Hits(), hp);
  // The biter walks meanwhile; keep it on the hero for its next strike.
  for (int i = 0; i < 149; ++i) {
    // The period is 150 steps: a strike on step 1, silence on steps 2 to 150, the next strike on
    // step 151. The biter is put back before each step, or it could have walked out of range when
    // its turn comes.
    biter->set_coord(hero->m_vPos.x + kCell, hero->m_vPos.y);
    Step(biter);
  }
  EXPECT_EQ(Played(kStrikeSound), 1);
  biter->set_coord(hero->m_vPos.x + kCell, hero->m_vPos.y);
  Step(biter);
  EXPECT_EQ(Played(kStrikeSound), 2);
  EXPECT_GT(Hits(), hp);
}

// Ink falls on step 1 and again on step 121, with the 119 steps between them silent. The squid is
// put back beside the hero before each of these steps, as the biter is.
TEST_F(SceneHazards, ASquidInksTheHeroEveryHundredTwentyFrames) {
  CMonsterSceneWuZei* squid = Beside<CMonsterSceneWuZei>(JOB_SCENE_WUZEI, "TestSquid");
  ASSERT_NE(squid, nullptr);
  Step(squid);
  EXPECT_EQ(Played(kInkSound), 1);
  EXPECT_TRUE(hero->hasSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION));
  for (int i = 0; i < 119; ++i) {
    squid->set_coord(hero->m_vPos.x + kCell, hero->m_vPos.y);
    Step(squid);
  }
  EXPECT_EQ(Played(kInkSound), 1);
  squid->set_coord(hero->m_vPos.x + kCell, hero->m_vPos.y);
  Step(squid);
  EXPECT_EQ(Played(kInkSound), 2);
}

TEST_F(SceneHazards, ABumperBumpsEveryFrameButPassesAnInkedHero) {
  CMonsterSceneXiangPiLei* bumper = Beside<CMonsterSceneXiangPiLei>(JOB_SCENE_XIANGPILEI, "TestBumper");
  ASSERT_NE(bumper, nullptr);
  const vq::Vector3 at = hero->m_vPos;
  // There is no pause between bumps: ten steps give ten sounds.
  Step(bumper, 10);
  EXPECT_EQ(Played(kBumpSound), 10);
  const vq::Vector3 target = TSingleton<CSPCEngine>::Instance()->m_vMoveTarget;
  // The target lies twice the distance from bumper to hero, on the side away from the bumper. With
  // the bumper one cell to the right, the difference is minus one cell, so the target is two cells
  // to the left of the hero.
  EXPECT_FLOAT_EQ(target.x, at.x + 2.0f * (at.x - bumper->m_vPos.x));
  EXPECT_FLOAT_EQ(target.y, at.y + 2.0f * (at.y - bumper->m_vPos.y));
  // The bump sets a move target and no more; the hero stays put because it is not stepped here.
  EXPECT_FLOAT_EQ(hero->m_vPos.x, at.x);
  hero->addSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION);
  // The ink stops the bumps altogether: the count stays at the ten from before.
  Step(bumper, 10);
  EXPECT_EQ(Played(kBumpSound), 10);
}

// The turret watches its line's rectangle, here far to its left around the hero.
class Turret : public SceneHazards {
 protected:
  // Left and bottom name the lower left corner of the watched rectangle. The turret itself stands
  // six cells to the right of the hero, so what sets it off is the rectangle and not its own
  // distance.
  CMonsterSceneQiangDing* SpawnWatching(float left, float bottom, float width, float height,
                                        const char* tpl = "TestTurret") {
    CLineData* line =
        NewLine(TYPE_OGRE, JOB_SCENE_QIANGDING, tpl, hero->m_vPos.x + 6 * kCell, hero->m_vPos.y);
    // The casts drop the fraction. For positive coordinates this shifts a corner left or down by
    // less than a pixel, so an edge placed one pixel beyond the hero's reach stays beyond it.
    line->x = static_cast<int>(left);
    line->y = static_cast<int>(bottom);
    line->width = static_cast<int>(width);
    line->height = static_cast<int>(height);
    CMonsterSceneQiangDing* turret = dynamic_cast<CMonsterSceneQiangDing*>(Spawn(line));
    EXPECT_NE(turret, nullptr);
    return turret;
  }
};

TEST_F(Turret, AttacksAHeroInItsRectangleEveryTenToThirtyFrames) {
  CMonsterSceneQiangDing* turret =
      SpawnWatching(hero->m_vPos.x - kCell, hero->m_vPos.y - kCell, 2 * kCell, 2 * kCell);
  ASSERT_NE(turret, nullptr);
  const int hp = Hits();
  std::vector<int> attacks;
  int last = 0;
  for (int frame = 0; frame < 300; ++frame) {
    Step(turret);
    // The attack counter runs down between attacks and jumps up when a new one starts, so a rise
    // marks an attack. With readings of 2, 1, 0, 17, for instance, the frame that reads 17 is
    // recorded.
    if (turret->m_frameAttack.m_iRemaining > last) attacks.push_back(frame);
    last = turret->m_frameAttack.m_iRemaining;
  }
  // Even at the longest gap of 30, attacks on frames 0, 30 and so on up to 270 make ten within the
  // 300 frames.
  ASSERT_GE(attacks.size(), 10u);
  for (size_t i = 1; i < attacks.size(); ++i) {
    EXPECT_GE(attacks[i] - attacks[i - 1], 10);
    EXPECT_LE(attacks[i] - attacks[i - 1], 30);
  }
  // Just the turret is stepped, so this kind of turret hurts the hero directly, without a bullet
  // that has to fly first.
  EXPECT_GT(Hits(), hp);
}

TEST_F(Turret, ShootsFromItsMuzzleWithItsOwnAttack) {
  CMonsterSceneQiangDing* gun =
      SpawnWatching(hero->m_vPos.x - kCell, hero->m_vPos.y - kCell, 2 * kCell, 2 * kCell, "TestGun");
  ASSERT_NE(gun, nullptr);
  const int before = CSpriteEngineCenter::attack.count();
  Step(gun);
  ASSERT_EQ(CSpriteEngineCenter::attack.count(), before + 1);
  CBulletSprite* shot = nullptr;
  // Ends with the last sprite of the attack list. If that is no bullet the cast gives null, and
  // the ASSERT below stops the test before it is read.
  for (CSprite* sprite : CSpriteEngineCenter::attack) shot = dynamic_cast<CBulletSprite*>(sprite);
  ASSERT_NE(shot, nullptr);
  // The shot carries the gun's own upper attack value; the check for more than 0 rules out that
  // both are merely unset.
  EXPECT_EQ(shot->m_nAttack, gun->m_pProperty->m_PAttackUpper.getValue());
  EXPECT_GT(shot->m_nAttack, 0);
  EXPECT_EQ(shot->m_pAttackTarget, hero);
  // The muzzle lies 5 pixels to the right of the gun's position and 5 below it.
  EXPECT_NEAR(shot->m_vPos.x, gun->m_vPos.x + 5.0f, 1.0f);
  EXPECT_NEAR(shot->m_vPos.y, gun->m_vPos.y - 5.0f, 1.0f);
}

TEST_F(Turret, WithoutItsShotTemplateItAttacksWithoutShooting) {
  CMonsterSceneQiangDing* dud =
      SpawnWatching(hero->m_vPos.x - kCell, hero->m_vPos.y - kCell, 2 * kCell, 2 * kCell, "TestDudGun");
  ASSERT_NE(dud, nullptr);
  const int before = CSpriteEngineCenter::attack.count();
  Step(dud);
  // The attack itself goes ahead although its shot template does not exist; what is missing is a
  // new entry in the attack list.
  EXPECT_EQ(dud->m_nStatus, STATUS_ATTACK);
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), before);
}

TEST_F(Turret, TheHerosCircleTriggersItBesideTheEdgeButNotOffTheCorner) {
  // The hero counts as a circle whose radius is the smaller side value of its box. The corner case
  // sits 0.8 r away on both axes, a distance of about 1.13 r, so the circle misses it although a
  // square of half side r would overlap.
  const float r = std::min(hero->m_fBoxWidth, hero->m_fBoxHeight);
  const vq::Vector3 at = hero->m_vPos;
  struct Case {
    float left, bottom;
    bool fires;
  } cases[] = {
      {at.x + r - 1.0f, at.y - kCell, true},      // the hero's right point reaches in
      {at.x - kCell, at.y + r - 1.0f, true},      // its top point reaches in
      {at.x + r * 0.8f, at.y + r * 0.8f, false},  // diagonally off the corner
      {at.x + r + 1.0f, at.y - kCell, false},     // out of reach
  };
  for (const Case& c : cases) {
    // Each case spawns a turret of its own. Those from earlier cases remain, but they are not
    // stepped again and do not affect the result.
    CMonsterSceneQiangDing* turret = SpawnWatching(c.left, c.bottom, 2 * kCell, 2 * kCell);
    ASSERT_NE(turret, nullptr);
    Step(turret);
    EXPECT_EQ(turret->m_nStatus == STATUS_ATTACK, c.fires) << c.left - at.x << ", " << c.bottom - at.y;
    EXPECT_EQ(turret->m_pAttackTarget == hero, c.fires);
  }
}

}  // namespace
