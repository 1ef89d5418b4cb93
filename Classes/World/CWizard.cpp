/*
 * Runs text commands by passing them on to the open dialog, an actor or the hero's progress.
 * Command splits the text at commas, takes the first piece as the verb and calls the matching
 * method. The actor verbs look their target up through findActor, and a name that finds nobody has
 * no effect. The object itself holds little state: a pressed key, which lasts until the next
 * update.
 */
#include "Classes/World/CWizard.h"

#include <cstring>

#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"

CWizard* CWizard::sme = nullptr;
bool CWizard::keyPreFramePressed[CWizard::kKeyCount];

namespace {

// "[wizard: run command]", the same words the dialog engine logs for its model commands; UTF-8 like
// every other line of our log.
const char kLogPrefix[] = "【巫师：执行命令】";
const char kHero[] = "spc";

CProModule* Progress() {
  return TSingleton<CProModule>::Instance();
}

CNPCDialog* Dialog() {
  return TSingleton<CDialogManager>::Instance()->getDialog();
}

}  // namespace

CWizard::CWizard() {
  sme = this;
  std::memset(keyPreFramePressed, 0, sizeof(keyPreFramePressed));
}

void CWizard::Command(const String& command, void*) {
  LOGI("%s%s", kLogPrefix, command.c_str());
  if (command.empty()) return;

  // The split's array is shared: take the pieces out before anything splits again.
  const gm::StringParas::StringArray& pieces = gm::StringParas::ParasLinkDataParam(command, ",");
  if (pieces.empty()) return;
  const String verb = pieces[0];
  // A bare "kill" has one piece and is ignored below; "kill,spc" has two and reaches the hero.
  // Pieces after the second are not read.
  const bool hasArgument = pieces.count() > 1;
  const String argument = hasArgument ? pieces[1] : String();

  if (verb == "skipdialog") {
    Dialog()->SkipDialog();
  } else if (verb == "finishdialog") {
    Dialog()->FinishDialog();
  } else if (verb == "hide") {
    if (hasArgument) HideSprite(argument);
  } else if (verb == "kill") {
    if (hasArgument) KillSprite(argument);
  } else if (verb == "saverollbackdata") {
    SaveRollBackData();
  } else if (verb == "loadrollbackdata") {
    LoadRollBackData();
  }
}

void CWizard::update(float) {
  m_nKeyDown = kNoKey;
}

CSprite* CWizard::findActor(const String& actor) {
  if (actor == kHero) return TSingleton<CSPCEngine>::Instance()->m_pSpc;
  return CSpriteEngineCenter::getSpriteByTemplateName(actor);
}

void CWizard::HideSprite(const String& actor) {
  CSprite* sprite = findActor(actor);
  if (sprite) sprite->hide();
}

void CWizard::KillSprite(const String& actor) {
  CSprite* sprite = findActor(actor);
  if (sprite) sprite->on_die();
}

int CWizard::SaveRollBackData() {
  return Progress()->SaveSPCData(kRollBackSlot);
}

int CWizard::LoadRollBackData() {
  int loaded = Progress()->LoadSPCData(kRollBackSlot, false);
  // The second attempt, with the flag set, runs only when the first answers 0, and its answer then
  // becomes the result.
  if (!loaded) loaded = Progress()->LoadSPCData(kRollBackSlot, true);
  return loaded;
}

void CWizard::LevelUp(int levels) {
  Progress()->OnLevelUp(levels);
}

void CWizard::GetExp(int exp) {
  CProperty& property = Progress()->m_Property;
  property.m_llExp += exp;
  // The cost comes off before the level-up and the rest carries over: with 90 held, 30 gained and
  // 100 needed, 20 remain. A gain of 150 would leave 140, kept rather than spent on a second level
  // in this call.
  if (property.m_llExp >= property.m_nNextLevelExp) {
    property.m_llExp -= property.m_nNextLevelExp;
    Progress()->OnLevelUp(1);
  }
}
