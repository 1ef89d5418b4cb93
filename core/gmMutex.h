#pragma once
// An error-checking lock: locking it again on the owning thread, or unlocking it from a thread
// that does not hold it, answers an error code instead of hanging or breaking it. Not recursive.

namespace gm {

struct MutexPrivateData;

class Mutex {
 public:
  Mutex();
  ~Mutex();

  // The platform's result codes: 0 on success.
  int Lock();
  int UnLock();
  int TryLock();

  // Holds the lock for a scope. When the lock could not be taken it is not released either.
  class scoped_lock {
   public:
    explicit scoped_lock(Mutex& mutex);
    ~scoped_lock();

   private:
    scoped_lock(const scoped_lock&) = delete;
    scoped_lock& operator=(const scoped_lock&) = delete;

    Mutex& m_mutex;
    bool m_bLocked;
  };

 private:
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  MutexPrivateData* m_pData;
};

}  // namespace gm
