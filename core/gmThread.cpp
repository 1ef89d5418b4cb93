#include "core/gmThread.h"

#include <cerrno>
#include <ctime>

namespace gm {

namespace {

// The object whose thread this is, so that a thread never waits for itself.
thread_local const Thread* t_pCurrent = nullptr;

}  // namespace

Thread::Thread() : Thread(nullptr, nullptr, false) {}

Thread::Thread(Function function, void* argument, bool autoStart)
    : m_handle(),
      m_handleCopy(),
      m_bStarted(false),
      m_bNotJoinable(true),
      m_pFunction(function),
      m_pArgument(argument),
      m_bRunning(false),
      m_bFinished(false) {
  if (autoStart) Start();
}

Thread::~Thread() {
  if (t_pCurrent == this) {
    // Deleted from its own body: nobody is left to join it.
    pthread_detach(pthread_self());
    return;
  }
  Join();
}

bool Thread::Start() {
  if (!m_bNotJoinable) {
    if (!m_bFinished.load()) return false;
    Join();
  }
  if (!m_pFunction) m_pFunction = DefaultThreadFunc;
  if (!m_pArgument) m_pArgument = this;
  m_bFinished.store(false);
  pthread_t handle;
  bool ok = pthread_create(&handle, nullptr, Entry, this) == 0;
  if (ok) {
    m_handle = handle;
    m_handleCopy = handle;
    m_bNotJoinable = false;
  }
  m_bStarted = ok;
  m_bRunning = ok;
  return ok;
}

void Thread::Join() {
  if (t_pCurrent == this || m_bNotJoinable) return;
  pthread_join(m_handle, nullptr);
  m_bNotJoinable = true;
}

void* Thread::Entry(void* self) {
  Thread* thread = static_cast<Thread*>(self);
  t_pCurrent = thread;
  // The function may delete the object: nothing of it is touched afterwards.
  return thread->m_pFunction(thread->m_pArgument);
}

void* Thread::DefaultThreadFunc(void* argument) {
  Thread* thread = static_cast<Thread*>(argument);
  if (thread) {
    thread->Run();
    thread->m_bFinished.store(true);
  }
  return nullptr;
}

void ThreadExit(void* value) {
  pthread_exit(value);
}

void ThreadSleep(unsigned int milliseconds) {
  timespec left;
  left.tv_sec = static_cast<time_t>(milliseconds / 1000);
  left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // A signal cuts a sleep short; sleep on for what is left.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace gm
