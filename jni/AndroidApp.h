#pragma once
// The application object on the Java side's platform: it owns the game world, knows the screen
// size, the unpacking progress of the two asset packs and the exit flag.

#include <atomic>

#include "core/gmApplication.h"
#include "core/gmGameWorld.h"

class AndroidApp : public gm::Application {
 public:
  static const int kPackCount = 2;

  AndroidApp();
  ~AndroidApp() override;

  // The one instance, made at library load.
  static AndroidApp& Get();

  // Installs the crash handler, then initialises the world (a plain one when none is given); in
  // repair mode with the arguments "repair" and "-1".
  bool Initialize(int argc, char** argv, gm::GameWorld* world, int width, int height) override;
  void Run() override {}
  // Tears the world down and deletes it. Frame thread only.
  void Destory() override;
  // Asks the Java side for the exit dialog, once.
  void Exit() override;
  bool IsExiting() override { return m_bExiting.load(); }
  void SetExiting() { m_bExiting.store(true); }
  void OpenURL(const gm::TStringBase<char>& url) override;
  int Width() override { return m_iWidth; }
  int Height() override { return m_iHeight; }
  // Packs 0 and 1: the reported percent as a fraction; other packs are done.
  float GetUnzipPackProgress(int pack) override;
  void StartUnzipPack(int pack) override;
  bool IsWifiConnect() override;
  bool Is3GConnect() override;
  bool Is2GConnect() override;

  // Clamped to 0..100; other packs are ignored. Safe from any thread.
  void SetUnzipPackProgress(int pack, float percent);
  // Packs 0 and 1: their file count; others 3000.
  int GetPackFileAmount(int pack);

  gm::GameWorld* GetWorld() const { return m_pWorld; }

  static std::atomic<bool> ms_bRepairMode;

 private:
  gm::GameWorld* m_pWorld = nullptr;
  int m_iWidth = 480;
  int m_iHeight = 800;
  std::atomic<bool> m_bExiting{false};
  // Written by the Java side's unpacking threads, read by the frames.
  std::atomic<float> m_fUnzipProgress[kPackCount];
  int m_iFileAmount[kPackCount] = {1000, 2500};
};
