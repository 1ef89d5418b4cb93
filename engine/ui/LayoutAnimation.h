#pragma once
// Named animations of a layout file ("Animation0"): key frames of widget properties over time,
// played on the widgets of the tree that was loaded last from that file. They are found by the
// file's name without its folder, such as "MainLayer.json".

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace ui {

class Widget;

struct AnimationKey {
  enum Field { kX = 1, kY = 2, kScaleX = 4, kScaleY = 8, kRotation = 16, kOpacity = 32, kVisible = 64 };
  float time = 0;  // seconds from the start
  int fields = 0;  // the Field bits this key sets
  float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, opacity = 255;
  bool visible = true;
};

struct AnimationTrack {
  std::string widget;              // the widget's name in the tree
  std::vector<AnimationKey> keys;  // ascending time
};

class LayoutAnimation : public Ref {
 public:
  LayoutAnimation(std::string name, std::vector<AnimationTrack> tracks);

  const std::string& getName() const { return m_name; }
  // The time of the last key.
  float getDuration() const { return m_duration; }
  // Plays from the start on the tree the animation belongs to (restarting a running play).
  void play();
  void stop();
  bool isPlaying() const { return m_playing != nullptr; }
  // Sets every animated property to its value at time t: linear between keys, held after the last;
  // visibility switches at its keys.
  void applyAt(float t) const;

  void setRoot(Widget* root) { m_root = root; }
  Widget* getRoot() const { return m_root; }

 private:
  friend class LayoutAnimationAction;
  std::string m_name;
  std::vector<AnimationTrack> m_tracks;
  float m_duration = 0;
  Widget* m_root = nullptr;  // not retained: the root tells the registry when it goes
  class LayoutAnimationAction* m_playing = nullptr;
};

class LayoutAnimations {
 public:
  static LayoutAnimations* getInstance();

  // The animations of a file just loaded into root; they replace those of an earlier load.
  void add(const std::string& fileName, Widget* root, const std::vector<LayoutAnimation*>& animations);
  // By the file name without its folder and the animation's name; null when there is none.
  LayoutAnimation* getAnimation(const std::string& fileName, const std::string& name) const;
  // Plays it from the start; when it is missing logs "Action null..." and answers false.
  bool playAnimation(const std::string& fileName, const std::string& name);
  // Called when a layout's root widget goes: its animations go with it.
  void forgetRoot(const Widget* root);
  void clear();

 private:
  LayoutAnimations() = default;
  std::map<std::string, std::vector<LayoutAnimation*>> m_byFile;  // retained
};

}  // namespace ui
}  // namespace engine
