/*
 * Keeps the per-level number tables and the new-player values. Each level parser gives ParseRows a
 * field count and a setter; ParseRows converts and checks a row before the setter stores it. The
 * setters rely on those checks and index with row[0] directly. The four level files fill separate
 * parts of the arrays, so their load order does not affect the numbers, though the id and name
 * come from the last block header read.
 */
#include "Classes/Logic/TemplateLevel.h"

#include <cstring>

#include "Classes/Logic/TemplateFile.h"

CTemplateLevel::CTemplateLevel() {
  // The arrays have no initialisers, so this is what makes levels without a row read as 0.
  std::memset(m_aData, 0, sizeof(m_aData));
  std::memset(m_aStage, 0, sizeof(m_aStage));
}

// Level 100 is a valid index, as the tables have 101 entries; 101 gives 0. No setter here writes
// the player's kMoney column.
int CTemplateLevel::value(int group, int column, int level) const {
  if (group < 0 || group >= kGroups || column < 0 || column >= kColumns || level < 0 || level > kMaxLevel)
    return 0;
  return m_aData[group][column][level];
}

void CTemplateLevel::ParseRows(const char* text, int size, int fields,
                               void (CTemplateLevel::*set)(const int* row)) {
  tpl::ReadRows(
      text, size,
      [this](int id, const String& name) {
        m_iID = id;
        m_szName = name;
      },
      [&](const tpl::Fields& row) {
        if (row.count() < fields) return;
        // The buffer holds ten values, so fields must not exceed kStageColumns. Entries past
        // fields stay unset, and a setter must not read more than its parser asked for.
        int values[kStageColumns];
        for (int i = 0; i < fields; ++i) values[i] = tpl::Int(row[i]);
        if (values[0] < 0 || values[0] > kMaxLevel) return;
        (this->*set)(values);
      });
}

// The columns are level, monster experience, player experience and monster money: "5:30:120:8"
// stores 30, 120 and 8 at level 5.
void CTemplateLevel::SetExpRow(const int* row) {
  m_aData[kMonster][kExp][row[0]] = row[1];
  m_aData[kPlayer][kExp][row[0]] = row[2];
  m_aData[kMonster][kMoney][row[0]] = row[3];
}

void CTemplateLevel::SetGrowth(int group, const int* row) {
  m_aData[group][kHP][row[0]] = row[1];
  m_aData[group][kAttack][row[0]] = row[2];
  m_aData[group][kDefence][row[0]] = row[3];
}

void CTemplateLevel::SetSpcRow(const int* row) {
  SetGrowth(kPlayer, row);
}

void CTemplateLevel::SetMonRow(const int* row) {
  SetGrowth(kMonster, row);
}

void CTemplateLevel::SetStageRow(const int* row) {
  // Copies the whole row, level index included, so ParseStage has to demand all ten fields.
  std::memcpy(m_aStage[row[0]], row, sizeof(m_aStage[0]));
}

void CTemplateLevel::ParseExp(const char* text, int size) {
  ParseRows(text, size, 4, &CTemplateLevel::SetExpRow);
}

void CTemplateLevel::ParseSpcProperty(const char* text, int size) {
  ParseRows(text, size, 4, &CTemplateLevel::SetSpcRow);
}

void CTemplateLevel::ParseMonProperty(const char* text, int size) {
  ParseRows(text, size, 4, &CTemplateLevel::SetMonRow);
}

void CTemplateLevel::ParseStage(const char* text, int size) {
  ParseRows(text, size, kStageColumns, &CTemplateLevel::SetStageRow);
}

int CTemplateLevel::LoadTemplateFile_EXP(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseExp(text, size); });
}

int CTemplateLevel::LoadTemplateFile_SpcProperty(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseSpcProperty(text, size); });
}

int CTemplateLevel::LoadTemplateFile_MonProperty(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseMonProperty(text, size); });
}

int CTemplateLevel::LoadTemplateFile_Stage(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseStage(text, size); });
}

int CTemplateBeginner::LoadTemplateFile(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseText(text, size); });
}

void CTemplateBeginner::ParseText(const char* text, int size) {
  tpl::ReadRecords(text, size, [this](const tpl::Record& block) {
    m_iID = block.id;
    m_szName = block.name;
    tpl::Fields fields = tpl::Split(block.body, ":");
    // A short body leaves the remaining values as they were.
    for (int i = 0; i < kValues && i < fields.count(); ++i) {
      if (i < kPlainValues) {
        m_aValues[i] = tpl::Int(fields[i]);
      } else if (!fields[i].empty()) {
        // Indexes 28 to 30 hold comma lists: "7,8,9" stores 7, and an empty field keeps the
        // previous value.
        m_aValues[i] = tpl::Int(tpl::Split(fields[i], ",")[0]);
      }
    }
  });
}
