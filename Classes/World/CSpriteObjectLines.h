#pragma once
// The spawn lines of the current map: the repeating and the one-shot lines, each an owning list in
// the order the map and the tile scan added them, and the queries the hero engine and the stages ask.
// The engine centre fires them and empties both lists in its clear().

#include <cstddef>  // gmArray.h uses size_t

#include "Classes/World/CLineData.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmArray.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

namespace engine {
namespace tilemap {
class TMXObjectGroup;
}
}  // namespace engine

class CSpriteObjectLines : public TSingleton<CSpriteObjectLines> {
 public:
  typedef gm::TStringBase<char> String;
  typedef gm::TArray<CLineData*, true, true, 8> LineArray;

  CSpriteObjectLines() {}
  ~CSpriteObjectLines() {}
  CSpriteObjectLines(const CSpriteObjectLines&) = delete;
  CSpriteObjectLines& operator=(const CSpriteObjectLines&) = delete;

  // Reads every object of one object group of the loaded map into lines and lists them. 0 for a
  // null group, else 1.
  int LoadMonsterMap_TileObjects(const engine::tilemap::TMXObjectGroup* group);
  // Takes ownership: fills rect and lists the line by its born type (null is ignored; a line of
  // another born type is deleted, since no list would own it).
  void addLineData(CLineData* line);

  // Lines of the kind and subkind (and tag), repeating lines first, each list in order. The array is
  // shared: it holds until the next query.
  LineArray& getJobLineData(int kind, int subkind);
  LineArray& getJobLineData(int kind, int subkind, const String& tag);

  // Sums over the lines of the kind and subkind in both lists: B_nNum, nBornNum, and the difference.
  int getAllSpriteAmountInAllLineData(int kind, int subkind) const;
  int getAllBornedSpriteAmountInAllLineData(int kind, int subkind) const;
  int getAllWaitedSpriteAmountInAllLineData(int kind, int subkind) const;

  // The first teleporter line (kind 8) whose Value0 is the name; null when none.
  CLineData* findTransLineDataToMap(const String& name) const;

  // Timing aid: fires the first repeating line 100 times through the running engine centre and logs
  // how long that took.
  void debugCreateTest();

  // Deletes every line of both lists (the engine centre's clear()).
  void destroyLines();

  // The i-th line of a list; null past the end.
  CLineData* getLine(int index) const { return static_cast<CLineData*>(m_ObjectLines.getElement(index)); }
  CLineData* getOneShotLine(int index) const {
    return static_cast<CLineData*>(m_OneShotLines.getElement(index));
  }
  int getLineCount() const { return m_ObjectLines.getCount(); }
  int getOneShotLineCount() const { return m_OneShotLines.getCount(); }

  vq::NameBuffer m_ObjectLines;   // repeating lines, owned
  vq::NameBuffer m_OneShotLines;  // one-shot lines, owned
  LineArray m_JobResult;          // what the last subkind query found

 private:
  template <class Fn>
  void forEachLine(Fn fn) const;
  // The field summed over the lines of the kind and subkind in both lists.
  long long sumLines(int kind, int subkind, int CLineData::*field) const;
};
