#pragma once
// A thin object over a POSIX thread. Either pass a function and its argument, or derive and
// override Run. Start, Join and destruction belong to the thread that owns the object.

#include <pthread.h>

#include <atomic>

namespace gm {

class Thread {
 public:
  typedef void* (*Function)(void* argument);

  // No function and no argument: Start runs Run on this object.
  Thread();
  // A null function means DefaultThreadFunc, a null argument this object. With autoStart the
  // thread starts at once.
  Thread(Function function, void* argument, bool autoStart);
  // Joins a started thread first. A subclass whose Run reads its own members joins in its own
  // destructor, before those members go.
  virtual ~Thread();

  // False when the platform refuses the thread, or while a thread started here has not ended and
  // been joined. A thread whose Run has returned is joined and started again.
  virtual bool Start();
  // The body; does nothing here.
  virtual void Run() {}

  // Waits for a started thread to end; returns at once when there is none, or when called from
  // the thread itself.
  void Join();

  // Calls Run on the thread object and marks it finished.
  static void* DefaultThreadFunc(void* argument);

 private:
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Every thread enters here, so that it knows its own object.
  static void* Entry(void* self);

  pthread_t m_handle;
  pthread_t m_handleCopy;
  bool m_bStarted;
  // True while there is no started thread to join.
  bool m_bNotJoinable;
  Function m_pFunction;
  void* m_pArgument;
  bool m_bRunning;
  std::atomic<bool> m_bFinished;
};

// Ends the calling thread with value.
void ThreadExit(void* value);
// Sleeps that many milliseconds.
void ThreadSleep(unsigned int milliseconds);

}  // namespace gm
