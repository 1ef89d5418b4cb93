#pragma once
// A two-word callback: the receiver and a stub that calls one of its member functions.

namespace gm {

template <typename Arg>
class TDelegate {
 public:
  typedef void (*StubType)(void* object, Arg arg);

  TDelegate() : m_pObject(nullptr), m_pStub(nullptr) {}
  TDelegate(void* object, StubType stub) : m_pObject(object), m_pStub(stub) {}

  // The stub for C::Method; the member may return anything, the result is dropped.
  template <class C, auto Method>
  static void MethodStub(void* object, Arg arg) {
    (static_cast<C*>(object)->*Method)(static_cast<Arg>(arg));
  }
  // Binds object to C::Method, e.g. TDelegate<int>::FromMethod<Foo, &Foo::OnTick>(foo).
  template <class C, auto Method>
  static TDelegate FromMethod(C* object) {
    return TDelegate(static_cast<void*>(object), &MethodStub<C, Method>);
  }

  void operator()(Arg arg) const {
    if (m_pStub) m_pStub(m_pObject, static_cast<Arg>(arg));
  }
  // A delegate without a stub is skipped by its callers.
  bool hasStub() const { return m_pStub != nullptr; }
  explicit operator bool() const { return m_pStub != nullptr; }
  void* object() const { return m_pObject; }
  StubType stub() const { return m_pStub; }

  bool operator==(const TDelegate& other) const {
    return m_pObject == other.m_pObject && m_pStub == other.m_pStub;
  }
  bool operator!=(const TDelegate& other) const { return !(*this == other); }

 private:
  void* m_pObject;
  StubType m_pStub;
};

}  // namespace gm
