/*
 * Decides whether a spawn line may add another monster, by comparing the shared monster list with
 * the caps an engine centre has filled in.
 */
#include "Classes/Stage/StageCaps.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"

namespace {

bool Within(int job, int cap) {
  return cap == StageCaps::kNoCap || CSpriteEngineCenter::ogre.countJob(job) <= cap;
}

}  // namespace

bool StageCaps::allows(const CLineData* line) const {
  if (line->bornConditon_IgnoreLimitNum) return true;
  // With total at 100, a repeating line is refused from 101 listed monsters on; a line that does
  // not repeat skips this test.
  if (line->A_nType == TYPE_OGRE && line->isRepeating() && CSpriteEngineCenter::ogre.count() > total)
    return false;
  // The subkind caps hold whatever the line's kind and born type.
  switch (line->A_nJob) {
    case JOB_FISH_FRIEND_SHOOT:
      return Within(JOB_FISH_FRIEND_SHOOT, friendShoot);
    case JOB_FISH_ENEMY_SHIFUYU:
      return Within(JOB_FISH_ENEMY_SHIFUYU, enemyShiFuYu);
    case JOB_FISH_ENEMY_YELLY:
      return Within(JOB_FISH_ENEMY_YELLY, enemyYelly);
    default:
      return true;
  }
}
