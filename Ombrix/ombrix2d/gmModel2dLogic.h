#pragma once
// One animated model: its shared template, its own link states and track instances, the action it
// plays and its looks. The model node advances it by 33 ms per drawn frame and draws its link states.

#include <map>

#include "Ombrix/ombrix2d/gmLinkActiveBuffer.h"

namespace vq {

// Hooks at a model's loop ends; nothing in the game sets one.
class Model2dListener {
 public:
  virtual ~Model2dListener() {}
};

// The instance buffers of one model.
class Model2dBuffer : public Object {
 public:
  explicit Model2dBuffer(CModel2dTpl* tpl);
  Model2dBuffer(const Model2dBuffer&) = delete;
  Model2dBuffer& operator=(const Model2dBuffer&) = delete;
  // The tracks and link states go with destroy(), which the model calls first.
  ~Model2dBuffer() override;
  void destroy() override;

  // Builds the track instances and the tree of link states of the root link.
  void init();
  LinkActiveBuffer* addLinkBuffer(LinkBuffer* link, LinkActiveBuffer* parent);
  // A new state stored under the link's name, or null when the name already has one.
  LinkActiveBuffer* _addLinkBuffer(LinkBuffer* link);

  // Plain finds; unknown names give null and add nothing.
  LinkActiveBuffer* findLink(const String& name) const;
  TrackActiveBuffer* findTrack(const String& name) const;

  String m_name;
  CModel2dTpl* m_pTemplate;
  std::map<String, TrackActiveBuffer*> m_tracks;  // owned
  std::map<String, LinkActiveBuffer*> m_links;    // owned through the root
  LinkActiveBuffer* m_pRoot;
};

class CModel2d : public Object2d {
 public:
  CModel2d();
  explicit CModel2d(const String& file);
  CModel2d(const CModel2d&) = delete;
  CModel2d& operator=(const CModel2d&) = delete;
  ~CModel2d() override;
  void destroy() override;
  void init() override;

  // Builds the model from a model file; a file without links gives an inert model (isValid() false).
  void load(const String& file);
  // True when the template has the action.
  bool play_action(const String& name, float parameter, Object* first, Object* second, int loopType,
                   bool flag);
  void change_looks(const String& name);
  // One frame of playback, dt in ms.
  void update(float dt);
  int ClearAllLinkData();
  bool UpdateActionTrack(float dt);
  void UpdateNoneTrackLink(const gm::TArray<String, true, true, 8>& driven);
  void RotateLink(LinkActiveBuffer* state);
  void ScaleLink(LinkActiveBuffer* state);
  void LoopEndCheck(float dt);
  void SetLooksToLinkNode(LinkActiveBuffer* state, bool visible);
  void setLinkBufferStaticFilename(const String& link, const String& file);
  bool isValid() const { return m_pTemplate && m_pBuffers; }
  void draw(float);
  void DrawLinkNode(LinkActiveBuffer* state) {}
  void stop_action() {}
  void change_speed_rate(int) {}
  Model2dListener* getModellistener() const { return m_pListener; }
  void setModellistener(Model2dListener* listener) { m_pListener = listener; }
  void ListenerCreateCall() {}
  void ListenerDisposeCall() {}
  void ListenerFirstLoopEndCall() {}
  void ListenerPerLoopEndCall() {}
  void debug_printdata(const String& what);

  LinkActiveBuffer* getLinkActiveBuffer(const String& link) const {
    return m_pBuffers ? m_pBuffers->findLink(link) : nullptr;
  }
  Model2dBuffer* getBuffers() const { return m_pBuffers; }
  CModel2dTpl* getTemplate() const { return m_pTemplate; }
  const String& getFileName() const { return m_fileName; }

 private:
  String m_fileName;
  CModel2dTpl* m_pTemplate;
  Model2dBuffer* m_pBuffers;
  Model2dListener* m_pListener;
  gm::TArray<String, true, true, 8> m_driven;  // reused by every update
};

}  // namespace vq
