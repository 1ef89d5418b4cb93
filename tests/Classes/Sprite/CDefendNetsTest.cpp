// The hero's catching nets: the models and sites from the game's own files, the order in which
// sites fill and release, the free-site list, the links, the radii and the fish that go away.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Sprite/CDefendNets.h"
#include "Classes/World/CFactory.h"
#include "Ombrix/ombrix2d/gmLinkActiveBuffer.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "SpriteFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace {

typedef testsupport::SpriteHooks<CSprite> Plain;

// A fish that wants to be caught and remembers what the nets told it.
class Fish : public Plain {
 public:
  explicit Fish(long long id, bool catchable = true)
      : Plain(id, TYPE_OGRE, JOB_FISH_FRIEND_SHOOT, 0, nullptr), m_bCatchable(catchable) {}
  bool canBeCaughtByNet() const override { return m_bCatchable; }
  void setCatchedByNet(bool caught) override { m_bCaught = caught; }
  void setUnCatchedByNet() override {
    m_bCaught = false;
    ++m_nReleased;
  }
  void setAttackWhenCatched(bool attack) override { m_bAttacks = attack; }

  bool m_bCatchable;
  bool m_bCaught = false;
  int m_nReleased = 0;
  bool m_bAttacks = false;
};

const vq::Vector3 kHero(400.0f, 300.0f, 0.0f);

// A point 100 pixels from the hero in the middle of a direction.
vq::Vector3 InDirection(int direction) {
  const double a = (112.5 - 45.0 * direction) * M_PI / 180.0;
  return vq::Vector3(kHero.x + float(100.0 * std::cos(a)), kHero.y + float(100.0 * std::sin(a)), 0.0f);
}

class CDefendNetsTest : public ::testing::Test {
 protected:
  CDefendNetsTest() : hero(0, TYPE_SPC, JOB_SPC, 0, nullptr) {
    UsePackage(testsupport::SourcePath("assets"));
    hero.set_coord(kHero);
    CFactory::spc = &hero;
  }
  ~CDefendNetsTest() override {
    nets.releaseModels();
    CFactory::spc = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }
  static void ForgetModelFiles() {
    engine::AutoreleasePool::getInstance()->clear();
    TSingleton<vq::CModel2dTplMgr>::Instance()->destroy();
  }
  static void UsePackage(const std::string& root) {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(root);
  }

  // A new fish caught in the direction; the nets must take it.
  Fish* Catch(int direction) {
    fish.emplace_back(new Fish(100 + long(fish.size())));
    Fish* f = fish.back().get();
    f->set_coord(InDirection(direction));
    EXPECT_TRUE(nets.catchFish(f, -1)) << "direction " << direction;
    return f;
  }
  std::vector<int> FreeSites() const {
    std::vector<int> sites;
    for (const vq::Vector3& entry : nets.m_arrFreeSites) sites.push_back(int(entry.z));
    return sites;
  }
  std::vector<int> ShownLinks() const {
    std::vector<int> shown;
    for (int k = 0; k < CDefendNets::kSites; ++k) {
      if (nets.m_arrNetLinks[k] && nets.m_arrNetLinks[k]->m_bOverrideValue) shown.push_back(k);
    }
    return shown;
  }

  Plain hero;
  CDefendNets nets;
  std::vector<std::unique_ptr<Fish>> fish;
};

TEST_F(CDefendNetsTest, TheGameFilesGiveBothModelsEveryLinkAndEverySite) {
  engine::log::Capture cap;
  nets.createNets(&hero);
  for (const std::string& line : cap.Texts()) {
    EXPECT_NE(line.rfind("CDefendNets", 0), 0u) << line;
    EXPECT_EQ(line.find("Invalid spriteFrameName"), std::string::npos) << line;
  }
  ASSERT_NE(nets.m_pNetModel, nullptr);
  ASSERT_NE(nets.m_pEditModel, nullptr);
  EXPECT_EQ(nets.m_pNetModel->getParent(), nullptr);  // not drawn until the map takes them
  EXPECT_EQ(nets.m_pNetModel->getModelScale().x, 0.6f);
  EXPECT_EQ(nets.m_pNetModel->getPosition().x, kHero.x);
  for (int k = 0; k < CDefendNets::kSites; ++k) {
    ASSERT_NE(nets.m_arrNetLinks[k], nullptr) << k;
    EXPECT_TRUE(nets.m_arrNetLinks[k]->m_bOverrideVisible);
    EXPECT_FALSE(nets.m_arrNetLinks[k]->m_bOverrideValue);  // no fish, no strand
  }
  // Site 0 lies up and a little left; each ring is further out; offsets are the model's times 0.6.
  const vq::Vector3& inner = nets.m_arrSiteOffset[0];
  EXPECT_LT(inner.x, 0.0f);
  EXPECT_GT(inner.y, 0.0f);
  EXPECT_NEAR(std::hypot(inner.x, inner.y), 70.0f * 0.6f, 0.5f);
  EXPECT_NEAR(std::hypot(nets.m_arrSiteOffset[19].x, nets.m_arrSiteOffset[19].y), 150.0f * 0.6f, 0.5f);
  EXPECT_GT(nets.m_arrSiteOffset[3].x, 0.0f);  // right, lower half
  EXPECT_LT(nets.m_arrSiteOffset[3].y, 0.0f);
  EXPECT_EQ(nets.m_arrSiteOffset[5].z, 0.0f);

  // The inner ring is open from the start, at the hero's position plus each offset.
  EXPECT_EQ(FreeSites(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FLOAT_EQ(nets.m_arrFreeSites[2].x, kHero.x + nets.m_arrSiteOffset[2].x);
  EXPECT_FLOAT_EQ(nets.m_arrFreeSites[2].y, kHero.y + nets.m_arrSiteOffset[2].y);

  // The edit marker shows only in the edit state.
  vq::LinkActiveBuffer* ring = nets.m_pEditModel->getLinkActiveBuffer("Ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->bvisiable);
  nets.setEditState(true);
  EXPECT_TRUE(nets.m_bEditState);
  EXPECT_TRUE(ring->bvisiable);
  nets.clear();
  EXPECT_FALSE(nets.m_bEditState);
  EXPECT_FALSE(ring->bvisiable);
}

TEST_F(CDefendNetsTest, MissingModelsAndLinksAreSkippedWithALogLine) {
  // Model files are read once per process: start from an empty cache, and leave one.
  ForgetModelFiles();
  testsupport::TempDir package;
  std::string points;
  for (int n = 1; n <= 3; ++n)
    points += "<Part Name=\"fp" + std::to_string(n) + "\" Type=\"None\" Pos=\"0,-50\"/>";
  testsupport::WriteFile(package.file(CDefendNets::kNetModelFile),
                         "<Vumo><Link Name=\"Net\" Type=\"None\" Pos=\"0,0\">" + points + "</Link></Vumo>");
  UsePackage(package.path());

  engine::log::Capture cap;
  nets.createNets(&hero);
  EXPECT_TRUE(cap.Has("CDefendNets: model data/res/world2d/2dmodel/player/player_editstate.2dm not loaded"));
  EXPECT_TRUE(cap.Has("CDefendNets: data/res/world2d/2dmodel/player/player_net.2dm has no link net1"));
  EXPECT_TRUE(cap.Has("CDefendNets: data/res/world2d/2dmodel/player/player_net.2dm has no link net24"));
  EXPECT_TRUE(cap.Has("CDefendNets: data/res/world2d/2dmodel/player/player_net.2dm has no link fp4"));
  EXPECT_FALSE(cap.Has("CDefendNets: data/res/world2d/2dmodel/player/player_net.2dm has no link fp3"));
  EXPECT_EQ(nets.m_pEditModel, nullptr);
  ASSERT_NE(nets.m_pNetModel, nullptr);
  EXPECT_FLOAT_EQ(nets.m_arrSiteOffset[2].y, 30.0f);  // 50 up, times 0.6
  EXPECT_EQ(nets.m_arrSiteOffset[3], vq::Vector3());

  // The nets still work without their pictures.
  Catch(2);
  Catch(2);
  EXPECT_EQ(nets.getCatchedFishNum(), 2);
  nets.setEditState(true);
  EXPECT_TRUE(nets.m_bEditState);

  // Without any model file the nets only log, and still catch.
  nets.releaseModels();
  ForgetModelFiles();
  CDefendNets bare;
  testsupport::TempDir empty;
  UsePackage(empty.path());
  cap.Clear();
  bare.createNets(&hero);
  EXPECT_TRUE(cap.Has("CDefendNets: model data/res/world2d/2dmodel/player/player_net.2dm not loaded"));
  EXPECT_EQ(cap.Count("CDefendNets: model data/res/world2d/2dmodel/player/player_editstate.2dm not loaded"),
            1);
  Fish lone(99);
  lone.set_coord(InDirection(5));
  EXPECT_TRUE(bare.catchFish(&lone, -1));
  EXPECT_EQ(bare.m_arrCatched[5], &lone);
  bare.releaseModels();
  ForgetModelFiles();
}

TEST_F(CDefendNetsTest, EachDirectionFillsInnerMiddleOuterAndRefusesAFourth) {
  nets.createNets(&hero);
  for (int d = 0; d < CDefendNets::kDirections; ++d) {
    Fish* inner = Catch(d);
    Fish* middle = Catch(d);
    Fish* outer = Catch(d);
    EXPECT_EQ(nets.m_arrCatched[d], inner);
    EXPECT_EQ(nets.m_arrCatched[d + 8], middle);
    EXPECT_EQ(nets.m_arrCatched[d + 16], outer);
    EXPECT_TRUE(inner->m_bCaught && middle->m_bCaught && outer->m_bCaught);
    // Only the outermost fish of a direction attacks.
    EXPECT_FALSE(inner->m_bAttacks);
    EXPECT_FALSE(middle->m_bAttacks);
    EXPECT_TRUE(outer->m_bAttacks);

    Fish fourth(90 + d);
    fourth.set_coord(InDirection(d));
    EXPECT_EQ(nets.getAvailableNetSite(fourth.m_vPos), -1);
    EXPECT_FALSE(nets.catchFish(&fourth, -1));
    EXPECT_FALSE(fourth.m_bCaught);
  }
  EXPECT_TRUE(nets.isNetsFull());
  EXPECT_EQ(nets.getCatchedFishNum(), 24);
  EXPECT_TRUE(nets.m_arrFreeSites.empty());
}

TEST_F(CDefendNetsTest, DirectionsAroundTheHero) {
  struct Case {
    float dx, dy;
    int direction;
  } cases[] = {
      {0, 50, 0},   // straight up
      {50, 0, 3},   // straight right
      {0, -50, 5},  // straight down
      {-50, 0, 6},  // straight left
      {0, 0, 6},    // the hero's own point
      {-10, 50, 0},  {10, 50, 1},   {50, 10, 2},  {50, -10, 3}, {10, -50, 4},
      {-10, -50, 5}, {-50, -10, 6}, {-50, 10, 7}, {30, 30, 1},  // on the diagonal the first half wins
      {-30, 30, 7},
  };
  for (const Case& c : cases) {
    const vq::Vector3 point(kHero.x + c.dx, kHero.y + c.dy, 0.0f);
    EXPECT_EQ(CDefendNets::DirectionOf(kHero, point), c.direction) << c.dx << "," << c.dy;
    EXPECT_EQ(nets.getAvailableNetSite(point), c.direction);
  }
  CFactory::spc = nullptr;  // no hero, no site
  EXPECT_EQ(nets.getAvailableNetSite(kHero), -1);
}

TEST_F(CDefendNetsTest, ReleasesGoFromTheOutsideIn) {
  nets.createNets(&hero);
  Fish* inner = Catch(0);
  Fish* middle = Catch(0);
  Fish* outer = Catch(0);

  // A double click on the inner fish lets the outer one go.
  EXPECT_TRUE(nets.uncatchFish(inner));
  EXPECT_EQ(nets.m_arrCatched[16], nullptr);
  EXPECT_FALSE(outer->m_bCaught);
  EXPECT_EQ(outer->m_nReleased, 1);
  EXPECT_TRUE(inner->m_bCaught);
  EXPECT_TRUE(middle->m_bAttacks);
  EXPECT_FALSE(inner->m_bAttacks);

  EXPECT_FALSE(nets.uncatchFish(outer));  // no longer held
  EXPECT_FALSE(nets.uncatchFish(nullptr));
  EXPECT_TRUE(nets.uncatchFish(middle));
  EXPECT_EQ(nets.m_arrCatched[8], nullptr);
  EXPECT_TRUE(inner->m_bAttacks);
  EXPECT_TRUE(nets.uncatchFish(inner));
  EXPECT_EQ(nets.getCatchedFishNum(), 0);
  EXPECT_EQ(inner->m_nReleased, 1);
}

TEST_F(CDefendNetsTest, ARingIsOfferedOnlyOutsideAHeldFish) {
  nets.createNets(&hero);
  Catch(3);
  EXPECT_EQ(FreeSites(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 11}));
  const vq::Vector3& outer = nets.m_arrFreeSites[7];
  EXPECT_FLOAT_EQ(outer.x, kHero.x + nets.m_arrSiteOffset[11].x);
  EXPECT_FLOAT_EQ(outer.y, kHero.y + nets.m_arrSiteOffset[11].y);
  Catch(3);
  EXPECT_EQ(FreeSites(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 19}));

  // The positions are those of the hero at the last rebuild.
  hero.set_coord(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(nets.m_arrFreeSites[0].x, kHero.x + nets.m_arrSiteOffset[0].x);
}

TEST_F(CDefendNetsTest, StrandsShowBetweenNeighbouringHeldFish) {
  nets.createNets(&hero);
  Catch(0);
  Catch(1);
  EXPECT_EQ(ShownLinks(), std::vector<int>{0});
  Catch(7);
  EXPECT_EQ(ShownLinks(), (std::vector<int>{0, 7}));  // link 7 joins sites 7 and 0
  Catch(7);
  Catch(0);
  EXPECT_EQ(ShownLinks(), (std::vector<int>{0, 7, 15}));
  nets.clear();
  EXPECT_TRUE(ShownLinks().empty());
  // Clearing tells no fish.
  for (const auto& f : fish) EXPECT_EQ(f->m_nReleased, 0);
  EXPECT_EQ(FreeSites(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CDefendNetsTest, CatchRadiusGrowsWithTheOutermostRing) {
  nets.createNets(&hero);
  EXPECT_FLOAT_EQ(nets.getCatchRadius(1), 25.0f);
  EXPECT_FLOAT_EQ(nets.getCatchRadius(0), 70.0f);
  EXPECT_FLOAT_EQ(nets.getCatchRadius(2), 50.0f);
  Catch(4);
  Catch(4);
  EXPECT_FLOAT_EQ(nets.getCatchRadius(1), 26.0f);
  Catch(4);
  EXPECT_FLOAT_EQ(nets.getCatchRadius(1), 27.0f);
  EXPECT_FLOAT_EQ(nets.getCatchRadius(0), 72.0f);
}

TEST_F(CDefendNetsTest, OnlyFishThatWantToBeCaughtAreTaken) {
  nets.createNets(&hero);
  Fish hazard(70, false);
  hazard.set_coord(InDirection(1));
  engine::log::Capture cap;
  EXPECT_FALSE(nets.catchFish(&hazard, -1));
  EXPECT_TRUE(cap.Has("CDefendNets: sprite 70 cannot be caught"));
  EXPECT_FALSE(nets.catchFish(nullptr, -1));
  Plain plain(71, TYPE_OGRE, JOB_SCENE_SHUICI, 0, nullptr);  // sprites refuse by default
  plain.set_coord(InDirection(1));
  EXPECT_FALSE(nets.catchFish(&plain, -1));
  EXPECT_TRUE(cap.Has("CDefendNets: sprite 71 cannot be caught"));
  EXPECT_EQ(nets.getCatchedFishNum(), 0);

  // A fish held twice is only logged, and the catch goes on.
  Fish* twice = Catch(1);
  EXPECT_TRUE(nets.catchFish(twice, -1));
  EXPECT_EQ(nets.m_arrCatched[9], twice);
  EXPECT_EQ(cap.Count("ERROR! CATCHED A SAME FISH THAT HAVE CATCHED."), 0);
  // Each later catch finds the pair.
  Catch(1);
  EXPECT_EQ(cap.Count("ERROR! CATCHED A SAME FISH THAT HAVE CATCHED."), 1);
  Catch(2);
  EXPECT_EQ(cap.Count("ERROR! CATCHED A SAME FISH THAT HAVE CATCHED."), 2);
}

TEST_F(CDefendNetsTest, CaughtFishFaceAwayFromTheHero) {
  nets.createNets(&hero);
  spritetest::RetainedNode layer;
  struct Case {
    int direction;
    int facing;
  } cases[] = {{0, -1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, -1}, {6, -1}, {7, -1}};
  for (const Case& c : cases) {
    Fish f(200 + c.direction);
    f.setModelNameResource(layer.get(), "bullet/bullet_friend.2dm");
    ASSERT_NE(f.m_pModel, nullptr);
    f.m_nFaceDirection = -c.facing;
    f.set_coord(InDirection(c.direction));
    ASSERT_TRUE(nets.catchFish(&f, -1));
    EXPECT_EQ(f.m_nFaceDirection, c.facing) << "direction " << c.direction;
    TSingleton<vq::COmbrix>::Instance()->m_modelMgr.del(layer.get(), f.m_pModel->getId());
    f.m_pModel = nullptr;
  }
}

TEST_F(CDefendNetsTest, FishThatDieOrGoAwayLeaveTheirSites) {
  nets.createNets(&hero);
  Fish* inner = Catch(6);
  Fish* middle = Catch(6);
  Fish* outer = Catch(6);

  // Deleted without dying: the site is free at once and nobody is told.
  for (auto& f : fish) {
    if (f.get() == middle) f.reset();
  }
  EXPECT_EQ(nets.m_arrCatched[14], nullptr);
  EXPECT_EQ(nets.getCatchedFishNum(), 2);
  EXPECT_TRUE(outer->m_bAttacks);

  // Dying: it leaves its own site at the nets' next look and is told.
  outer->m_frameDie.m_iPeriod = 30;
  outer->m_frameDie.start();
  EXPECT_EQ(nets.getCatchedFishNum(), 1);
  EXPECT_EQ(nets.m_arrCatched[22], nullptr);
  EXPECT_EQ(outer->m_nReleased, 1);
  EXPECT_TRUE(inner->m_bAttacks);
  EXPECT_EQ(FreeSites(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 14}));

  // A dead fish is not taken again.
  outer->m_nStatus = STATUS_DIE;
  outer->m_frameDie.stop();
  EXPECT_FALSE(nets.catchFish(outer, -1));

  // The hero going away leaves nothing behind to reach.
  std::unique_ptr<Plain> other(new Plain(5, TYPE_SPC, JOB_SPC, 0, nullptr));
  CDefendNets second;
  second.createNets(other.get());
  other.reset();
  EXPECT_EQ(second.m_pOwner, nullptr);
  EXPECT_TRUE(second.m_arrFreeSites.empty());
  second.releaseModels();
}

TEST_F(CDefendNetsTest, CallsBeforeTheNetsAreMadeLeaveLinksAndFreeSitesAlone) {
  Fish* f = Catch(3);
  EXPECT_EQ(nets.m_arrCatched[3], f);
  EXPECT_TRUE(nets.m_arrFreeSites.empty());
  nets.createNets(nullptr);  // no hero: nothing is made
  EXPECT_EQ(nets.m_pNetModel, nullptr);
  EXPECT_TRUE(nets.m_arrFreeSites.empty());
}

}  // namespace
