#pragma once
// The small base types of the model and skill library, also used throughout the game: objects with a
// process-unique id, shown objects with their current action, positions, named lists, rectangles and
// the frame countdown.

#include <cstddef>  // gmArray.h uses size_t

#include "core/gmArray.h"
#include "core/gmString.h"
#include "core/gmVector3.h"

namespace gm {
class FileReader;
}

namespace vq {

typedef gm::TStringBase<char> String;

// Every object takes the next value of one global counter; ids are never reused.
class Object {
 public:
  Object() : m_llId(++__s_obj_id__) {}
  // A copy is a new object with an id of its own.
  Object(const Object&) : m_llId(++__s_obj_id__) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() {}
  // Releases owned parts; the owner calls it right before deleting the object.
  virtual void destroy() {}

  long long getId() const { return m_llId; }

  // Full path of a packaged resource, empty when the engine knows none.
  static String GetFullPath(String name);
  // The packaged file at its full path, opened with the core reader; null when it cannot be read.
  static gm::FileReader* OpenFullPath(const String& name);

  static long long __s_obj_id__;

 private:
  long long m_llId;
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

class Vector3 : public gm::TVector3<float> {
 public:
  Vector3() {}
  Vector3(float ax, float ay, float az) : gm::TVector3<float>(ax, ay, az) {}
  virtual ~Vector3() {}
};

class Pos : public Vector3 {
 public:
  using Vector3::Vector3;
  Pos() {}
};

typedef int OBJ_PICK_FLAG;

// The action a shown object is playing; the model's playback fills and reads it.
class Obj2dAction : public Object {
 public:
  Obj2dAction() { reset(); }
  // Back to the values of construction.
  void reset() {
    m_name.clear();
    m_fParameter = 0.0f;
    m_pFirst = nullptr;
    m_pSecond = nullptr;
    m_iLoopType = 1;
    m_bFlag = true;
    m_iPlaying = 0;
    m_fLength = 0.0f;
    m_fElapsed = 0.0f;
    m_iLoops = 0;
  }

  String m_name;
  float m_fParameter;
  Object* m_pFirst;
  Object* m_pSecond;
  int m_iLoopType;  // 1: report every loop end; 0: only the first
  bool m_bFlag;
  int m_iPlaying;
  float m_fLength;   // ms of one loop
  float m_fElapsed;  // ms into the current loop
  int m_iLoops;
};

// Root of everything that is shown: models, model nodes, skills and skill nodes.
class Object2d : public Object {
 public:
  static const int kFrontLayer = 10;

  Object2d() { _init(); }
  ~Object2d() override {}
  // Called at the end of _init(), for subclasses.
  virtual void init() {}

  void _init();
  void set_layer(int layer) { m_iLayer = layer < kFrontLayer ? layer : kFrontLayer; }
  void bring_to_back() { m_iLayer = 0; }
  void bring_to_front() { m_iLayer = kFrontLayer; }
  void set_pick(OBJ_PICK_FLAG flag) { m_pick = flag; }
  void unset_pick() { m_pick = 0; }
  void setScale(float x, float y) {
    m_scale.x = x;
    m_scale.y = y;
  }
  void flush() {}

  String m_name;
  Obj2dAction m_action;
  Pos m_pos;
  int m_iRot = 0;
  gm::TVector3<float> m_scale{1.0f, 1.0f, 1.0f};
  Color m_color;
  int m_iLayer = 0;
  bool m_bHidden = false;
  bool m_bVisible = true;
  int m_iLoopAmountLimit = 0;  // below 1: no limit
  int m_iLoopAmount = 0;
  OBJ_PICK_FLAG m_pick = 0;
};

// The name and element pointers shared by the two named lists below.
class ObjectList : public Object {
 public:
  ObjectList() {}
  explicit ObjectList(const String& name) : m_name(name) {}
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  virtual Object* addElement(Object* object) {
    m_elements.push_back(object);
    return object;
  }
  Object* getElement(int index) const {
    return index >= 0 && index < m_elements.count() ? m_elements[index] : nullptr;
  }
  int getCount() const { return m_elements.count(); }

  String m_name;
  gm::TArray<Object*, true, true, 8> m_elements;
};

// A named list that owns its elements.
class NameBuffer : public ObjectList {
 public:
  using ObjectList::ObjectList;
  ~NameBuffer() override { NameBuffer::destroy(); }
  // Destroys and deletes every element; the block stays for reuse.
  void destroy() override;
};

// The same list without ownership.
class NameBufferRefer : public ObjectList {
 public:
  using ObjectList::ObjectList;
  ~NameBufferRefer() override { NameBufferRefer::destroy(); }
  void destroy() override { m_elements.resize(0); }
};

struct Rectangle {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// A frame countdown; owners start it, tick it once per logic frame and test it.
class DFrame {
 public:
  virtual ~DFrame() {}

  void start() { m_iRemaining = m_iPeriod; }
  void stop() { m_iRemaining = 0; }
  void tick() {
    if (m_iRemaining > 0) --m_iRemaining;
  }
  bool running() const { return m_iRemaining > 0; }
  bool finished() const { return m_iRemaining <= 0; }
  // Needs a period above 0.
  float fraction() const { return static_cast<float>(m_iRemaining) / static_cast<float>(m_iPeriod); }

  int m_iPeriod = 0;
  int m_iRemaining = 0;
  int m_iSpareCount = 0;
  int m_iSpare = 0;
};

}  // namespace vq
