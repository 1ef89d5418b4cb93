#pragma once
// The hero's persistent progress: the property block with level, experience, money and skills, the
// stage, the saved position and the story dialogs already finished. Each save slot is one key/value
// file "pack0/pro_%d.dat"; "pack0/config/pro_new.dat" holds the new player's defaults.

#include "Classes/Logic/CData.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmArray.h"
#include "core/gmSingleton.h"

// Ids of the story dialogs already played, each once, in the order they finished.
class CDialogModule : public vq::Object {
 public:
  bool hasDialogID(int id) const { return m_ids.contains(id); }
  // Adds the id unless it is held already.
  void addDialogID(int id) {
    if (!hasDialogID(id)) m_ids.push_back(id);
  }
  int getCount() const { return m_ids.count(); }
  int getDialogID(int index) const { return index >= 0 && index < m_ids.count() ? m_ids[index] : 0; }
  void clear() { m_ids.resize(0); }
  void destroy() override { clear(); }

  gm::TStringBase<char> m_name;

 private:
  gm::TArray<int, true, true, 8> m_ids;
};

class CProModule {
 public:
  typedef gm::TStringBase<char> String;

  static const char* const kSaveFileFormat;  // "pack0/pro_%d.dat"
  static const char* const kNewPlayerFile;   // "pack0/config/pro_new.dat"

  CProModule();
  CProModule(const CProModule&) = delete;
  CProModule& operator=(const CProModule&) = delete;

  // Clears the property block and gives it the player character's template.
  void init();
  // Rebuilds the progress from the slot's save (continued game) or the defaults (new game, or no
  // readable save) and saves it back into the slot. 0, with the progress and the slot untouched, when
  // nothing readable was found.
  int LoadSPCData(int slot, bool newGame);
  // Writes the progress to the slot's file; 0 without writing while nothing was ever loaded.
  int SaveSPCData(int slot);
  // Level-table stats again, with full hit and magic points.
  void ResetSpcData();
  // Adds money (may be negative); a result below 0 leaves 0 and answers 0, else 1.
  int OnMoneyUp(int amount);
  // Raises the level, recomputes the stats and reports the level to the leaderboard. Always 0.
  int OnLevelUp(int levels);
  // Forgets the working data, the property block (its template too) and the finished dialogs.
  void destroy();

  String m_szName;
  vq::Vector3 m_Pos;
  CData m_SaveData;  // the slot's save as last read; the money rule of a new game uses it
  CData m_WorkData;  // what the last load took its values from; saving needs it loaded
  int m_iStage = 0;
  CProperty m_Property;
  CDialogModule m_DialogModule;

 private:
  // Puts the values of work into the progress; the old progress is cleared first.
  void Apply(const CData& work, bool newGame, bool saveRead);
};

// Start-up and teardown of the progress for the game singleton.
class LogicManager {
 public:
  static const int kStores = 10;

  void init();
  void destroy();
  void debug_printdata() {}

  CData m_aData[kStores];
  gm::TStringBase<char> m_aNames[kStores];
};
