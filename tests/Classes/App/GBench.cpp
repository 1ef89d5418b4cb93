// One logic frame of a busy stage: the game singleton's step (stage manager, physics, hero engine,
// engine centre with every sprite, skill effects, camera, HUD) as the world's frame hook runs it,
// with 500 and with 1,000 live actors; and a bare Box2D step of the same bodies, copied out of the
// running stage into a world of the factory's settings, to set the frame against.
//
// The stage is the game's own pack with a map written here: blocks of 30 columns, each holding 50
// actors of the families a stage has (patrol walkers, jellies and biting fish, score stars, mines,
// spikes, squid, bumpers, biters, turrets, coins and bricks), one block per 50 actors, so the
// crowding stays the same as the actors double. The hero stands alone in a first empty block and
// nothing hostile reaches it. Frames run through the director as in the game; only the frame hook
// is timed, the scheduler and the (null canvas) draw are not. The two runs of one size play the same
// frames, so BM_LogicFrame over BM_BareBox2dStep is the frame's multiple of the physics alone.
// peak_rss_mib is the process's VmHWM so far: run one benchmark alone for its own figure.
//
//   build-h5a/tests/Classes/App/app_GBench [--benchmark_filter=BM_LogicFrame/500/]
//       [--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true]

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "engine/director/Director.h"
#include "engine/director/LoopHandler.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const int kBlockColumns = 30;
const int kRows = 12;
const int kActorsPerBlock = 50;
// Frames after the load before timing: every line has fired and every birth countdown has run.
const int kWarmUpFrames = 150;
const int kTimedFrames = 1000;
const int kUntimedCopySteps = 3;

int Gid(int column, int row) {
  return 1 + row * 9 + column;  // the game's tile set is nine cells wide
}

std::string Csv(const std::vector<std::vector<int>>& grid) {
  std::string out;
  for (size_t y = 0; y < grid.size(); ++y) {
    for (size_t x = 0; x < grid[y].size(); ++x) {
      out += std::to_string(grid[y][x]);
      if (x + 1 < grid[y].size() || y + 1 < grid.size()) out += ",";
    }
    out += "\n";
  }
  return out;
}

struct LineSpec {
  const char* job;
  const char* tpl;
  const char* extra;  // further properties, "name=value;name=value", or ""
};

// The object lines of one block, one-shot and free of the stage's caps (the count is the point).
const LineSpec kBlockLines[] = {
    {"JOB_FISH_ENEMY_YELLY", "Yelly", ""},
    {"JOB_FISH_ENEMY_YELLY", "Yelly", ""},
    {"JOB_FISH_ENEMY_YELLY", "Yelly", ""},
    {"JOB_FISH_ENEMY_YELLY", "Yelly", ""},
    {"JOB_FISH_ENEMY_YELLY", "Yelly", ""},
    {"JOB_FISH_ENEMY_SHIFUYU", "ShiFuYu", ""},
    {"JOB_FISH_ENEMY_SHIFUYU", "ShiFuYu", ""},
    {"JOB_FISH_ENEMY_SHIFUYU", "ShiFuYu", ""},
    {"JOB_FISH_ENEMY_SHIFUYU", "ShiFuYu", ""},
    {"JOB_SCENE_SCORESTAR", "ScoreStar", ""},
    {"JOB_SCENE_SCORESTAR", "ScoreStar", ""},
    {"JOB_SCENE_SCORESTAR", "ScoreStar", ""},
    {"JOB_SCENE_SCORESTAR", "ScoreStar", ""},
    {"JOB_SCENE_SHUILEI", "SeaMine", ""},
    {"JOB_SCENE_SHUILEI", "SeaMine", ""},
    {"JOB_SCENE_SHUICI", "WaterSpike", ""},
    {"JOB_SCENE_SHUICI", "WaterSpike", ""},
    {"JOB_SCENE_WUZEI", "Squid", "TileObstructLayerMask=1"},
    {"JOB_SCENE_WUZEI", "Squid", "TileObstructLayerMask=1"},
    {"JOB_SCENE_XIANGPILEI", "Bumper", ""},
    {"JOB_SCENE_XIANGPILEI", "Bumper", ""},
    {"JOB_SCENE_DATOU", "GridBiter", "TileObstructLayerMask=1"},
    {"JOB_SCENE_QIANGDING", "Turret", ""},
    {"JOB_SCENE_TOUCHDIE_ADD_LIFE", "LifeStar", ""},
    {"JOB_SCENE_TOUCHDIE_ADD_DEFEND", "ShieldStar", ""},
    {"JOB_SCENE_FENGCHE", "Windmill", "Value0=#;Value1=2;Mask=fengche_a.png"},
    {"JOB_SCENE_BARRIER", "MovingWall", "Value0=#;Route=barrier_a_route.png;Mask=barrier_a.png"},
};
const int kBlockLineCount = sizeof(kBlockLines) / sizeof(kBlockLines[0]);
// With the tile scan's 23 actors of a block.
static_assert(kBlockLineCount + 23 == kActorsPerBlock, "a block holds 50 actors");

std::string Property(const std::string& name, const std::string& value) {
  return "    <property name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

// The map of a stage with `blocks` blocks of actors behind the hero's empty block.
std::string TickMap(int blocks) {
  const int width = (blocks + 1) * kBlockColumns;
  std::vector<std::vector<int>> solid(kRows, std::vector<int>(width, 0));
  std::vector<std::vector<int>> deco(kRows, std::vector<int>(width, 0));
  std::vector<std::vector<int>> obstruct(kRows, std::vector<int>(width, 0));
  for (int x = 0; x < width; ++x) {
    solid[10][x] = Gid(1, 5);
    solid[11][x] = Gid(1, 6);
    if (x % 5 == 2) deco[9][x] = Gid(6, 0);
  }
  for (int y = 2; y < 10; ++y) {
    solid[y][0] = Gid(0, 0);
    solid[y][width - 1] = Gid(0, 0);
  }
  solid[9][3] = Gid(1, 0);  // the hero
  std::string objects;
  int id = 1;
  for (int b = 1; b <= blocks; ++b) {
    const int x0 = b * kBlockColumns;
    // A wall at the block's left edge, which the walkers turn at, and a platform with coins.
    solid[9][x0] = Gid(0, 0);
    for (int x = x0 + 8; x < x0 + 14; ++x) solid[6][x] = Gid(5, 3);
    // The tile scan's actors: 10 walkers, 10 coins, two bricks and a coin brick (23).
    for (int i = 0; i < 10; ++i) solid[9][x0 + 2 + 2 * i + (i % 2)] = Gid(i % 3, 1);
    for (int i = 0; i < 6; ++i) solid[5][x0 + 8 + i] = Gid(2, 0);
    for (int i = 0; i < 4; ++i) solid[8][x0 + 20 + 2 * i] = Gid(2, 0);
    solid[3][x0 + 18] = Gid(4, 0);
    solid[3][x0 + 19] = Gid(3, 0);
    solid[3][x0 + 20] = Gid(4, 0);
    // A band of rock the squid and biters keep under.
    for (int x = x0 + 1; x < x0 + kBlockColumns; ++x) obstruct[1][x] = Gid(8, 0);
    // The object lines (25), spread over the water above the floor.
    for (int i = 0; i < kBlockLineCount; ++i) {
      const LineSpec& spec = kBlockLines[i];
      const int column = x0 + 1 + (i * 7) % (kBlockColumns - 2);
      const int row = 2 + (i * 3) % 6;  // rows 2 to 7 from the top
      const int px = column * 64, py = (kRows - 1 - row) * 64;
      std::string props = Property("A_nType", "TYPE_OGRE") + Property("A_nJob", spec.job) +
                          Property("A_TemplateName", spec.tpl) + Property("A_bBornTypeSet", "1") +
                          Property("B_nNum", "1") + Property("B_nStartTime", "0") +
                          Property("bornConditon_IgnoreLimitNum", "1");
      std::string extra = spec.extra;
      while (!extra.empty()) {
        const size_t end = extra.find(';');
        const std::string pair = extra.substr(0, end);
        const size_t eq = pair.find('=');
        props += Property(pair.substr(0, eq), pair.substr(eq + 1));
        extra = end == std::string::npos ? std::string() : extra.substr(end + 1);
      }
      objects += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(px) + "\" y=\"" +
                 std::to_string(py) + "\" width=\"64\" height=\"64\">\n   <properties>\n" + props +
                 "   </properties>\n  </object>\n";
    }
  }
  const std::string size = "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(kRows) + "\"";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" " +
         size +
         " tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n <tileset firstgid=\"1\" "
         "source=\"stage_tiles.tsx\"/>\n <layer id=\"2\" name=\"layer0\" " +
         size + ">\n  <data encoding=\"csv\">\n" + Csv(deco) +
         "</data>\n </layer>\n <layer id=\"3\" name=\"Tile Layer 1\" " + size +
         ">\n  <data encoding=\"csv\">\n" + Csv(solid) +
         "</data>\n </layer>\n <layer id=\"4\" name=\"obstruct1\" " + size +
         " visible=\"0\">\n  <data encoding=\"csv\">\n" + Csv(obstruct) +
         "</data>\n </layer>\n <objectgroup id=\"5\" name=\"object\">\n" + objects +
         " </objectgroup>\n</map>\n";
}

// The game's pack, linked entry by entry, with the tick map and a stage record of its own.
class TickPack {
 public:
  explicit TickPack(int actors) {
    const fs::path assets = testsupport::SourcePath("assets");
    const fs::path root = m_dir.path();
    LinkAllBut(assets, root, {"pack0", "data"});
    LinkAllBut(assets / "pack0", root / "pack0", {"data"});
    LinkAllBut(assets / "pack0" / "data", root / "pack0" / "data", {"stage.tpl"});
    LinkAllBut(assets / "data", root / "data", {"titlemap"});
    LinkAllBut(assets / "data" / "titlemap", root / "data" / "titlemap", {});
    testsupport::WriteFile((root / "pack0" / "data" / "stage.tpl").string(),
                           "START\nID:1\nNAME:tick\nmName:tick|mName_En:tick|mStageID:1|mIconName:#|mLevel:1|"
                           "mDisplayLevel:1|mMapId:tick|mStageType:STAGE_TYPE_NORMAL|mFrendFishMax:-1|"
                           "mEnemyFishMax:-1|mEnemyMax:100000\nEND\nFILE_END\n");
    testsupport::WriteFile((root / "data" / "titlemap" / "tick.tmx").string(),
                           TickMap(actors / kActorsPerBlock));
  }
  const std::string& root() const { return m_dir.path(); }

 private:
  static void LinkAllBut(const fs::path& from, const fs::path& to, const std::vector<std::string>& skip) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
      const std::string name = entry.path().filename().string();
      bool skipped = false;
      for (const std::string& s : skip) skipped = skipped || s == name;
      if (!skipped) fs::create_symlink(entry.path(), to / name);
    }
  }
  testsupport::TempDir m_dir;
};

// Times the world's frame hook, which ends with the game singleton's step.
class TimedLoop : public engine::LoopHandler {
 public:
  explicit TimedLoop(engine::LoopHandler* inner) : m_pInner(inner) {}
  void myLoop() override {
    const auto start = std::chrono::steady_clock::now();
    if (m_pInner) m_pInner->myLoop();
    m_dLast = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  engine::LoopHandler* inner() const { return m_pInner; }
  double last() const { return m_dLast; }

 private:
  engine::LoopHandler* m_pInner;
  double m_dLast = 0;
};

int ListedActors() {
  return CSpriteEngineCenter::ogre.count() + CSpriteEngineCenter::attack.count() +
         CSpriteEngineCenter::npc.count() + CSpriteEngineCenter::transmit.count() +
         CSpriteEngineCenter::bubble.count() + CSpriteEngineCenter::globaleffect.count();
}

// The running stage, warmed up; its hero's lives and hit points are topped up between frames so
// that a stray hit never ends the stage under the benchmark.
class TickStage {
 public:
  explicit TickStage(int actors) : m_pack(actors), m_game(m_pack.root()) {
    m_game.UseFrameSize(1280, 720);
    if (!m_game.BootToMain()) return;
    m_game.MakeBattleScene();
    m_game.Frame();
    GStageMgr* stages = TSingleton<GStageMgr>::Instance();
    if (stages->newStage(1) != 1) return;
    m_game.Frames(GStageMgr::kLoadFrames + kWarmUpFrames);
    m_bRunning = Running();
  }

  bool Running() const {
    GStageMgr* stages = TSingleton<GStageMgr>::Instance();
    return stages->m_pCurStage && stages->isStageLoadSuccess() &&
           TSingleton<G>::Instance()->getGameState() == GAME_STATE_RUNNING;
  }
  bool ok() const { return m_bRunning; }
  testsupport::GameHarness& game() { return m_game; }

  void KeepHeroAlive() {
    CSPCEngine* heroes = TSingleton<CSPCEngine>::Instance();
    heroes->m_nLives = 3;
    CProModule* progress = TSingleton<CProModule>::Instance();
    progress->m_Property.m_nCurHP = progress->m_Property.m_MaxHP.getValue();
  }

 private:
  TickPack m_pack;
  testsupport::GameHarness m_game;
  bool m_bRunning = false;
};

// A copy of every body of the game's world (type, place, motion, sleep, flags and fixtures) in a world
// of the factory's settings, without user data, listener or the game's forces.
class BareCopy {
 public:
  explicit BareCopy(const b2World& game) : m_world(game.GetGravity()) {
    m_world.SetAllowSleeping(game.GetAllowSleeping());
    m_world.SetContinuousPhysics(game.GetContinuousPhysics());
    // Oldest first, as the game made them (the world lists the newest first), so that the copy's
    // broadphase is laid out like the game's.
    std::vector<const b2Body*> bodies;
    for (const b2Body* body = game.GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) Copy(*it);
  }
  void Step() {
    m_world.Step(CFactory::kTimeStep, CFactory::kVelocityIterations, CFactory::kPositionIterations);
  }

 private:
  void Copy(const b2Body* body) {
    b2BodyDef def;
    def.type = body->GetType();
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.linearVelocity = body->GetLinearVelocity();
    def.angularVelocity = body->GetAngularVelocity();
    def.linearDamping = body->GetLinearDamping();
    def.angularDamping = body->GetAngularDamping();
    def.allowSleep = body->IsSleepingAllowed();
    def.awake = body->IsAwake();
    def.fixedRotation = body->IsFixedRotation();
    def.bullet = body->IsBullet();
    def.enabled = body->IsEnabled();
    def.gravityScale = body->GetGravityScale();
    b2Body* copy = m_world.CreateBody(&def);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
  }

  b2World m_world;
};

// The process's peak resident set (VmHWM), in MiB; 0 where /proc does not say.
double PeakResidentMiB() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kib = 0;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
  }
  std::fclose(status);
  return kib / 1024.0;
}

// A fingerprint of where the run left every listed sprite and every body: two builds that play the
// same frames give the same number, so a faster build can show it changed nothing.
double Fingerprint() {
  uint32_t hash = 2166136261u;
  auto mix = [&hash](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 16777619u;
  };
  for (const CSpriteEngine* list : {static_cast<const CSpriteEngine*>(&CSpriteEngineCenter::ogre),
                                    static_cast<const CSpriteEngine*>(&CSpriteEngineCenter::attack),
                                    static_cast<const CSpriteEngine*>(&CSpriteEngineCenter::npc)}) {
    for (const CSprite* sprite : *list) {
      if (!sprite) continue;
      mix(&sprite->m_vPos.x, sizeof sprite->m_vPos.x);
      mix(&sprite->m_vPos.y, sizeof sprite->m_vPos.y);
      mix(&sprite->m_nStatus, sizeof sprite->m_nStatus);
    }
  }
  for (const b2Body* body = CFactory::b2world ? CFactory::b2world->GetBodyList() : nullptr; body;
       body = body->GetNext()) {
    const b2Vec2 p = body->GetPosition();
    mix(&p, sizeof p);
  }
  return static_cast<double>(hash);
}

void Counters(benchmark::State& state, int actorsBefore) {
  b2World* world = CFactory::b2world;
  int bodies = 0, awake = 0;
  for (b2Body* body = world ? world->GetBodyList() : nullptr; body; body = body->GetNext()) {
    ++bodies;
    if (body->IsAwake() && body->GetType() != b2_staticBody) ++awake;
  }
  state.counters["actors_start"] = actorsBefore;
  state.counters["actors_end"] = ListedActors();
  state.counters["bodies"] = bodies;
  state.counters["awake"] = awake;
  state.counters["contacts"] = world ? world->GetContactCount() : 0;
  state.counters["peak_rss_mib"] = PeakResidentMiB();
  state.counters["fingerprint"] = Fingerprint();
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Frames of the running stage. Timed: the frame hook (the logic frame), or a bare world's step of the
// bodies as the frame left them (the bare step), never both in one run: the copies made for the
// bare step would push the game out of the caches before each of its frames.
void RunStage(benchmark::State& state, bool timeBareStep) {
  TickStage stage(static_cast<int>(state.range(0)));
  if (!stage.ok() || !CFactory::b2world) {
    state.SkipWithError("the stage did not start");
    return;
  }
  engine::Director* director = engine::Director::getInstance();
  TimedLoop timed(director->getLoopHandler());
  director->setLoopHandler(&timed);
  const int before = ListedActors();
  stage.game().log().Clear();
  double timedTotal = 0, drawn = 0;
  b2Profile gameStep = {};  // the game world's own steps, as Box2D times them (ms)
  for (auto _ : state) {
    stage.KeepHeroAlive();
    const Clock::time_point frame = Clock::now();
    stage.game().Frame();
    drawn += Seconds(frame);
    const b2Profile& profile = CFactory::b2world->GetProfile();
    gameStep.step += profile.step;
    gameStep.collide += profile.collide;
    gameStep.broadphase += profile.broadphase;
    gameStep.solveTOI += profile.solveTOI;
    double seconds = timed.last();
    if (timeBareStep) {
      // A new world's first steps find every pair anew and widen the proxies' margins to their
      // motion, so a few go untimed.
      BareCopy copy(*CFactory::b2world);
      for (int i = 0; i < kUntimedCopySteps; ++i) copy.Step();
      const Clock::time_point step = Clock::now();
      copy.Step();
      seconds = Seconds(step);
    }
    timedTotal += seconds;
    state.SetIterationTime(seconds);
  }
  director->setLoopHandler(timed.inner());
  if (!stage.Running()) state.SkipWithError("the stage stopped running");
  Counters(state, before);
  const double n = static_cast<double>(state.iterations());
  state.counters[timeBareStep ? "bare_step_us" : "logic_us"] = timedTotal / n * 1e6;
  // The game's own physics step, and of it the contacts' update, the broadphase (fixtures moved,
  // new pairs) and the continuous collision.
  state.counters["game_step_us"] = gameStep.step / n * 1e3;
  state.counters["game_step_collide_us"] = gameStep.collide / n * 1e3;
  state.counters["game_step_broadphase_us"] = gameStep.broadphase / n * 1e3;
  state.counters["game_step_toi_us"] = gameStep.solveTOI / n * 1e3;
  state.counters["drawn_frame_us"] = drawn / n * 1e6;
  state.counters["log_lines"] = static_cast<double>(stage.game().log().Lines().size());
}

void BM_LogicFrame(benchmark::State& state) {
  RunStage(state, false);
}
void BM_BareBox2dStep(benchmark::State& state) {
  RunStage(state, true);
}
BENCHMARK(BM_LogicFrame)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2dStep)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
