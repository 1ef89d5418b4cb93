// The sprite map's listings by kind and subkind: after every filing and unfiling they hold exactly
// what a walk of the map, in key order, finds of that kind or subkind, so the searches that read them
// see the same sprites in the same order as a walk of the whole map would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CFactoryTestSprite.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CFactory.h"

namespace {

typedef CSpriteGather::Sprites Sprites;

// What a walk of the whole map finds.
Sprites Walk(const CSpriteGather& gather, const std::function<bool(const CSprite*)>& keep) {
  Sprites found;
  for (const auto& entry : gather) {
    const CSprite* sprite = dynamic_cast<const CSprite*>(entry.second);
    if (sprite && keep(sprite)) found.push_back(const_cast<CSprite*>(sprite));
  }
  return found;
}

void ExpectListingsMatchTheMap(const CSpriteGather& gather, const std::string& step) {
  for (int type : {TYPE_SPC, TYPE_NPC, TYPE_OGRE, TYPE_ATTACK}) {
    EXPECT_EQ(gather.ofType(type), Walk(gather, [type](const CSprite* s) { return s->m_nType == type; }))
        << step << ", kind " << type;
  }
  for (int job : {JOB_SPC, JOB_FISH_ENEMY_SHIFUYU, JOB_SCENE_SHUICI, JOB_NPC_EFFECT, JOB_FISH_BULLET}) {
    EXPECT_EQ(gather.ofJob(job), Walk(gather, [job](const CSprite* s) { return s->m_nJob == job; }))
        << step << ", subkind " << job;
  }
}

TEST(CSpriteGather, ListingsFollowEveryFilingInKeyOrder) {
  std::vector<std::unique_ptr<TestSprite>> sprites;
  auto make = [&sprites](int type, int job) {
    sprites.emplace_back(new TestSprite(nullptr, nullptr, type, job));
    return sprites.back().get();
  };
  TestSprite* hero = make(TYPE_SPC, JOB_SPC);
  TestSprite* fishA = make(TYPE_OGRE, JOB_FISH_ENEMY_SHIFUYU);
  TestSprite* fishB = make(TYPE_OGRE, JOB_FISH_ENEMY_SHIFUYU);
  TestSprite* spike = make(TYPE_OGRE, JOB_SCENE_SHUICI);
  TestSprite* object = make(TYPE_NPC, JOB_NPC_EFFECT);
  TestSprite* shot = make(TYPE_ATTACK, JOB_FISH_BULLET);
  vq::Object plain;  // filed like the rest, but no sprite

  CSpriteGather gather;
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"filed out of key order",
       [&] {
         gather.add(30, fishB);
         gather.add(10, fishA);
         gather.add(20, spike);
         gather.add(0, hero);
       }},
      {"a taken key is refused", [&] { EXPECT_FALSE(gather.add(10, shot)); }},
      {"an object that is no sprite", [&] { EXPECT_TRUE(gather.add(15, &plain)); }},
      {"one sprite under two keys", [&] { gather.add(40, fishA); }},
      {"more kinds",
       [&] {
         gather.add(25, object);
         gather.add(35, shot);
       }},
      {"a middle key unfiled", [&] { EXPECT_EQ(gather.remove(20), spike); }},
      {"the first of a sprite's two keys unfiled", [&] { EXPECT_EQ(gather.remove(10), fishA); }},
      {"an unknown key", [&] { EXPECT_EQ(gather.remove(99), nullptr); }},
      {"the object that is no sprite unfiled", [&] { EXPECT_EQ(gather.remove(15), &plain); }},
      {"a sprite filed again under a freed key", [&] { gather.add(20, spike); }},
      {"cleared", [&] { gather.clear(); }},
      {"filed after the clear",
       [&] {
         gather.add(5, spike);
         gather.add(1, hero);
       }},
  };
  for (const Step& step : steps) {
    step.run();
    ExpectListingsMatchTheMap(gather, step.what);
  }
}

TEST(CSpriteGather, FiledInKeyOrderKeepsFiledSpritesOncePerKey) {
  TestSprite a, b, c, unfiled;
  CSpriteGather gather;
  gather.add(7, &c);
  gather.add(3, &a);
  gather.add(5, &b);
  gather.add(9, &a);  // a second key
  const Sprites given = {&c, nullptr, &a, &unfiled, &a, &b};
  EXPECT_EQ(gather.filedInKeyOrder(given), (Sprites{&a, &b, &c, &a}));
  EXPECT_TRUE(gather.filedInKeyOrder(Sprites{&unfiled, nullptr}).empty());
}

}  // namespace
