#pragma once
// The platform layer: one object that knows the screen, runs and exits the program and answers a
// few platform questions. The Android application object implements it.

#include <cstddef>

#include "core/gmArray.h"
#include "core/gmString.h"

namespace gm {

class GameWorld;

// How the design size is laid into the screen.
enum EResolutionPolicy {
  // 0 and 2 fit the design size uniformly inside the screen (letterbox).
  eResolutionPolicyFit = 0,
  // Stretches the design size over the whole screen.
  eResolutionPolicyStretch = 1,
  eResolutionPolicyFitToo = 2,
  // Any other value places the design size unscaled in the middle.
  eResolutionPolicyCentre = 3,
};

// A screen size with its policy and the layout computed for it.
struct sResolutionDefine {
  int width = 0;
  int height = 0;
  int policy = eResolutionPolicyFit;
  TStringBase<char> name;
  int viewX = 0;
  int viewY = 0;
  int viewWidth = 0;
  int viewHeight = 0;
  // Design units per screen pixel.
  float designPerPixelX = 1.0f;
  float designPerPixelY = 1.0f;
  // Screen pixels per design unit.
  float pixelPerDesignX = 1.0f;
  float pixelPerDesignY = 1.0f;
};

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance() { return ms_pInstance; }
  static bool HasInstance() { return ms_pInstance != nullptr; }
  // The device language of the base: 0 (English).
  static int getCurrentLanguage() { return 0; }

  virtual bool Initialize(int argc, char** argv, GameWorld* world, int width, int height) = 0;
  virtual void Run() = 0;
  virtual void Destory() = 0;
  virtual void Exit() = 0;
  // The state machine lets a switch replace a pending one while this is true.
  virtual bool IsExiting() = 0;
  virtual void OpenURL(const TStringBase<char>& url) = 0;
  // Screen size in pixels.
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual float GetUnzipPackProgress(int pack) { return 1.0f; }
  virtual void StartUnzipPack(int pack) {}
  virtual bool IsWifiConnect() { return false; }
  virtual bool Is3GConnect() { return false; }
  virtual bool Is2GConnect() { return false; }
  virtual void SetRunOffErrno(int code, TStringBase<char> text) {}
  virtual TStringBase<char> GetMacAddr() { return TStringBase<char>(); }

  void SetDesignResolution(int width, int height);
  void GetDesignResolution(int& width, int& height) const;
  int GetDesignWidth() const { return m_iDesignWidth; }
  int GetDesignHeight() const { return m_iDesignHeight; }
  void SetCommonResolutionPolicy(int policy) { m_eCommonPolicy = policy; }
  int GetCommonResolutionPolicy() const { return m_eCommonPolicy; }

  // Registers a screen size once; a size already registered is left as it is.
  void RegisterResolution(int width, int height, int policy, const TStringBase<char>& name);
  // Removes the first define of that size.
  void UnregisterResoution(int width, int height);
  // Copies the first define of that size; false when none is registered.
  bool FindResolutionDefine(int width, int height, sResolutionDefine& define) const;
  // Makes the registered define of that size current, else lays out the screen with the common policy.
  void SetCurrentResolution(int width, int height);
  sResolutionDefine GetCurrentResolution() const { return m_CurrentResolution; }

 protected:
  // Computes the view and the scales of define for the current screen and design sizes.
  void _SetupResolution(sResolutionDefine& define);

 private:
  int _FindResolution(int width, int height) const;

  static Application* ms_pInstance;

  TArray<sResolutionDefine, true, true, 8> m_vecResolutions;
  sResolutionDefine m_CurrentResolution;
  int m_eCommonPolicy = eResolutionPolicyFit;
  int m_iDesignWidth = 800;
  int m_iDesignHeight = 480;
};

}  // namespace gm
