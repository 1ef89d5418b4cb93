#pragma once
// The message box, one for the whole game; the main and battle scenes move it in when they build
// (z 50, tag 2, hidden). A box shows a title, a message, a confirm button, optionally a cancel button
// and a check box, from one of two layouts. Showing a box pauses the game. Confirm and cancel only
// close it: the opener's handler resumes the game when it wants to (or the opener uses HideUI()).

#include "Classes/Screens/GLayer.h"
#include "Ombrix/ombrix2d/gmObject.h"

class MessageBoxLayer : public GLayer {
 public:
  typedef engine::ui::Widget Widget;
  typedef engine::ui::TouchEventType TouchEventType;
  typedef void (engine::Ref::*Callback)(engine::Ref* sender, TouchEventType type);

  // What the box calls back: a target and its member, called with the box as the sender and ENDED.
  // A handler without a target is not set.
  struct Handler {
    engine::Ref* m_pTarget = nullptr;
    Callback m_pCallback = nullptr;

    template <class T>
    void Set(T* target, void (T::*callback)(engine::Ref*, TouchEventType)) {
      m_pTarget = target;
      m_pCallback = static_cast<Callback>(callback);
    }
    void Clear() { *this = Handler(); }
    bool IsSet() const { return m_pTarget && m_pCallback; }
    void Call(engine::Ref* sender) const {
      if (IsSet()) (m_pTarget->*m_pCallback)(sender, TouchEventType::kEnded);
    }
  };

  // The live message box, or null.
  static MessageBoxLayer* sme;

  static const char* const kOkCancelLayout;
  static const char* const kOkLayout;
  static const char* const kPressSound;
  // Frames a box of ShowMessageBoxOk would stay, were the per-frame hook scheduled.
  static constexpr int kAutoHideFrames = 60;

  // Becomes sme; no game event.
  MessageBoxLayer();
  // Clears sme when it is this.
  ~MessageBoxLayer() override;

  // The GLayer creation hook (both layouts), then the log line.
  bool init() override;
  // Loads both layouts and hides the box.
  bool loadUIConf() override;
  // Counts the auto-hide down while shown and hides the box when it runs out. Nothing schedules it.
  void update(float dt) override;

  // A box with confirm and cancel buttons; an empty check text hides the check box. The time is not
  // used. A box already shown is closed first; the game is paused.
  void ShowMessageBoxOkCancel(float time, const String& message, const String& title,
                              const String& confirmText, const String& cancelText, const String& checkText);
  // A box with a confirm button, its cancel label the string table's "Cancel".
  void ShowMessageBoxOk(float time, const String& message, const String& title, const String& confirmText,
                        const String& checkText);
  // hide(), then the game resumes.
  void HideUI();
  // Hides both boxes and their touches, then the layer. The game stays paused.
  void hide() override;
  // Empties the three handlers.
  void releaseResoures();
  // Asks the player once to rate the game: a confirm-and-cancel box whose confirm opens the store's
  // rating page. Nothing once "GoPingFenDone" is stored.
  void showIOSPingFenMessage();

  // Press sound on BEGAN; on ENDED hides the box, then the confirm (or cancel) handler.
  void menuOkCallback(Widget* sender, TouchEventType type);
  void menuCancelCallback(Widget* sender, TouchEventType type);
  // The close button: the cancel button's ENDED, without the sound, as soon as a touch begins on it.
  // The rest of that touch does nothing, so the cancel handler runs once per touch.
  void menuBackCallback(Widget* sender, TouchEventType type);
  // Press sound on BEGAN; on ENDED the check handler; the box stays open.
  void menuCheckBoxCallback(Widget* sender, TouchEventType type);
  // Takes the taps on the box's background so that they reach nothing below.
  void menuBlankBackCallback(Widget* sender, TouchEventType type) {}
  // The rating prompt's confirm: the store's rating page, "GoPingFenDone" stored and saved, resume.
  void menuMessageBoxIOSPingFenOkCallback(engine::Ref* sender, TouchEventType type);
  // Only resumes the game; the prompt does not install it.
  void menuMessageBoxIOSPingFenCancelCallback(engine::Ref* sender);

  void UpdateUI() {}
  void ProcessEvent(gm::GameEvent&) override {}

  engine::Size m_VisibleSize;
  engine::Vec2 m_VisibleOrigin;
  engine::ui::LayoutGroup* m_pOkCancelGroup = nullptr;
  engine::ui::LayoutGroup* m_pOkGroup = nullptr;
  engine::ui::Container* m_pPanel = nullptr;  // the "Panel" of the layout loaded last
  Handler m_OkHandler;
  Handler m_CancelHandler;
  Handler m_CheckHandler;
  vq::DFrame m_AutoHide;

 private:
  // One box layout in its own group, its panel placed and its buttons listened to.
  engine::ui::LayoutGroup* _LoadBox(const char* path);
  // Makes group the shown box with the texts; the cancel text is left alone when null.
  void _ShowBox(engine::ui::LayoutGroup* group, const char* path, const String& message, const String& title,
                const String& confirmText, const String* cancelText, const String& checkText);
};
