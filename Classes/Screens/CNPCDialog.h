#pragma once
// The story-dialog engine: loads a dialog of the current map or the common file, scrolls the view to
// it and plays it. Until the dialog player exists a dialog never loads, so the game never enters the
// dialog mode.

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"

class CNPCDialog {
 public:
  // Which dialog file a dialog comes from.
  enum EMContextType {
    CONTEXT_MAP = 0,     // "pack0/dialog/" + the map name + ".xml"
    CONTEXT_COMMON = 1,  // "pack0/dialog/0.xml"
  };

  CNPCDialog() = default;
  CNPCDialog(const CNPCDialog&) = delete;
  CNPCDialog& operator=(const CNPCDialog&) = delete;

  // The one dialog engine, set when the dialog manager is built.
  static CNPCDialog* sme;

  void init() {}
  // One dialog frame.
  void update() {}
  // Drops the dialog lines (game end).
  void destroy();
  // Forgets the current dialog (map clearing).
  void clear();
  // Starts a loaded dialog.
  void on_scroolscreen() {}
  // Scroll mode (1: scroll from the hero to the target first) and target for the next dialog.
  void setScroolData(int mode, vq::Vector3 target);
  // Forgets the current dialog and loads row id of the source's file; false (one log line) while
  // dialogs cannot be played yet.
  bool LoadDialog(int id, EMContextType source);
  void SkipDialog() {}
  void FinishDialog() {}

  int m_nDialogId = 0;
  EMContextType m_emSource = CONTEXT_MAP;
  int m_nScrollMode = 0;
  vq::Vector3 m_vScrollTarget;
};

// Holds the one dialog engine.
class CDialogManager : public TSingleton<CDialogManager> {
 public:
  CDialogManager() { CNPCDialog::sme = &m_dialog; }
  ~CDialogManager() { CNPCDialog::sme = nullptr; }
  CDialogManager(const CDialogManager&) = delete;
  CDialogManager& operator=(const CDialogManager&) = delete;

  CNPCDialog* getDialog() { return &m_dialog; }

 private:
  CNPCDialog m_dialog;
};
