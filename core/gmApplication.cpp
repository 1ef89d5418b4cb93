/*
 * Holds the current application instance, the design size and the list of registered screen sizes,
 * and computes where the design area sits on the screen and at what scale. _SetupResolution does
 * the arithmetic when a size is registered, or when an unregistered one is selected, and the
 * result in use is copied into m_CurrentResolution. Layouts are stored and not recomputed, so the
 * design size and the real screen size must be in place before sizes are registered or selected.
 */
#include "core/gmApplication.h"

namespace gm {

Application* Application::ms_pInstance = nullptr;

Application::Application() {
  ms_pInstance = this;
  // Width() and Height() are pure virtual and cannot be called from here, so the first layout uses
  // the design size alone.
  m_CurrentResolution.width = m_iDesignWidth;
  m_CurrentResolution.height = m_iDesignHeight;
  // Until a resolution is set the view is the design size itself, one pixel per unit.
  m_CurrentResolution.viewWidth = m_iDesignWidth;
  m_CurrentResolution.viewHeight = m_iDesignHeight;
}

Application::~Application() {
  // A newer instance may have taken the pointer over, and that one must stay reachable.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void Application::SetDesignResolution(int width, int height) {
  m_iDesignWidth = width;
  m_iDesignHeight = height;
}

void Application::GetDesignResolution(int& width, int& height) const {
  width = m_iDesignWidth;
  height = m_iDesignHeight;
}

int Application::_FindResolution(int width, int height) const {
  for (int i = 0; i < m_vecResolutions.count(); ++i) {
    if (m_vecResolutions[i].width == width && m_vecResolutions[i].height == height) return i;
  }
  return -1;
}

void Application::RegisterResolution(int width, int height, int policy, const TStringBase<char>& name) {
  if (_FindResolution(width, height) >= 0) return;
  sResolutionDefine define;
  define.width = width;
  define.height = height;
  define.policy = policy;
  define.name = name;
  // The layout comes from Width() and Height() at this moment; the registered size is the lookup
  // key, not an input to it.
  _SetupResolution(define);
  m_vecResolutions.push_back(define);
}

void Application::UnregisterResoution(int width, int height) {
  // An unknown size gives index -1, which eraseAt ignores.
  m_vecResolutions.eraseAt(_FindResolution(width, height));
}

bool Application::FindResolutionDefine(int width, int height, sResolutionDefine& define) const {
  int index = _FindResolution(width, height);
  if (index < 0) return false;
  define = m_vecResolutions[index];
  return true;
}

void Application::SetCurrentResolution(int width, int height) {
  // On a miss the layout below is built for the real screen, not for the arguments.
  if (FindResolutionDefine(width, height, m_CurrentResolution)) return;
  sResolutionDefine define;
  define.width = Width();
  define.height = Height();
  define.policy = m_eCommonPolicy;
  _SetupResolution(define);
  m_CurrentResolution = define;
}

void Application::_SetupResolution(sResolutionDefine& define) {
  const int screenW = Width();
  const int screenH = Height();
  const int designW = m_iDesignWidth;
  const int designH = m_iDesignHeight;
  int policy = define.policy;
  // A zero size (no surface yet) would divide by zero: lay it out unscaled instead.
  if (screenW <= 0 || screenH <= 0 || designW <= 0 || designH <= 0) policy = eResolutionPolicyCentre;
  switch (policy) {
    case eResolutionPolicyFit:
    case eResolutionPolicyFitToo: {
      bool wider = static_cast<float>(screenW) / screenH > static_cast<float>(designW) / designH;
      // The tighter side sets the scale. An 800x480 design on a 1920x1080 screen: 1.78 > 1.67, so
      // k = 1080 / 480 = 2.25, the view is 1800x1080 and viewX is 60.
      float k = wider ? static_cast<float>(screenH) / designH : static_cast<float>(screenW) / designW;
      define.viewWidth = static_cast<int>(designW * k);
      define.viewHeight = static_cast<int>(designH * k);
      define.viewX = (screenW - define.viewWidth) / 2;
      define.viewY = (screenH - define.viewHeight) / 2;
      define.designPerPixelX = define.designPerPixelY = 1.0f / k;
      define.pixelPerDesignX = define.pixelPerDesignY = k;
      break;
    }
    case eResolutionPolicyStretch:
      define.viewX = 0;
      define.viewY = 0;
      define.viewWidth = screenW;
      define.viewHeight = screenH;
      define.designPerPixelX = static_cast<float>(designW) / screenW;
      define.designPerPixelY = static_cast<float>(designH) / screenH;
      define.pixelPerDesignX = 1.0f / define.designPerPixelX;
      define.pixelPerDesignY = 1.0f / define.designPerPixelY;
      break;
    default:
      // A screen smaller than the design gives negative offsets: 800 units on 640 pixels give
      // viewX = -80.
      define.viewX = (screenW - designW) / 2;
      define.viewY = (screenH - designH) / 2;
      define.viewWidth = designW;
      define.viewHeight = designH;
      define.designPerPixelX = define.designPerPixelY = 1.0f;
      define.pixelPerDesignX = define.pixelPerDesignY = 1.0f;
      break;
  }
}

}  // namespace gm
