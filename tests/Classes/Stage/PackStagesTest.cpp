// Every stage of the game's own pack, played headless from a fresh data folder for a few hundred
// frames with the battle buttons (walk right, jump, shoot) and the dialog screen (tap on, answer
// yes): its map loads, every spawn line of a kind the factory makes gives its sprite when it
// fires, and nothing the stage reads is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/MyStageArrivalTerminal.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

using testsupport::GameHarness;

// Beginnings of the log lines that tell of a file the game looked for and did not find, of a name
// that names nothing, or of a broken rule of the code.
const char* const kFaultLines[] = {
    "Assert failed",
    "open file fail : ",
    "Image: cannot open",
    "TextureCache: cannot load texture",
    "Sprite: cannot create from",
    "Invalid spriteFrameName",
    "SpriteFrameCache: cannot load sheet",
    "plist: cannot open",
    "BMFont: no font file",
    "BMFont: cannot read",
    "LabelBMFont: ",
    "MenuItemImage: no normal image",
    "Particle file ",
    "Layout ",
    "TMX map ",
    "ERROR: LOAD MAP ERROR.",
    "load dialog ",
};

bool StartsWith(const std::string& text, const char* head) {
  return text.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// The lines of kFaultLines, each once, except the game's own probe for a save slot: a fresh data
// folder has no "pack0/pro_N.dat", so it is looked for in the writable folder, then (as an empty
// name) in the package, and the new player's defaults are read instead.
std::vector<std::string> FaultLines(const std::vector<std::string>& log) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < log.size(); ++i) {
    const std::string& line = log[i];
    bool fault = false;
    for (const char* head : kFaultLines) fault = fault || StartsWith(line, head);
    if (!fault) continue;
    const bool saveProbe = line == "open file fail : filename empty" && i >= 2 &&
                           log[i - 1] == "try open file : " &&
                           StartsWith(log[i - 2], "open file fail OpenFileOnSDOnly : ") &&
                           log[i - 2].find("/pack0/pro_") != std::string::npos;
    if (saveProbe) continue;
    const std::string text =
        i > 0 && StartsWith(log[i - 1], "try open file") ? log[i - 1] + " / " + line : line;
    if (std::find(faults.begin(), faults.end(), text) == faults.end()) faults.push_back(text);
  }
  return faults;
}

// The sounds and music the stage played that are not in the pack, each once.
std::vector<std::string> MissingSounds(const GameHarness& game) {
  std::vector<std::string> missing;
  for (const std::string& call : game.audio()->calls()) {
    std::string path;
    for (const char* verb : {"playEffect ", "playMusic "}) {
      if (!StartsWith(call, verb)) continue;
      path = call.substr(std::char_traits<char>::length(verb));
      path = path.substr(0, path.rfind(path.find(" loop") != std::string::npos ? " loop" : " once"));
    }
    if (path.empty() || testsupport::FileExists(game.packRoot() + "/" + path)) continue;
    if (std::find(missing.begin(), missing.end(), path) == missing.end()) missing.push_back(path);
  }
  return missing;
}

bool FactoryMakes(int kind) {
  return kind == TYPE_SPC || kind == TYPE_NPC || kind == TYPE_OGRE || kind == TYPE_TRANS;
}

// The sprite made from a line, looked up where the engine centre lists it.
CSprite* MadeBy(const CLineData* line) {
  if (line->A_nType == TYPE_SPC) {
    CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
    return hero && hero->m_pLineData == line ? hero : nullptr;
  }
  const CSpriteEngine* list =
      line->A_nType == TYPE_NPC    ? static_cast<CSpriteEngine*>(&CSpriteEngineCenter::npc)
      : line->A_nType == TYPE_OGRE ? static_cast<CSpriteEngine*>(&CSpriteEngineCenter::ogre)
                                   : static_cast<CSpriteEngine*>(&CSpriteEngineCenter::transmit);
  for (CSprite* sprite : *list) {
    if (sprite && sprite->m_pLineData == line) return sprite;
  }
  return nullptr;
}

std::string Describe(const CLineData* line) {
  return std::to_string(line->A_nType) + "/" + std::to_string(line->A_nJob) + " \"" +
         line->A_TemplateName.c_str() + "\" at " + std::to_string(line->x) + "," + std::to_string(line->y);
}

// Watches the spawn lines frame by frame: a line that the spawner fires in a frame (its turn came
// and the stage's caps and the line's conditions let it through) must have made its sprite, with
// the template the line names and that template's model.
class LineWatch {
 public:
  void Before() {
    m_before.clear();
    m_iFrame = CSpriteEngineCenter::iFrame;
    ForEachLine([this](CLineData* line) {
      CSpriteEngineCenter* centre = CSpriteEngineCenter::m_psme;
      const bool passes = centre && centre->isAmountLimitEnable(line) && centre->isBornCondirionEnable(line);
      m_before[line] = State{line->nBornNum, line->bOneShotDone != 0, passes};
    });
  }

  // The faults of the frame just run, one text each.
  std::vector<std::string> After() {
    std::vector<std::string> faults;
    const bool spawned = CSpriteEngineCenter::iFrame != m_iFrame;
    const int frame = CSpriteEngineCenter::iFrame - 1;  // the spawn frame of this frame's pass
    ForEachLine([&](CLineData* line) {
      if (!FactoryMakes(line->A_nType)) return;
      auto seen = m_before.find(line);
      // A line new in this frame (the map load, a brick's coin) had its first chance in it.
      const State before = seen != m_before.end() ? seen->second : State{0, false, true};
      if (line->nBornNum > before.born) {
        ++m_fired;
        CSprite* sprite = MadeBy(line);
        if (!sprite) {
          faults.push_back("no sprite listed for " + Describe(line));
        } else if (!line->A_TemplateName.empty() && line->A_TemplateName != "#") {
          const CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName(line->A_TemplateName);
          if (!tpl) faults.push_back("no template for " + Describe(line));
          if (tpl && !sprite->m_pProperty) faults.push_back("no property for " + Describe(line));
          if (tpl && tpl->mModelName != "#" && !tpl->mModelName.empty() && !sprite->m_pModel)
            faults.push_back(std::string("no model ") + tpl->mModelName.c_str() + " for " + Describe(line));
        }
        return;
      }
      if (!spawned || !before.passes) return;
      const bool due = line->isOneShot() ? !before.tried && line->bOneShotDone
                                         : frame >= line->B_nStartTime && line->B_nTimeStep > 0 &&
                                               (frame - line->B_nStartTime) % line->B_nTimeStep == 0 &&
                                               before.born < line->B_nNum;
      if (due) faults.push_back("fired and made nothing: " + Describe(line));
    });
    return faults;
  }

  int fired() const { return m_fired; }

 private:
  struct State {
    int born;
    bool tried;
    bool passes;
  };
  template <class Fn>
  static void ForEachLine(Fn fn) {
    CSpriteObjectLines* store = TSingleton<CSpriteObjectLines>::Instance();
    for (int i = 0; i < store->getLineCount(); ++i) fn(store->getLine(i));
    for (int i = 0; i < store->getOneShotLineCount(); ++i) fn(store->getOneShotLine(i));
  }

  std::map<const CLineData*, State> m_before;
  int m_iFrame = 0;
  int m_fired = 0;
};

// Plays one stage: the map load, then rounds of walking right, a jump and a shot; a dialog is
// tapped on, and its question answered.
class StagePlay {
 public:
  explicit StagePlay(GameHarness& game) : m_game(game) {}

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      m_watch.Before();
      m_game.Frame();
      for (const std::string& fault : m_watch.After()) m_faults.push_back(fault);
    }
  }
  void Hold(int tag, int frames) {
    engine::Node* button = GameHarness::BattleButton(tag);
    if (!button) return Frames(frames);
    const engine::Vec2 at = GameHarness::CentreOf(button);
    m_game.TouchDown(1, at);
    Frames(frames);
    m_game.TouchUp(1, at);
  }
  // One tap on the dialog screen, or on the answer when a question waits.
  void TalkOn(bool yes = true) {
    NPCDialogLayer* screen = NPCDialogLayer::sme;
    if (screen && screen->m_pYesButton && screen->m_pYesButton->isVisible()) {
      m_game.TapCentreOf(yes ? static_cast<engine::Node*>(screen->m_pYesButton) : screen->m_pNoButton);
    } else {
      m_game.Tap(engine::Vec2(GameHarness::kDesignWidth / 2.0f, GameHarness::kDesignHeight / 2.0f));
    }
    Frames(16);
  }
  void Start(int id) {
    ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(id), 1);
    Frames(GStageMgr::kLoadFrames + 2);  // the load, and the switch to the battle state
    ASSERT_TRUE(TSingleton<GStageMgr>::Instance()->isStageLoadSuccess());
    ASSERT_EQ(GameHarness::CurrentStateId(), 4);
  }
  void Play(int frames) {
    const int end = m_game.frame() + frames;
    while (m_game.frame() < end) {
      if (TSingleton<G>::Instance()->getGamePlayingMode() == PLAYING_MODE_DIALOG) {
        TalkOn();
        continue;
      }
      Hold(BattleUILayer::kTagRight, 24);
      Hold(BattleUILayer::kTagJump, 3);
      Hold(BattleUILayer::kTagAttack, 2);
    }
  }

  LineWatch& watch() { return m_watch; }
  const std::vector<std::string>& faults() const { return m_faults; }

 private:
  GameHarness& m_game;
  LineWatch m_watch;
  std::vector<std::string> m_faults;
};

const int kPlayFrames = 450;

TEST(PackStages, EveryStagePlaysWithItsSpritesAndFiles) {
  std::vector<int> stages;
  {
    GameHarness probe;
    ASSERT_TRUE(probe.BootToMain());
    for (const auto& entry : TSingleton<GStageMgr>::Instance()->m_mapStageTemplate)
      stages.push_back(entry.first);
  }
  ASSERT_GE(stages.size(), 5u);

  std::map<int, int> kinds;
  for (int id : stages) {
    SCOPED_TRACE("stage " + std::to_string(id));
    GameHarness game;
    game.UseFrameSize(GameHarness::kDesignWidth, GameHarness::kDesignHeight);
    ASSERT_TRUE(game.BootToMain());
    const CTemplateStage* record = TSingleton<GStageMgr>::Instance()->getStageData(id);
    ASSERT_NE(record, nullptr);
    ++kinds[record->mStageType];

    StagePlay play(game);
    ASSERT_NO_FATAL_FAILURE(play.Start(id));
    EXPECT_TRUE(
        game.log().Has(std::string("Load Map data/titlemap/") + record->mMapId.c_str() + ".tmx Success!"));
    play.Play(kPlayFrames);

    EXPECT_GT(play.watch().fired(), 1) << "the hero and at least one more";
    for (const std::string& fault : play.faults()) ADD_FAILURE() << fault;
    for (const std::string& line : FaultLines(game.log().Texts())) ADD_FAILURE() << line;
    for (const std::string& sound : MissingSounds(game)) ADD_FAILURE() << "no sound file " << sound;
  }
  // Together the stages use every stage kind.
  for (int kind : {STAGE_TYPE_PLAIN, STAGE_TYPE_ARRIVALTERMINAL_PASS, STAGE_TYPE_KILLALL_PASS,
                   STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT})
    EXPECT_GT(kinds[kind], 0) << "no stage of type " << kind;
}

int CountTargets() {
  int n = 0;
  for (CSprite* sprite : CSpriteEngineCenter::ogre) n += sprite && sprite->m_nJob == JOB_FISH_ENEMY_SHIFUYU;
  return n;
}

bool InDialog() {
  return TSingleton<G>::Instance()->getGamePlayingMode() == PLAYING_MODE_DIALOG;
}

// Turtle Bay (stage 8): its targets go only by the story. The old turtle's question (dialog 5)
// comes back until it is answered yes; yes chases off both target fish, which wins the stage's
// target, and lets the turtle's thanks (dialog 11, which needs dialog 5) through.
TEST(PackStages, TheTurtleAsksUntilTheAnswerIsYes) {
  const int kBay = 8;
  const int kQuestion = 5, kThanks = 11;
  GameHarness game;
  game.UseFrameSize(GameHarness::kDesignWidth, GameHarness::kDesignHeight);
  ASSERT_TRUE(game.BootToMain());
  StagePlay play(game);
  ASSERT_NO_FATAL_FAILURE(play.Start(kBay));
  auto* stage = dynamic_cast<MyStageArrivalTerminal*>(TSingleton<GStageMgr>::Instance()->m_pCurStage);
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->m_nTargetTotal, 2);
  ASSERT_EQ(CountTargets(), 2);
  CNPCDialog* dialog = TSingleton<CDialogManager>::Instance()->getDialog();

  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    ASSERT_TRUE(game.FramesUntil(InDialog, 20 * 30));
    EXPECT_EQ(dialog->m_nDialogID, kQuestion);
    for (int taps = 0; taps < 12 && InDialog(); ++taps) play.TalkOn(yes);
    ASSERT_FALSE(InDialog());
    EXPECT_EQ(CSpriteEngineCenter::isDialogPlayed(kQuestion), yes);
    if (!yes) {
      EXPECT_EQ(CountTargets(), 2);
    }
  }
  // The fish fade out once the battle runs again.
  ASSERT_TRUE(game.FramesUntil([] { return CountTargets() == 0; }, 60));
  EXPECT_EQ(stage->m_nTargetKilled, 2);
  EXPECT_TRUE(game.FramesUntil([stage] { return stage->getStageProcess() >= 1.0f; }, 2));
  ASSERT_TRUE(game.FramesUntil(InDialog, 5 * 30));
  EXPECT_EQ(dialog->m_nDialogID, kThanks);
  for (const std::string& line : FaultLines(game.log().Texts())) ADD_FAILURE() << line;
}

}  // namespace
