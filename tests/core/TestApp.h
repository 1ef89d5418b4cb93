/*
 * Keeps just enough state to answer the size and exit queries: Initialize and the constructor set
 * the size, Exit raises the flag, and the other overrides do nothing.
 */
#pragma once
// A bare application object for tests: a settable screen size and exiting flag.

#include "core/gmApplication.h"

class TestApp : public gm::Application {
 public:
  TestApp(int width = 800, int height = 480) : m_width(width), m_height(height) {}
  bool Initialize(int, char**, gm::GameWorld*, int width, int height) override {
    m_width = width;
    m_height = height;
    return true;
  }
  void Run() override {}
  void Destory() override {}
  void Exit() override { m_exiting = true; }
  bool IsExiting() override { return m_exiting; }
  void OpenURL(const gm::TStringBase<char>&) override {}
  int Width() override { return m_width; }
  int Height() override { return m_height; }

  using gm::Application::_SetupResolution;
  // Exit can only raise the flag; this can also lower it again.
  void SetExiting(bool exiting) { m_exiting = exiting; }

 private:
  int m_width;
  int m_height;
  bool m_exiting = false;
};
