#pragma once
// Display names of maps and characters in the current language, from "pack0/config/mapconfig.xml" and
// "pack0/config/npcconfig.xml", and the current story task from "pack0/dialog/task.xml".

#include <cstddef>  // gmArray.h uses size_t

#include "core/gmArray.h"
#include "core/gmString.h"

class TRANS_NAME {
 public:
  typedef gm::TStringBase<char> String;

  struct Entry {
    String name;
    String nameEn;
    int id = 0;
    String image;
  };

  // The English or default-language name of the first entry named name; name itself when none is.
  String getShowName(const String& name);
  // Fills the table from both name files, once.
  void _load();
  // The number of the current story task, from the hero's finished dialogs.
  int GetTaskId();
  // The text of the current task in the current language; empty when the task file has none.
  String getTaskDetail();
  // The task number for the largest finished dialog id below 10000 (0 when there is none).
  static int TaskIdFor(int largestDialogId);

  const gm::TArray<Entry, true, true, 8>& entries() const { return m_entries; }

 private:
  bool m_bLoaded = false;
  gm::TArray<Entry, true, true, 8> m_entries;
};
