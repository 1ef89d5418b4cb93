#pragma once
// A settable clock for the timer service, so timing tests are exact.

#include <cstdint>

#include "core/gmTimer.h"

class TestClock {
 public:
  explicit TestClock(int64_t startMs = 1000) : m_ns(startMs * 1000000) {
    gm::Timer::SetTimeSource([this] { return m_ns; });
  }
  ~TestClock() { gm::Timer::SetTimeSource(nullptr); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void AdvanceMs(int64_t ms) { m_ns += ms * 1000000; }
  void SetNs(int64_t ns) { m_ns = ns; }

 private:
  int64_t m_ns;
};
