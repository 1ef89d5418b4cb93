/*
 * Turns the objects of a map's object group into spawn lines, sorts them into two owning lists and
 * answers searches and sums over both. Each object's text properties go through ApplyProperty into
 * a fresh line; addLineData then fills its rectangle and hands it to the list for its born type.
 * The queries share one walk, forEachLine, and give out borrowed pointers, which hold only until
 * destroyLines deletes the lines.
 */
#include "Classes/World/CSpriteObjectLines.h"

#include <climits>
#include <string>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmStringParas.h"
#include "core/gmTimer.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace {

typedef gm::TStringBase<char> String;

// Percentages of the hit-point regions.
const float kPercent = 0.01f;
const int kDebugPasses = 100;

int ToInt(const String& text) {
  return gm::StringParas::String2Int32(text);
}

// Map numbers are the author's: a sum of them stays in the int range.
int SaturateInt(long long v) {
  // Two lines of 2000000000 add up to 4000000000, which comes back as 2147483647 instead of
  // wrapping to a negative count.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// "low,high" in percent -> (low, high, 0) as shares.
vq::Vector3 ReadRegion(const String& text) {
  float v[2] = {0.0f, 0.0f};
  gm::StringParas::StringArray2FloatArray(text, v, 2);
  // The text "20,50" becomes (0.2, 0.5, 0).
  return vq::Vector3(v[0] * kPercent, v[1] * kPercent, 0.0f);
}

void ReadDialogs(const String& text, CLineData* line) {
  // The split's array is shared: take the numbers out before anything splits again.
  const gm::StringParas::StringArray& pieces = gm::StringParas::ParasLinkDataParam(text, ",");
  gm::TArray<int, true, true, 8> ids;
  for (int i = 0; i < pieces.count(); ++i) ids.push_back(ToInt(pieces[i]));
  for (int i = 0; i < ids.count(); ++i) line->Dialog.push_back(ids[i]);
}

// Sets the field the key names; other keys leave the defaults.
void ApplyProperty(const std::string& key, const String& value, CLineData* line) {
  // Keys must match letter for letter, so a map has to spell the bornConditon_ keys exactly as
  // they stand here.
  if (key == "x") {
    line->x = ToInt(value);
  } else if (key == "y") {
    line->y = ToInt(value);
  } else if (key == "width") {
    line->width = ToInt(value);
  } else if (key == "height") {
    line->height = ToInt(value);
  } else if (key == "A_ObjectGroup") {
    line->A_ObjectGroup = value;
  } else if (key == "A_ObjectName") {
    line->A_ObjectName = value;
  } else if (key == "A_TemplateName") {
    line->A_TemplateName = value;
  } else if (key == "A_bBornTypeSet") {
    // Only the exact text "0" makes a repeating line; any other value makes a one-shot one.
    line->nBornType = value == "0" ? CLineData::BORN_TYPE_REPEAT : CLineData::BORN_TYPE_ONESHOT;
  } else if (key == "A_nType") {
    line->A_nType = SPRITE::getType(value);
  } else if (key == "A_nJob") {
    line->A_nJob = SPRITE::getJob(value);
  } else if (key == "B_nStartTime") {
    // The map gives the start, end and step times in seconds; the line keeps them in frames, to
    // fit the spawner's frame counter.
    line->B_nStartTime = CLineData::SecondsToFrames(ToInt(value));
  } else if (key == "B_nEndTime") {
    line->B_nEndTime = CLineData::SecondsToFrames(ToInt(value));
  } else if (key == "B_nTimeStep") {
    line->B_nTimeStep = CLineData::SecondsToFrames(ToInt(value));
  } else if (key == "B_nNum") {
    line->B_nNum = ToInt(value);
  } else if (key == "Dialog") {
    ReadDialogs(value, line);
  } else if (key == "FinishHide") {
    line->FinishHide = ToInt(value);
  } else if (key == "HideCondition") {
    line->HideCondition = ToInt(value);
  } else if (key == "Route") {
    line->Route = value;
  } else if (key == "Mask") {
    line->Mask = value;
  } else if (key == "Value0") {
    line->Value0 = value;
  } else if (key == "Value1") {
    line->Value1 = value;
  } else if (key == "Tag") {
    line->Tag = value;
  } else if (key == "bornCondition") {
    line->bornCondition = ToInt(value);
  } else if (key == "bornConditionDialog") {
    line->bornConditionDialog = ToInt(value);
  } else if (key == "bornConditon_DialogDeRefer") {
    line->bornConditon_DialogDeRefer = ToInt(value);
  } else if (key == "bornConditon_DialogRefer") {
    line->bornConditon_DialogRefer = ToInt(value);
  } else if (key == "bornConditon_BossNum") {
    line->bornConditon_BossNum = ToInt(value);
  } else if (key == "bornConditon_IgnoreLimitNum") {
    line->bornConditon_IgnoreLimitNum = ToInt(value);
  } else if (key == "bornConditon_KillMonsterNum") {
    line->bornConditon_KillMonsterNum = ToInt(value);
  } else if (key == "bornConditon_SPCLevel") {
    line->bornConditon_SPCLevel = ToInt(value);
  } else if (key == "bornConditon_BossBloodRegion") {
    line->bornConditon_BossBloodRegion = ReadRegion(value);
  } else if (key == "bornConditon_SPCBloodRegion") {
    line->bornConditon_SPCBloodRegion = ReadRegion(value);
  } else if (key == "ZOrderInBattleLayer") {
    line->ZOrderInBattleLayer = ToInt(value);
  } else if (key == "TileObstructLayerMask") {
    line->TileObstructLayerMask = ToInt(value);
  } else if (key == "b2dApplyForce") {
    float f[2] = {0.0f, 0.0f};
    gm::StringParas::StringArray2FloatArray(value, f, 2);
    // Unlike the hit-point regions, these two numbers are taken as written, without the percent
    // scaling.
    line->vForce = vq::Vector3(f[0], f[1], 0.0f);
  }
}

}  // namespace

int CSpriteObjectLines::LoadMonsterMap_TileObjects(const engine::tilemap::TMXObjectGroup* group) {
  if (!group) return 0;
  for (const engine::tilemap::PropertyMap& object : group->getObjects()) {
    // An object without this property counts as valid; only a value that reads as 0 leaves it out.
    auto valid = object.find("system_isValidObject");
    if (valid != object.end() && ToInt(String(valid->second.c_str())) == 0) continue;

    CLineData* line = new CLineData();
    for (const auto& property : object) {
      // An empty value is passed over so that the field keeps its default instead of being
      // overwritten.
      if (property.first == "points" || property.first.empty() || property.second.empty()) continue;
      ApplyProperty(property.first, String(property.second.c_str(), static_cast<int>(property.second.size())),
                    line);
    }
    // The line is listed only once all its properties are in, because addLineData copies x, y,
    // width and height into rect and picks the list from nBornType. A later change to those fields
    // would reach neither.
    addLineData(line);
  }
  // The 1 says only that there was a group: it also comes back when every object was skipped.
  return 1;
}

void CSpriteObjectLines::addLineData(CLineData* line) {
  if (!line) return;
  line->rect.x = static_cast<float>(line->x);
  line->rect.y = static_cast<float>(line->y);
  line->rect.width = static_cast<float>(line->width);
  line->rect.height = static_cast<float>(line->height);
  if (line->isRepeating()) {
    // Such a line stays listed (its B_nNum still counts in the totals), but the spawner skips it.
    if (line->B_nTimeStep <= 0) {
      LOGI("spawn line %s (kind %d, subkind %d, at %d,%d): time step %d is not above 0, it never fires",
           line->A_ObjectName.c_str(), line->A_nType, line->A_nJob, line->x, line->y, line->B_nTimeStep);
    }
    m_ObjectLines.addElement(line);
  } else if (line->isOneShot()) {
    m_OneShotLines.addElement(line);
  } else {
    // No list would own it.
    LOGI("spawn line %s: born type %d is neither repeating nor one-shot, dropped", line->A_ObjectName.c_str(),
         line->nBornType);
    delete line;
  }
}

// The walk has no early exit, so a search must hold on to its first match itself. The body sits in
// this source file, so only code here can use it with a new function.
template <class Fn>
void CSpriteObjectLines::forEachLine(Fn fn) const {
  for (int i = 0; i < m_ObjectLines.getCount(); ++i) fn(getLine(i));
  for (int i = 0; i < m_OneShotLines.getCount(); ++i) fn(getOneShotLine(i));
}

CSpriteObjectLines::LineArray& CSpriteObjectLines::getJobLineData(int kind, int subkind) {
  // Only the array is emptied; the lines it pointed to belong to the two lists.
  m_JobResult.resize(0);
  forEachLine([&](CLineData* line) {
    if (line->A_nType == kind && line->A_nJob == subkind) m_JobResult.push_back(line);
  });
  return m_JobResult;
}

CSpriteObjectLines::LineArray& CSpriteObjectLines::getJobLineData(int kind, int subkind, const String& tag) {
  m_JobResult.resize(0);
  forEachLine([&](CLineData* line) {
    if (line->A_nType == kind && line->A_nJob == subkind && line->Tag == tag) m_JobResult.push_back(line);
  });
  return m_JobResult;
}

// The field comes in as a pointer to member, so one loop serves both B_nNum and nBornNum. Adding
// in long long keeps the total exact until the caller clamps it.
long long CSpriteObjectLines::sumLines(int kind, int subkind, int CLineData::*field) const {
  long long sum = 0;
  forEachLine([&](CLineData* line) {
    if (line->A_nType == kind && line->A_nJob == subkind) sum += line->*field;
  });
  return sum;
}

int CSpriteObjectLines::getAllSpriteAmountInAllLineData(int kind, int subkind) const {
  return SaturateInt(sumLines(kind, subkind, &CLineData::B_nNum));
}

int CSpriteObjectLines::getAllBornedSpriteAmountInAllLineData(int kind, int subkind) const {
  return SaturateInt(sumLines(kind, subkind, &CLineData::nBornNum));
}

int CSpriteObjectLines::getAllWaitedSpriteAmountInAllLineData(int kind, int subkind) const {
  // The exact sums are subtracted first and clamped once. Totals of 3000000000 planned and
  // 2999999990 born give 10, while clamping each first would give 0. The result drops below 0 when
  // more were born than planned.
  return SaturateInt(sumLines(kind, subkind, &CLineData::B_nNum) -
                     sumLines(kind, subkind, &CLineData::nBornNum));
}

CLineData* CSpriteObjectLines::findTransLineDataToMap(const String& name) const {
  CLineData* found = nullptr;
  forEachLine([&](CLineData* line) {
    // The test on found keeps the first match, since the walk goes on to the end.
    if (!found && line->A_nType == TYPE_TRANS && line->Value0 == name) found = line;
  });
  return found;
}

void CSpriteObjectLines::debugCreateTest() {
  CLineData* line = getLine(0);
  CSpriteEngineCenter* centre = CSpriteEngineCenter::m_psme;
  if (!line || !centre) return;
  float start = gm::Timer::CurrentTime();
  // Each pass goes through the centre's add, so refused spawns are timed as well, and the ones
  // that succeed leave real sprites in the stage.
  for (int i = 0; i < kDebugPasses; ++i) centre->add(line);
  float total = gm::Timer::CurrentTime() - start;
  LOGI("id:%d,loopcount:%d,runningtime:%f,internal:%f", static_cast<int>(line->getId()), kDebugPasses, total,
       total / kDebugPasses);
}

void CSpriteObjectLines::destroyLines() {
  m_ObjectLines.destroy();
  m_OneShotLines.destroy();
  // The last query result may still point at lines just deleted, so it is emptied with them.
  m_JobResult.resize(0);
}
