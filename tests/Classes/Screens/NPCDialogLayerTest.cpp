// The dialog screen as built, its answer buttons, and the models a dialog script adds, changes and
// removes on it.

#include <gtest/gtest.h>

#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"
#include "core/gmSingleton.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "support/GameHarness.h"

namespace {

typedef gm::TStringBase<char> String;

// Each test gets its own harness and a freshly created screen, then drives the screen by direct
// calls. No frame is run and the autorelease pool is not cleared, so the unretained pointer stays
// usable for the whole test.
class DialogScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = NPCDialogLayer::create();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the screen
    // without checking it again.
    ASSERT_NE(screen, nullptr);
  }
  // The opacity of a model's parts.
  static int PartOpacity(const engine::Node* model) {
    // Only the first part is read. A model without parts gives -1, which no opacity can equal, so
    // a model that loaded nothing fails the comparison.
    return model->getChildren().empty() ? -1 : model->getChildren()[0]->getOpacity();
  }
  // Counts the direct children with this tag, each match adding 1. A lookup by tag returns a
  // single node and could not show that two models share a tag.
  int Models(int tag) const {
    int n = 0;
    for (engine::Node* child : screen->getChildren()) n += child->getTag() == tag;
    return n;
  }
  testsupport::GameHarness game;
  NPCDialogLayer* screen = nullptr;
};

TEST_F(DialogScreen, BuiltWithOnlyTheTouchButtonAndWhisperShown) {
  EXPECT_EQ(NPCDialogLayer::sme, screen);
  // The three panels are checked through their sprites, the rest as nodes. The null check comes
  // first and ends the test, so visibility is never asked of a missing widget.
  for (engine::Node* hidden : std::initializer_list<engine::Node*>{
           screen->m_pBackground, screen->m_pBackBlack, screen->m_pBackDim, screen->m_pBackPink,
           screen->m_pBackBlue, screen->m_pNpcLabel, screen->m_pSpcLabel, screen->m_pYesButton,
           screen->m_pNoButton, screen->m_pNpcPanel->m_pSprite, screen->m_pFace->m_pSprite,
           screen->m_pSpcPanel->m_pSprite}) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
  }
  ASSERT_NE(screen->m_pTouchButton, nullptr);
  EXPECT_TRUE(screen->m_pTouchButton->isVisible());
  ASSERT_NE(screen->m_pWhisperLabel, nullptr);
  EXPECT_TRUE(screen->m_pWhisperLabel->isVisible());
  EXPECT_EQ(screen->m_pWhisperLabel->getString(), "");
  // The tags matter beyond layout: menuSelectCallback turns the pressed button's tag into the
  // stored answer.
  EXPECT_EQ(screen->m_pYesButton->getTag(), 0);
  EXPECT_EQ(screen->m_pNoButton->getTag(), 1);
  EXPECT_EQ(screen->m_pBackPink->getZOrder(), 20000);
  EXPECT_EQ(screen->m_pBackBlack->getOpacity(), 255);
  EXPECT_EQ(screen->m_pBackDim->getOpacity(), 178);

  // The label, panel and answer buttons are switched on before hide(). They start hidden, so
  // without this the checks after hide() would pass even if it touched only the screen itself.
  screen->setNpcPanelVisiable(true);
  EXPECT_TRUE(screen->m_pNpcLabel->isVisible());
  EXPECT_TRUE(screen->m_pNpcPanel->m_bVisible);
  screen->setSelectBtnVisiable(true);
  screen->hide();
  EXPECT_FALSE(screen->isVisible());
  EXPECT_FALSE(screen->m_pNpcLabel->isVisible());
  EXPECT_FALSE(screen->m_pYesButton->isVisible());
}

TEST_F(DialogScreen, AnswerButtonsAnswerByTag) {
  // The answer is kept by the dialog manager's dialog, not by the screen, so it is read from
  // there.
  CNPCDialog* dialog = TSingleton<CDialogManager>::Instance()->getDialog();
  // The answer is a character, not a number: tag 1 gives '1' and tag 0 gives '0'. Pressing No
  // before Yes makes each press change the value, and the null sender must then leave the last
  // answer in place.
  screen->menuSelectCallback(screen->m_pNoButton);
  EXPECT_EQ(dialog->m_cSelectAnswer, '1');
  screen->menuSelectCallback(screen->m_pYesButton);
  EXPECT_EQ(dialog->m_cSelectAnswer, '0');
  screen->menuSelectCallback(nullptr);
  EXPECT_EQ(dialog->m_cSelectAnswer, '0');
}

TEST_F(DialogScreen, ModelCommands) {
  // A full addmodel has ten comma-separated fields, and the empty one after the file name counts.
  // This one lacks the last, the opacity, so nothing is added.
  screen->addChildByDialogCommand(String("addmodel,0,0,7,objects/goal.2dm,,stand,0,0"));
  EXPECT_EQ(Models(7), 0) << "nine fields";
  screen->addChildByDialogCommand(String("addmodel,0,0,7,../objects/goal.2dm,,stand,0,0,255"));
  EXPECT_EQ(Models(7), 0) << "a name that leaves the model folder";
  // Setting a tag that no model carries must not create one.
  screen->setChildByDialogCommand(String("setmodel,0,0,7,,,stand,0,0,255"));
  EXPECT_EQ(Models(7), 0);

  // The opacity field is larger than a byte and only its low eight bits are kept: 384 - 256 = 128.
  screen->addChildByDialogCommand(String("addmodel,0,0,7,objects/goal.2dm,,stand,0,0,384"));
  ASSERT_EQ(Models(7), 1);
  auto* model = dynamic_cast<vq::CCModel2d*>(screen->getChildByTag(7));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getZOrder(), 6);
  EXPECT_EQ(PartOpacity(model), 384 & 0xFF);
  EXPECT_EQ(model->m_iLoopAmountLimit, 1);
  const engine::Vec2 centre(screen->m_visibleOrigin.x + screen->m_visibleSize.width / 2,
                            screen->m_visibleOrigin.y + screen->m_visibleSize.height / 2);
  EXPECT_EQ(model->getPosition(), centre);
  // Moved off the centre on purpose, so the next position check shows that setmodel places the
  // model again rather than finding it where addmodel left it.
  model->setPosition(1, 1);
  screen->setChildByDialogCommand(String("setmodel,0,0,7,,,move,0,0,100"));
  EXPECT_EQ(model->getPosition(), centre);
  EXPECT_EQ(PartOpacity(model), 100);

  // Adding under a tag already in use does not replace the first model; both stay.
  screen->addChildByDialogCommand(String("addmodel,0,0,7,objects/goal.2dm,,stand,0,0,255"));
  EXPECT_EQ(Models(7), 2);
  screen->delChildByDialogCommand(String("delmodel,0,0"));
  EXPECT_EQ(Models(7), 2) << "three fields";
  // One delmodel takes off one model, so two with the same tag need two commands. The third
  // command below finds none left and must do nothing.
  screen->delChildByDialogCommand(String("delmodel,0,0,7"));
  EXPECT_EQ(Models(7), 1);
  screen->delChildByDialogCommand(String("delmodel,0,0,7"));
  screen->delChildByDialogCommand(String("delmodel,0,0,7"));
  EXPECT_EQ(Models(7), 0);
}

TEST_F(DialogScreen, ModelCommandsLeaveTheScreensOwnWidgetsAlone) {
  // The backs, labels and menus carry the default tag; a script naming it reaches only its models.
  const int kDefaultTag = engine::Node::kInvalidTag;
  // The count before any command is the baseline: it must be unchanged after commands that match
  // no model, and reached again once the added model is deleted.
  const size_t widgets = screen->getChildrenCount();
  screen->delChildByDialogCommand(String("delmodel,0,0,-1"));
  // Opacity 0 differs from the background's 255, so a command that wrongly reached the background
  // would show in the check below.
  screen->setChildByDialogCommand(String("setmodel,0,0,-1,,,stand,0,0,0"));
  EXPECT_EQ(screen->getChildrenCount(), widgets);
  EXPECT_EQ(screen->m_pBackground->getParent(), screen);
  EXPECT_EQ(screen->m_pBackground->getOpacity(), 255);

  screen->addChildByDialogCommand(String("addmodel,0,0,-1,objects/goal.2dm,,stand,0,0,255"));
  ASSERT_EQ(screen->getChildrenCount(), widgets + 1);
  vq::CCModel2d* model = nullptr;
  // The model is found by type, because a lookup by the default tag could just as well return one
  // of the widgets.
  for (engine::Node* child : screen->getChildren())
    if (auto* m = dynamic_cast<vq::CCModel2d*>(child)) model = m;
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getTag(), kDefaultTag);
  screen->setChildByDialogCommand(String("setmodel,0,0,-1,,,stand,0,0,40"));
  EXPECT_EQ(PartOpacity(model), 40);
  // The model now shares its tag with the widgets. The count must drop by exactly one, back to the
  // baseline, with the background still attached.
  screen->delChildByDialogCommand(String("delmodel,0,0,-1"));
  EXPECT_EQ(screen->getChildrenCount(), widgets);
  EXPECT_EQ(screen->m_pBackground->getParent(), screen);
}

}  // namespace
