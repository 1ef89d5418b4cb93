#pragma once
// The growable array of the core library. Elements are stored by value, contiguous, in insertion
// order. The three trailing template arguments are carried by every declaration in the game and
// have no effect on behaviour.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace gm {

template <typename T, bool kOwn = true, bool kPod = true, int kAlign = 8>
class TArray {
 public:
  typedef T value_type;
  typedef T* iterator;
  typedef const T* const_iterator;

  TArray() : m_count(0), m_capacity(0), m_pData(nullptr) {}
  TArray(const TArray& other) : TArray() {
    reserve(other.m_count);
    for (int i = 0; i < other.m_count; ++i) new (m_pData + i) T(other.m_pData[i]);
    m_count = other.m_count;
  }
  TArray(TArray&& other) noexcept : TArray() { swap(other); }
  ~TArray() { clear(); }
  TArray& operator=(const TArray& other) {
    if (this != &other) {
      TArray copy(other);
      swap(copy);
    }
    return *this;
  }
  TArray& operator=(TArray&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(TArray& other) noexcept {
    std::swap(m_count, other.m_count);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_pData, other.m_pData);
  }

  int count() const { return m_count; }
  int size() const { return m_count; }
  int capacity() const { return m_capacity; }
  bool empty() const { return m_count == 0; }
  // No bound check: callers stay below count().
  T& operator[](int index) { return m_pData[index]; }
  const T& operator[](int index) const { return m_pData[index]; }
  T* data() { return m_pData; }
  const T* data() const { return m_pData; }
  T& front() { return m_pData[0]; }
  const T& front() const { return m_pData[0]; }
  T& back() { return m_pData[m_count - 1]; }
  const T& back() const { return m_pData[m_count - 1]; }
  iterator begin() { return m_pData; }
  iterator end() { return m_pData + m_count; }
  const_iterator begin() const { return m_pData; }
  const_iterator end() const { return m_pData + m_count; }

  // Appends a copy; value may be an element of this array, also while it grows.
  void push_back(const T& value) {
    if (m_count == m_capacity) {
      grow(NextCapacity(m_capacity), &value);
    } else {
      new (m_pData + m_count) T(value);
    }
    ++m_count;
  }
  void pop_back() {
    if (m_count > 0) m_pData[--m_count].~T();
  }
  // Inserts before index (0..count).
  void insert(int index, const T& value) {
    if (index < 0 || index > m_count) return;
    T copy(value);
    push_back(copy);
    for (int i = m_count - 1; i > index; --i) m_pData[i] = std::move(m_pData[i - 1]);
    m_pData[index] = std::move(copy);
  }
  // Index of the first element equal to value, or -1.
  int indexOf(const T& value) const {
    for (int i = 0; i < m_count; ++i) {
      if (m_pData[i] == value) return i;
    }
    return -1;
  }
  bool contains(const T& value) const { return indexOf(value) >= 0; }
  // Removes the first element equal to value; nothing happens when it is absent.
  bool erase(const T& value) {
    int index = indexOf(value);
    if (index < 0) return false;
    eraseAt(index);
    return true;
  }
  void eraseAt(int index) {
    if (index < 0 || index >= m_count) return;
    for (int i = index; i + 1 < m_count; ++i) m_pData[i] = std::move(m_pData[i + 1]);
    pop_back();
  }
  // Makes room for at least n elements without changing the contents.
  void reserve(int n) {
    // n > 0 spelled out: the compiler cannot tell that the capacity is never negative.
    if (n > 0 && n > m_capacity) grow(n, nullptr);
  }
  // Grows with default values or drops elements from the end.
  void resize(int n) {
    if (n < 0) n = 0;
    while (m_count > n) pop_back();
    reserve(n);
    for (; m_count < n; ++m_count) new (m_pData + m_count) T();
  }
  // Releases every element and the block; the array can be used again.
  void clear() {
    for (int i = 0; i < m_count; ++i) m_pData[i].~T();
    ::operator delete(m_pData);
    m_pData = nullptr;
    m_count = 0;
    m_capacity = 0;
  }

  // 0, 32, 108, 288, 716, ...
  static int NextCapacity(int capacity) {
    long long next = 2LL * capacity + (3LL * capacity) / 8 + 32;
    return next > 0x7fffffff ? 0x7fffffff : static_cast<int>(next);
  }

 private:
  // Moves into a block of the new capacity. When extra is given it is copied to index count
  // before the old block goes, since it may live in it.
  void grow(int capacity, const T* extra) {
    T* block = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(capacity)));
    if (extra) new (block + m_count) T(*extra);
    for (int i = 0; i < m_count; ++i) {
      new (block + i) T(std::move(m_pData[i]));
      m_pData[i].~T();
    }
    ::operator delete(m_pData);
    m_pData = block;
    m_capacity = capacity;
  }

  int m_count;
  int m_capacity;
  T* m_pData;
};

}  // namespace gm
