#pragma once
// TSingleton<T>::Instance(): the one T, built on the first call and destroyed at exit in the
// reverse order of construction. Classes derive from it or are simply used through it.

template <class T>
class TSingleton {
 public:
  static T* Instance() {
    static T s_instance;
    return &s_instance;
  }

 protected:
  TSingleton() = default;
  ~TSingleton() = default;
};
