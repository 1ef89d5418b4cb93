/*
 * Wraps a heap-held error-checking pthread mutex, so users of the class never include pthread.h,
 * and hands the pthread result codes straight back to the caller.
 */
#include "core/gmMutex.h"

#include <pthread.h>

namespace gm {

struct MutexPrivateData {
  pthread_mutex_t mutex;
};

Mutex::Mutex() : m_pData(new MutexPrivateData) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
  pthread_mutex_init(&m_pData->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() {
  pthread_mutex_destroy(&m_pData->mutex);
  delete m_pData;
}

int Mutex::Lock() {
  return pthread_mutex_lock(&m_pData->mutex);
}

int Mutex::UnLock() {
  return pthread_mutex_unlock(&m_pData->mutex);
}

int Mutex::TryLock() {
  return pthread_mutex_trylock(&m_pData->mutex);
}

// A nested guard on the owning thread gets an error from Lock and keeps m_bLocked false, leaving
// the unlock to the outer guard.
Mutex::scoped_lock::scoped_lock(Mutex& mutex) : m_mutex(mutex), m_bLocked(mutex.Lock() == 0) {}

Mutex::scoped_lock::~scoped_lock() {
  if (m_bLocked) m_mutex.UnLock();
}

}  // namespace gm
