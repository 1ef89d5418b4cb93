#pragma once
// The names the data files give a sprite's kind, subkind and camp and a skill effect's type and job,
// and the numbers the rest of the game works with.

#include "core/gmString.h"

enum EmSpriteType {
  TYPE_NONE = 1,
  TYPE_OBJ = 2,
  TYPE_ITEM = 3,
  TYPE_SPC = 4,
  TYPE_NPC = 5,
  TYPE_OGRE = 6,
  TYPE_MPC = 7,
  TYPE_TRANS = 8,
  TYPE_ATTACK = 9,
  TYPE_MONEY = 10,
  TYPE_DIALOG = 11,
  TYPE_WHISPER = 12,
  TYPE_GLOBALEFFECT = 13,
  TYPE_UNBODIED_PARTICLE = 14,
};

enum EmSpriteJob {
  JOB_NONE = 0,
  JOB_GLOBALEFFECT = 1,
  JOB_GLOBALPARTICLE = 2,
  JOB_SPC = 5,
  JOB_TRANSFER_PASS = 6,
  JOB_TRANSFER_HOME = 7,
  JOB_FISH_FRIEND_SHOOT = 11,
  JOB_FISH_FRIEND_DEFFEND = 12,
  JOB_FISH_ENEMY_YELLY = 20,
  JOB_FISH_ENEMY_SHIFUYU = 21,
  JOB_FISH_BULLET = 41,
  JOB_GASBOTTLE = 50,
  JOB_SCENE_SCORESTAR = 51,
  JOB_SCENE_SHUILEI = 52,
  JOB_SCENE_SHUICI = 53,
  JOB_SCENE_WUZEI = 54,
  JOB_SCENE_XIANGPILEI = 55,
  JOB_SCENE_DATOU = 56,
  JOB_SCENE_QIANGDING = 57,
  JOB_SCENE_FENGCHE = 58,
  JOB_SCENE_BARRIER = 59,
  JOB_SCENE_TOUCHDIE_ADD_LIFE = 60,
  JOB_SCENE_TOUCHDIE_ADD_DEFEND = 61,
  JOB_NPC_EFFECT = 1000,
  JOB_NPC_OCEANCURRENT_HOT = 1001,
  JOB_NPC_OCEANCURRENT_SWITCH = 1002,
  JOB_NPC_INFECTION = 1003,
  JOB_NPC_FENGCHE_SWITCH = 1004,
  JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL = 1010,
  JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP = 1011,
  JOB_NPC_POMBLE_STATE_BARRIER_WORM = 1012,
  JOB_NPC_POMBLE_STATE_BARRIER_BOMB = 1013,
  JOB_NPC_POMBLE_STATE_BARRIER_FIRE = 1014,
  JOB_NPC_POMBLE_STATE_BARRIER_STONE = 1015,
  JOB_NPC_POMBLE_STATE_BARRIER_PLUSSPPED = 1016,
  JOB_NPC_POMBLE_STATE_BARRIER_DEPLUSSPEED = 1017,
  JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY = 1018,
  JOB_NPC_POMBLE_STATE_BARRIER_BRICK = 1019,
  JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK = 1020,
  JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC = 1021,
  JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN = 1022,
};

enum EmSpriteCamp {
  CAMP_OTHER = -1,
  CAMP_FRIEND = 0,
  CAMP_ENEMY = 1,
};

// One bit each in a sprite's mask of running skill effects.
enum EmSpriteBufferType {
  BUFFER_TYPE_NONE = 0,
  BUFFER_TYPE_OOP = 1,
  BUFFER_TYPE_REVERSEDIRECTION = 2,
  BUFFER_TYPE_LIUBIANDUN = 4,
};

enum EmSpriteBufferJob {
  BUFFER_JOB_NONE = 0,
  BUFFER_JOB_OTHER = 1,
};

// Whole-text byte compares only: no trimming, no case folding, digits are not numbers.
namespace SPRITE {
// Unknown names give TYPE_NONE.
int getType(gm::TStringBase<char> name);
// Unknown names give JOB_NONE.
int getJob(gm::TStringBase<char> name);
// Unknown names give CAMP_OTHER.
int getCamp(gm::TStringBase<char> name);
// Unknown names give the hit flash, BUFFER_TYPE_OOP.
int getSpriteBufferType(gm::TStringBase<char> name);
// Anything but "BUFFER_JOB_NONE" gives 1.
int getSpriteBufferJob(gm::TStringBase<char> name);
}  // namespace SPRITE
