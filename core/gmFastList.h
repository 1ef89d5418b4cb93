/*
 * Keeps values in nodes linked in a ring that is closed by one sentinel, so inserting and erasing
 * need no special case for an empty list or either end. Every insertion takes a node from the free
 * list, which gets a new block when it runs dry, and every erase gives the node back. Nodes never
 * move, so iterators and references to other values survive both. Blocks are released only by the
 * destructor.
 */
#pragma once
// A circular doubly linked list whose nodes come from blocks and are recycled last-freed-first,
// so queues that fill and drain every frame stop allocating once warm.

#include <cstring>
#include <new>

#include "core/gmArray.h"

namespace gm {

template <typename T, int kBlockSize = 20>
class TFastList {
  static_assert(kBlockSize > 0, "a block holds at least one node");

 public:
  struct Node {
    alignas(T) unsigned char storage[sizeof(T)];  // the value; constructed only while in the list
    Node* prev;
    Node* next;
    T& value() { return *reinterpret_cast<T*>(storage); }
    const T& value() const { return *reinterpret_cast<const T*>(storage); }
  };

  class iterator {
   public:
    iterator() : m_pNode(nullptr) {}
    explicit iterator(Node* node) : m_pNode(node) {}
    T& operator*() const { return m_pNode->value(); }
    T* operator->() const { return &m_pNode->value(); }
    iterator& operator++() {
      m_pNode = m_pNode->next;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      m_pNode = m_pNode->next;
      return old;
    }
    iterator& operator--() {
      m_pNode = m_pNode->prev;
      return *this;
    }
    bool operator==(const iterator& other) const { return m_pNode == other.m_pNode; }
    bool operator!=(const iterator& other) const { return m_pNode != other.m_pNode; }
    Node* node() const { return m_pNode; }

   private:
    Node* m_pNode;
  };

  TFastList() : m_pSentinel(nullptr), m_count(0) {
    m_freeNodes.reserve(kBlockSize);
    m_blocks.reserve(32);
    addBlock();
    // The first block's last node heads the list.
    m_pSentinel = takeNode();
    // No T is ever constructed in the sentinel, so its storage is only zeroed and its value is
    // never destroyed.
    std::memset(m_pSentinel->storage, 0, sizeof(m_pSentinel->storage));
    m_pSentinel->prev = m_pSentinel;
    m_pSentinel->next = m_pSentinel;
  }
  // The default constructor runs first because push_back needs the sentinel in place.
  TFastList(const TFastList& other) : TFastList() {
    for (const T& v : other) push_back(v);
  }
  TFastList& operator=(const TFastList& other) {
    // Without this test, assigning a list to itself would clear the source before the copy.
    if (this != &other) {
      clear();
      for (const T& v : other) push_back(v);
    }
    return *this;
  }
  ~TFastList() {
    clear();
    // The blocks are raw memory and run no destructors, so clear must have destroyed the values
    // first.
    for (int i = 0; i < m_blocks.count(); ++i) ::operator delete(m_blocks[i].nodes);
  }

  int count() const { return m_count; }
  int size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  iterator begin() const { return iterator(m_pSentinel->next); }
  iterator end() const { return iterator(m_pSentinel); }
  // The list must not be empty: next would then be the sentinel, which holds no T.
  T& front() { return m_pSentinel->next->value(); }
  const T& front() const { return m_pSentinel->next->value(); }
  T& back() { return m_pSentinel->prev->value(); }
  const T& back() const { return m_pSentinel->prev->value(); }

  // Links a new node holding value before position and returns it.
  iterator insert(iterator position, const T& value) {
    Node* node = takeNode();
    new (node->storage) T(value);
    Node* at = position.node();
    node->next = at;
    node->prev = at->prev;
    // The old neighbour is reached through at->prev, so this link must be set before at->prev is
    // overwritten. In an empty list both are the sentinel, which ends up pointing at the node in
    // both directions.
    at->prev->next = node;
    at->prev = node;
    ++m_count;
    return iterator(node);
  }
  void push_back(const T& value) { insert(end(), value); }
  void push_front(const T& value) { insert(begin(), value); }
  // Unlinks the node, destroys its value and recycles the node; returns the next position.
  iterator erase(iterator position) {
    Node* node = position.node();
    // Erasing end() or a default-constructed iterator changes nothing.
    if (node == m_pSentinel || !node) return end();
    Node* next = node->next;
    node->prev->next = next;
    next->prev = node->prev;
    node->value().~T();
    // The next insertion reuses this node, so iterators to the erased value must be dropped.
    m_freeNodes.push_back(node);
    --m_count;
    return iterator(next);
  }
  void pop_front() {
    if (m_count > 0) erase(begin());
  }
  void pop_back() {
    if (m_count > 0) erase(iterator(m_pSentinel->prev));
  }
  void clear() {
    while (m_count > 0) erase(begin());
  }

  // Node blocks allocated so far, for diagnostics and tests.
  int blockCount() const { return m_blocks.count(); }

 private:
  struct Block {
    Node* nodes;
    int count;
  };

  void addBlock() {
    Node* nodes = static_cast<Node*>(::operator new(sizeof(Node) * kBlockSize));
    m_blocks.push_back(Block{nodes, kBlockSize});
    // Nodes are taken from the back. With 20 per block the sentinel gets index 19, and the 20th
    // value held at once brings the second block.
    for (int i = 0; i < kBlockSize; ++i) m_freeNodes.push_back(nodes + i);
  }
  Node* takeNode() {
    if (m_freeNodes.empty()) addBlock();
    Node* node = m_freeNodes.back();
    m_freeNodes.pop_back();
    return node;
  }

  Node* m_pSentinel;
  int m_count;
  TArray<Node*, true, true, 8> m_freeNodes;
  TArray<Block, true, true, 8> m_blocks;
};

}  // namespace gm
