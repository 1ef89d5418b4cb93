// 500 sprites with circle bodies dropped in a pile on a static ground, stepped 1,000 frames through
// the factory (contacts forwarded to the sprites, deferred changes flushed), against a bare Box2D
// world of the same bodies stepped the same way. Compare the two steps-per-second figures.
#include <benchmark/benchmark.h>

#include <vector>

#include "CFactoryTestSprite.h"
#include "Classes/World/CFactory.h"

namespace {

const int kSprites = 500;
const int kFrames = 1000;
// 500 balls in 25 columns make 20 rows.
const int kColumns = 25;
const float kRadius = 0.25f;
// Wider than the ball's 0.5 diameter, so neighbours start 0.1 apart and no pair overlaps on the
// first step.
const float kSpacing = 0.6f;

b2BodyDef Def(b2BodyType type, float x, float y) {
  b2BodyDef def;
  def.type = type;
  def.position.Set(x, y);
  return def;
}

// Ball 30 is column 5 of row 1: x = (5 - 12) * 0.6 = -4.2 and y = 1.0 + 0.6 = 1.6. The columns
// reach x = -7.2 to 7.2, inside the ground's 10 to each side.
b2Vec2 BallPosition(int i) {
  return b2Vec2((i % kColumns - kColumns / 2) * kSpacing, 1.0f + (i / kColumns) * kSpacing);
}

// SetAsBox takes half sizes, so the top lies at y = 0.5, a quarter below the lowest balls. Zero
// density will do because a static body has no mass.
void AddGround(b2Body* body) {
  b2PolygonShape box;
  box.SetAsBox(10.0f, 0.5f);
  body->CreateFixture(&box, 0.0f);
}

void AddBall(b2Body* body) {
  b2CircleShape circle;
  circle.m_radius = kRadius;
  body->CreateFixture(&circle, 1.0f);
}

// The same world the game makes, with the ground and balls as bodies of no sprite.
b2World* BareWorld() {
  b2World* world = new b2World(b2Vec2(CFactory::kGravityX, CFactory::kGravityY));
  // Sleeping must match the factory's world: a settled pile that sleeps makes later steps cheaper,
  // which would skew the comparison.
  world->SetAllowSleeping(true);
  world->SetContinuousPhysics(true);
  b2BodyDef groundDef = Def(b2_staticBody, 0.0f, 0.0f);
  AddGround(world->CreateBody(&groundDef));
  for (int i = 0; i < kSprites; ++i) {
    b2Vec2 p = BallPosition(i);
    b2BodyDef def = Def(b2_dynamicBody, p.x, p.y);
    AddBall(world->CreateBody(&def));
  }
  return world;
}

void BM_FactoryStep500Sprites(benchmark::State& state) {
  CFactory* factory = CFactory::Instance();
  long long contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    factory->destroy();
    factory->init();
    // init() leaves stepping off; without this the timed updates would move nothing.
    factory->setB2awake(true);
    std::vector<TestSprite*> sprites;
    TestSprite* ground = new TestSprite();
    // Filing the sprite lets destroy() find and delete it, as no code here does so.
    CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(ground->m_llId), ground);
    CFactory::CreateSpriteBody(ground, Def(b2_staticBody, 0.0f, 0.0f), AddGround);
    for (int i = 0; i < kSprites; ++i) {
      TestSprite* ball = new TestSprite();
      CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(ball->m_llId), ball);
      b2Vec2 p = BallPosition(i);
      CFactory::CreateSpriteBody(ball, Def(b2_dynamicBody, p.x, p.y), AddBall);
      sprites.push_back(ball);
    }
    state.ResumeTiming();

    for (int frame = 0; frame < kFrames; ++frame) factory->update(33.0f);

    state.PauseTiming();
    // Read before destroy() deletes the sprites. The sum is started afresh in each iteration, so
    // the counter shows the last pile; a contact between two balls counts twice, once per side.
    contacts = static_cast<long long>(ground->contacts.size());
    for (TestSprite* s : sprites) contacts += static_cast<long long>(s->contacts.size());
    factory->destroy();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["steps_per_s"] =
      benchmark::Counter(state.iterations() * kFrames, benchmark::Counter::kIsRate);
  state.counters["contacts"] = static_cast<double>(contacts);
}

void BM_BareBox2dStep500Bodies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    b2World* world = BareWorld();
    state.ResumeTiming();

    for (int frame = 0; frame < kFrames; ++frame) {
      world->Step(CFactory::kTimeStep, CFactory::kVelocityIterations, CFactory::kPositionIterations);
    }

    state.PauseTiming();
    // Deleting a b2World frees its bodies and fixtures too.
    delete world;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["steps_per_s"] =
      benchmark::Counter(state.iterations() * kFrames, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FactoryStep500Sprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareBox2dStep500Bodies)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
