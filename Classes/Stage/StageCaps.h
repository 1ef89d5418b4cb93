#pragma once
// The spawn caps of the stage kinds' engine centres: how many monsters a line may find listed and
// still spawn. A cap of c lets a line through while the count is c or less, so the list can reach
// c + 1.

class CLineData;

struct StageCaps {
  static constexpr int kNoCap = -1;

  int total = 100;            // repeating kind-6 lines against the whole monster list
  int friendShoot = kNoCap;   // subkind 11
  int enemyShiFuYu = kNoCap;  // subkind 21
  int enemyYelly = kNoCap;    // subkind 20

  // True when the line may spawn now.
  bool allows(const CLineData* line) const;
};
