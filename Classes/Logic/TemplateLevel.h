#pragma once
// Numbers rather than named templates: the level tables (experience, growth of hit points, attack and
// defence, a monster's experience and money per level) and the new-player values.

#include "Classes/Logic/Template.h"

class CTemplateLevel : public CTemplate {
 public:
  static const int kMaxLevel = 100;
  static const int kLevels = kMaxLevel + 1;
  static const int kStageColumns = 10;
  enum Group { kPlayer = 0, kMonster = 1, kGroups = 2 };
  enum Column { kExp = 0, kHP = 1, kAttack = 2, kDefence = 3, kMoney = 4, kColumns = 5 };

  CTemplateLevel();

  int LoadTemplateFile_EXP(const String& path);
  int LoadTemplateFile_SpcProperty(const String& path);
  int LoadTemplateFile_MonProperty(const String& path);
  int LoadTemplateFile_Stage(const String& path);
  // The same readers over text in memory.
  void ParseExp(const char* text, int size);
  void ParseSpcProperty(const char* text, int size);
  void ParseMonProperty(const char* text, int size);
  void ParseStage(const char* text, int size);

  // The entry of a group's column at a level; 0 outside the tables.
  int value(int group, int column, int level) const;
  void debug_pirntdata() const {}

  int m_aData[kGroups][kColumns][kLevels];
  int m_aStage[kLevels][kStageColumns];

 private:
  // Reads row blocks, handing each row with an index in 0..100 and at least fields fields to set.
  void ParseRows(const char* text, int size, int fields, void (CTemplateLevel::*set)(const int* row));
  void SetExpRow(const int* row);
  void SetSpcRow(const int* row);
  void SetMonRow(const int* row);
  void SetStageRow(const int* row);
  void SetGrowth(int group, const int* row);
};

class CTemplateBeginner : public CTemplate {
 public:
  static const int kPlainValues = 28;
  static const int kValues = 31;

  int LoadTemplateFile(const String& path);
  void ParseText(const char* text, int size);
  void debug_pirntdata() const {}

  // 28 plain values, then three each taken from the first element of a comma list.
  int m_aValues[kValues] = {};
};
