/*
 * Turns names from the data files into enum numbers. Each public function passes its own table and
 * its own fallback value to the shared Lookup, which scans for an exact match.
 */
#include "Classes/Logic/SpriteEnum.h"

#include <cstring>

namespace {

struct NamedValue {
  const char* name;
  int value;
};

// Makes the text and the number from one identifier: NAMED(TYPE_OBJ) becomes {"TYPE_OBJ", 2}.
// Renaming an enumerator therefore also changes the name the data files must use.
#define NAMED(x) \
  { #x, x }

const NamedValue kTypes[] = {
    NAMED(TYPE_NONE),         NAMED(TYPE_OBJ),
    NAMED(TYPE_ITEM),         NAMED(TYPE_SPC),
    NAMED(TYPE_NPC),          NAMED(TYPE_OGRE),
    NAMED(TYPE_MPC),          NAMED(TYPE_TRANS),
    NAMED(TYPE_ATTACK),       NAMED(TYPE_MONEY),
    NAMED(TYPE_DIALOG),       NAMED(TYPE_WHISPER),
    NAMED(TYPE_GLOBALEFFECT), NAMED(TYPE_UNBODIED_PARTICLE),
};

// A job added to the enum needs a row here too, or its name gives JOB_NONE. Row order does not
// affect the result, as the names are distinct.
const NamedValue kJobs[] = {
    NAMED(JOB_NONE),
    NAMED(JOB_GLOBALEFFECT),
    NAMED(JOB_GLOBALPARTICLE),
    NAMED(JOB_SPC),
    NAMED(JOB_TRANSFER_PASS),
    NAMED(JOB_TRANSFER_HOME),
    NAMED(JOB_FISH_FRIEND_SHOOT),
    NAMED(JOB_FISH_FRIEND_DEFFEND),
    NAMED(JOB_FISH_ENEMY_YELLY),
    NAMED(JOB_FISH_ENEMY_SHIFUYU),
    NAMED(JOB_FISH_BULLET),
    NAMED(JOB_GASBOTTLE),
    NAMED(JOB_SCENE_SCORESTAR),
    NAMED(JOB_SCENE_SHUILEI),
    NAMED(JOB_SCENE_SHUICI),
    NAMED(JOB_SCENE_WUZEI),
    NAMED(JOB_SCENE_XIANGPILEI),
    NAMED(JOB_SCENE_DATOU),
    NAMED(JOB_SCENE_QIANGDING),
    NAMED(JOB_SCENE_FENGCHE),
    NAMED(JOB_SCENE_BARRIER),
    NAMED(JOB_SCENE_TOUCHDIE_ADD_LIFE),
    NAMED(JOB_SCENE_TOUCHDIE_ADD_DEFEND),
    NAMED(JOB_NPC_EFFECT),
    NAMED(JOB_NPC_OCEANCURRENT_HOT),
    NAMED(JOB_NPC_OCEANCURRENT_SWITCH),
    NAMED(JOB_NPC_INFECTION),
    NAMED(JOB_NPC_FENGCHE_SWITCH),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_WORM),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_BOMB),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_FIRE),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_STONE),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_PLUSSPPED),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_DEPLUSSPEED),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_BRICK),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC),
    NAMED(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN),
};

// CAMP_OTHER has no row, yet its name still gives -1, because that is the fallback.
const NamedValue kCamps[] = {NAMED(CAMP_FRIEND), NAMED(CAMP_ENEMY)};

const NamedValue kBufferTypes[] = {
    NAMED(BUFFER_TYPE_NONE),
    NAMED(BUFFER_TYPE_OOP),
    NAMED(BUFFER_TYPE_REVERSEDIRECTION),
    NAMED(BUFFER_TYPE_LIUBIANDUN),
};

// The name BUFFER_JOB_OTHER likewise reaches its value 1 through the fallback.
const NamedValue kBufferJobs[] = {NAMED(BUFFER_JOB_NONE)};

#undef NAMED

// N is deduced from the array, so a table can grow without a separate count to update.
template <int N>
int Lookup(const NamedValue (&table)[N], const gm::TStringBase<char>& name, int unknown) {
  for (const NamedValue& entry : table) {
    // Lengths first, so a text with a NUL inside never matches a shorter name.
    if (name.length() == static_cast<int>(std::strlen(entry.name)) && name == entry.name) return entry.value;
  }
  return unknown;
}

}  // namespace

namespace SPRITE {

int getType(gm::TStringBase<char> name) {
  // The fallback here is 1, not 0, so a zero test does not detect an unknown type.
  return Lookup(kTypes, name, TYPE_NONE);
}

int getJob(gm::TStringBase<char> name) {
  // The text "JOB_NONE" and an unknown name both give 0, so a caller cannot tell them apart.
  return Lookup(kJobs, name, JOB_NONE);
}

int getCamp(gm::TStringBase<char> name) {
  return Lookup(kCamps, name, CAMP_OTHER);
}

int getSpriteBufferType(gm::TStringBase<char> name) {
  // An empty or misspelt name gives 1; only the exact text "BUFFER_TYPE_NONE" gives 0, meaning no
  // bit in the mask.
  return Lookup(kBufferTypes, name, BUFFER_TYPE_OOP);
}

int getSpriteBufferJob(gm::TStringBase<char> name) {
  return Lookup(kBufferJobs, name, BUFFER_JOB_OTHER);
}

}  // namespace SPRITE
