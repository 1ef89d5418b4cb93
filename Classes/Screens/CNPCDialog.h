#pragma once
// The story-dialog engine: loads one dialog row of the current map or the common file, waits out an
// optional scroll phase, fades the dialog screen in, shows the row's lines one by one on taps or
// countdowns, runs their commands, fades out and hands the game back to normal play. It counts
// frames, not time.

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

// One dialog row of a dialog file; its elements are the row's lines, owned.
class CDialogLine : public vq::NameBuffer {
 public:
  typedef gm::TStringBase<char> String;

  enum emDialogLineType { LINE_DIALOG = 0, LINE_WHISPER = 1, LINE_DRAMA = 2 };
  enum emDialogSpeaker { SPEAKER_NONE = 0, SPEAKER_NPC = 1, SPEAKER_SPC = 2 };

  // One line of the script: command, speaker name and text.
  class ContextNode : public vq::Object {
   public:
    String m_strCommand;
    String m_strName;
    String m_strText;
  };

  // Maps type and speaker and cuts value into its lines.
  CDialogLine(int id, int referId, String name, String type, String speaker, String value, int skipAble,
              int time);

  ContextNode* getNode(int index) const { return static_cast<ContextNode*>(getElement(index)); }

  int m_nID = 0;
  int m_nReferID = 0;
  String m_strName;
  int m_nType = LINE_DIALOG;
  int m_nSpeaker = SPEAKER_NONE;
  String m_strValue;
  int m_nSkipAble = 0;
  int m_nTime = 0;
};

// Its elements are every row it has loaded, owned, one per load.
class CNPCDialog : public vq::NameBuffer {
 public:
  typedef gm::TStringBase<char> String;

  // Which dialog file a dialog comes from.
  enum EMContextType {
    CONTEXT_MAP = 0,     // "pack0/dialog/" + the map name + ".xml"
    CONTEXT_COMMON = 1,  // "pack0/dialog/0.xml"
  };

  // Longest wait an "addchild" line may ask for: a minute of frames.
  static constexpr int kMaxDramaFlipFrames = 1800;

  CNPCDialog();
  ~CNPCDialog() override;
  CNPCDialog(const CNPCDialog&) = delete;
  CNPCDialog& operator=(const CNPCDialog&) = delete;

  // The one dialog engine, set when the dialog manager is built.
  static CNPCDialog* sme;

  // The countdown periods.
  void _java_init();
  void init() {}
  // One dialog frame; dt goes to an empty hook only.
  void update(float dt = 33.0f);
  // Forgets the current row and destroys every loaded one.
  void destroy() override;
  // Forgets the current dialog (map clearing, loading, the end of a dialog) and any question it was
  // waiting on.
  void clear();
  // Starts a loaded dialog.
  void on_scroolscreen();
  // Scroll mode (1: a scroll phase first) and target for the next start.
  void setScroolData(int mode, vq::Vector3 target);
  // Forgets the current dialog and loads row id of the source's file; false when the file cannot be
  // read or has no such row.
  bool LoadDialog(int id, EMContextType source);
  // Fades out when the row may be skipped.
  void SkipDialog();
  // Records the dialog in the hero's progress (once) and fades out.
  void FinishDialog();
  // A tap on the dialog screen.
  void OnTouchDialogPanel();
  // An answer: tag 0 is Yes, 1 is No.
  void OnSelectButtonClick(int tag);

  // Reads the current id's row from the current source's file: 1 when the file has the root,
  // 0 when it cannot be read, parsed, or has no root.
  int parasXML();
  // The dialog file of a source.
  static String DialogFilePath(EMContextType source);

  void on_dialog_touch();
  void on_dialog_fadein();
  void on_dialog_fadeout();
  void on_dialog_end();
  void on_scroolscreen_end();
  void on_dialog_dramaflip_end() { on_dialog_touch(); }
  void on_dialog_dramaflip() {}
  void on_dialog() { OnTouchDialogPanel(); }
  void on_dialog_logic(float) {}
  void on_dialog_touch_logic() {}
  void on_dialog_touch_end() {}
  void on_dialog_dramaflip_logic() {}
  void ModeToFirstContextNode() { m_nContextIndex = -1; }
  void updateSPCDialogData(String name, String text);
  void updateNPCDialogData(String name, String text);
  void updateOGREDialogData(String name, String text);
  bool IsLastContxtNode() const;
  CDialogLine::ContextNode* GetLineContextNode() const;
  void MoveToNextContextNode() { ++m_nContextIndex; }

  int m_nFrameCount = 0;
  bool m_bWaitSelect = false;
  char m_cSelectAnswer = ' ';
  CDialogLine* m_pCurLine = nullptr;
  int m_nDialogID = 0;
  int m_nContextIndex = 0;
  int m_nScrollMode = 0;
  vq::Vector3 m_vScrollTarget;
  vq::DFrame m_frameScroll;
  vq::DFrame m_frameTouch;
  vq::DFrame m_frameFadeIn;
  vq::DFrame m_frameFadeOut;
  vq::DFrame m_frameDramaFlip;
  EMContextType m_nContextType = CONTEXT_MAP;
  int m_bLogicEnabled = 1;

 private:
  void _runScriptCommands(const String& text);
  // The "addchild" sub-commands in order; true when the last one is "runnextline", which the
  // caller then carries out itself.
  bool _runModelCommands(const String& text);
  // Shows Yes and No and waits for one.
  void _ask();
};

// Holds the one dialog engine.
class CDialogManager : public TSingleton<CDialogManager> {
 public:
  CDialogManager() {
    m_dialog._java_init();
    CNPCDialog::sme = &m_dialog;
  }
  ~CDialogManager() {
    m_dialog.destroy();
    CNPCDialog::sme = nullptr;
  }
  CDialogManager(const CDialogManager&) = delete;
  CDialogManager& operator=(const CDialogManager&) = delete;

  CNPCDialog* getDialog() { return &m_dialog; }

 private:
  CNPCDialog m_dialog;
};
