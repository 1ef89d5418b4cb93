#pragma once
// The system commands story dialogs embed in their lines: skip or finish the dialog, hide or kill an
// actor, save or restore a rollback copy of the hero's progress. A command is a verb, optionally a
// comma and one argument ("kill,spc", "hide,Ememy0").

#include "core/gmSingleton.h"
#include "core/gmString.h"

class CSprite;

class CWizard : public TSingleton<CWizard> {
 public:
  typedef gm::TStringBase<char> String;

  static constexpr int kKeyCount = 256;
  static constexpr int kNoKey = -1;
  // The save slot that holds the rollback copy.
  static constexpr int kRollBackSlot = 2;

  CWizard();
  CWizard(const CWizard&) = delete;
  CWizard& operator=(const CWizard&) = delete;

  // Logs the command, then runs it; unknown verbs do nothing. The pointer is not read.
  void Command(const String& command, void* unused = nullptr);
  // Once per tick: the pressed key is let go.
  void update(float dt);
  void setKeyDown(int key) { m_nKeyDown = key; }
  int getKeyDown() const { return m_nKeyDown; }

  // "spc" is the hero; any other argument the first monster made from the template of that record name.
  void HideSprite(const String& actor);
  void KillSprite(const String& actor);
  int SaveRollBackData();
  int LoadRollBackData();
  void LevelUp(int levels);
  // Adds experience; at most one level per call.
  void GetExp(int exp);

  // The actor an argument names, or null.
  static CSprite* findActor(const String& actor);

  static CWizard* sme;
  static bool keyPreFramePressed[kKeyCount];

 private:
  int m_nKeyDown = kNoKey;
};
