// The screen base: word wrap of dialog and label texts, the visibility that carries the active
// layout group and its touches, the creation hook, and the widget and label helpers.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Screens/GLayer.h"
#include "core/gmInternational.h"
#include "core/gmSetting.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/LayoutReader.h"
#include "support/GameHarness.h"

namespace {

typedef gm::TStringBase<char> S;

const char* const kFont = "data/Export/fonts/hud.fnt";
const char* const kPicture = "data/Export/ui/life.png";  // 30 x 30
const std::string kWide = "\xe4\xb8\xad";                // one wide character, three bytes

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A screen that counts its layout loads and lets the test call the helpers.
class ProbeLayer : public GLayer {
 public:
  ENGINE_CREATE_FUNC(ProbeLayer)
  bool loadUIConf() override {
    ++loads;
    return true;
  }
  void onWidget(engine::ui::Widget* sender, engine::ui::TouchEventType type) {
    lastSender = sender;
    lastType = static_cast<int>(type);
  }
  using GLayer::_AddTouchEventListener;
  using GLayer::_AddTouchEventListenerToChild;
  using GLayer::_GetUIWidget;
  using GLayer::_ResetUILabelBMFontLanguage;
  using GLayer::_ResetUILabelBMFontLanguageValue;
  using GLayer::_ResetUILabelBMFontLanguageValueToChild;
  using GLayer::_SetBackGround;
  using GLayer::_SetLabelRect;

  int loads = 0;
  engine::ui::Widget* lastSender = nullptr;
  int lastType = -1;
};

class GLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Boot();
    layer = ProbeLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->retain();
  }
  void TearDown() override {
    if (layer) layer->release();
  }
  static void SetLanguage(int language) {
    testsupport::GameHarness::WorldSetting().SetValueInt(S("Language"), language);
  }
  static std::string Wrap(const std::string& text, int max) {
    return GLayer::WrapText(text.c_str(), max).c_str();
  }

  // A group holding a small tree: a panel with a label, a button and a plain widget with a child label.
  engine::ui::LayoutGroup* MakeGroup() {
    engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
    engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromText(
        R"({"root": {"kind": "container", "name": "Panel", "width": 400, "height": 300, "children": [
              {"kind": "label", "name": "titleLabelBMFont", "text": "stageTitle"},
              {"kind": "button", "name": "okButton", "x": 100, "y": 100, "width": 80, "height": 80},
              {"kind": "widget", "name": "box", "children": [
                {"kind": "label", "name": "innerLabelBMFont", "text": "inner"}]}]}})",
        "data/Export/Probe.json");
    group->addWidget(root);
    layer->addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
    return group;
  }
  static std::string Text(engine::ui::LayoutGroup* group, const char* name) {
    auto* label = dynamic_cast<engine::ui::LabelBMFontWidget*>(group->getWidgetByName(name));
    return label ? label->getStringValue() : "<none>";
  }

  testsupport::GameHarness game;
  ProbeLayer* layer = nullptr;
};

TEST_F(GLayerTest, WrapBreaksLinesByColumns) {
  SetLanguage(1);
  struct Case {
    const char* name;
    std::string text;
    int max;
    std::string expected;
  };
  const Case cases[] = {
      // Line 0 holds max - 2 columns: 36 ASCII characters at half a column each.
      {"first line", Repeat("a", 40), 20, Repeat("a", 36) + "\n" + "aaaa    "},
      // Later lines hold max columns: 40 ASCII characters.
      {"later lines", Repeat("a", 36) + Repeat("b", 80), 20,
       Repeat("a", 36) + "\n" + Repeat("b", 40) + "\n" + Repeat("b", 40) + "\n" + "    "},
      // A wide character takes one column, counted at its third byte.
      {"wide", Repeat(kWide, 38), 20, Repeat(kWide, 18) + "\n" + Repeat(kWide, 20) + "\n" + "    "},
      {"mixed", kWide + Repeat("a", 40), 20, kWide + Repeat("a", 34) + "\n" + "aaaaaa    "},
      // An escaped line break starts a new line and restarts the count; the trailing blanks count too.
      {"escapes", Repeat("a", 30) + "\\n" + Repeat("b", 36), 20,
       Repeat("a", 30) + "\n" + Repeat("b", 36) + "    " + "\n"},
      {"short", "hi", 30, "hi    "},
      {"empty", "", 20, "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.max), c.expected) << c.name;
}

TEST_F(GLayerTest, EnglishIsNeverWrapped) {
  SetLanguage(0);
  EXPECT_EQ(Wrap(Repeat("a", 100), 20), Repeat("a", 100) + "    ");
  EXPECT_EQ(Wrap("one\\ntwo", 20), "one\ntwo    ");
}

TEST_F(GLayerTest, SetLabelContextHeadsAndTails) {
  SetLanguage(0);
  engine::LabelBMFont* plain = engine::LabelBMFont::create("", kFont);
  ASSERT_NE(plain, nullptr);
  layer->SetLabelContext(plain, "Hello", "Ann", "", 20);
  EXPECT_EQ(plain->getString(), "[Ann]  Hello    ");
  layer->SetLabelContext(plain, "Hello", "", "!", 20);
  EXPECT_EQ(plain->getString(), "  Hello    !");

  engine::ui::LabelBMFontWidget* widget = engine::ui::LabelBMFontWidget::create();
  layer->SetLabelContext(widget, "Hello", "> ", " <", 30);
  EXPECT_EQ(widget->getStringValue(), "> Hello     <");

  // The head is not part of the wrapped body: the first line still gets max - 2 columns.
  SetLanguage(1);
  layer->SetLabelContext(plain, Repeat("a", 40).c_str(), "Ann", "", 20);
  EXPECT_EQ(plain->getString(), "[Ann]  " + Repeat("a", 36) + "\naaaa    ");

  // No label, nothing to do.
  layer->SetLabelContext(static_cast<engine::LabelBMFont*>(nullptr), "x", "Ann", "", 20);
  layer->SetLabelContext(static_cast<engine::ui::LabelBMFontWidget*>(nullptr), "x", "", "", 20);
}

TEST_F(GLayerTest, TheCreationHookLoadsTheLayoutOnce) {
  EXPECT_EQ(layer->loads, 1);
  EXPECT_EQ(layer->m_pLayoutGroup, nullptr);
  EXPECT_EQ(layer->m_pBackGround, nullptr);
  EXPECT_EQ(layer->m_llFrameCount, 0u);
  layer->update(33);
  EXPECT_EQ(layer->m_llFrameCount, 1u);
}

TEST_F(GLayerTest, VisibilityCarriesTheActiveGroupAndItsTouches) {
  engine::ui::LayoutGroup* group = MakeGroup();
  engine::ui::LayoutGroup* other = MakeGroup();
  layer->m_pLayoutGroup = group;

  layer->hide();
  EXPECT_FALSE(layer->isVisible());
  EXPECT_FALSE(group->isVisible());
  EXPECT_FALSE(group->isTouchEnabled());
  layer->show();
  EXPECT_TRUE(layer->isVisible());
  EXPECT_TRUE(group->isVisible());
  EXPECT_TRUE(group->isTouchEnabled());
  // Only the active group follows the layer.
  other->setVisible(false);
  layer->setVisible(true);
  EXPECT_FALSE(other->isVisible());

  // Without an active group only the layer hides.
  layer->m_pLayoutGroup = nullptr;
  layer->hide();
  EXPECT_FALSE(layer->isVisible());
  EXPECT_TRUE(group->isVisible());
  EXPECT_TRUE(group->isTouchEnabled());
}

TEST_F(GLayerTest, WidgetHelpers) {
  engine::ui::LayoutGroup* group = MakeGroup();

  EXPECT_EQ(layer->_GetUIWidget(nullptr, "okButton"), nullptr);
  EXPECT_EQ(layer->_GetUIWidget(group, "missingButton"), nullptr);
  EXPECT_EQ(layer->_AddTouchEventListener(group, "missingButton", layer, &ProbeLayer::onWidget), nullptr);
  EXPECT_EQ(layer->_AddTouchEventListener(nullptr, "okButton", layer, &ProbeLayer::onWidget), nullptr);
  engine::ui::Widget* ok = layer->_AddTouchEventListener(group, "okButton", layer, &ProbeLayer::onWidget);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok, group->getWidgetByName("okButton"));
  EXPECT_TRUE(ok->hasTouchEventListener());
  engine::ui::Widget* box = group->getWidgetByName("box");
  EXPECT_NE(layer->_AddTouchEventListenerToChild(box, "innerLabelBMFont", layer, &ProbeLayer::onWidget),
            nullptr);
  EXPECT_EQ(layer->_AddTouchEventListenerToChild(nullptr, "innerLabelBMFont", layer, &ProbeLayer::onWidget),
            nullptr);

  layer->_ResetUILabelBMFontLanguageValue(group, "titleLabelBMFont", S("Reef"));
  EXPECT_EQ(Text(group, "titleLabelBMFont"), "Reef");
  layer->_ResetUILabelBMFontLanguageValue(group, "titleLabelBMFont", -12);
  EXPECT_EQ(Text(group, "titleLabelBMFont"), "-12");
  // A widget of another kind is no label: nothing happens.
  layer->_ResetUILabelBMFontLanguageValue(group, "okButton", S("Reef"));
  layer->_ResetUILabelBMFontLanguageValue(nullptr, "titleLabelBMFont", S("Reef"));
  layer->_ResetUILabelBMFontLanguageValueToChild(box, "innerLabelBMFont", S("deep"));
  EXPECT_EQ(Text(group, "innerLabelBMFont"), "deep");

  // The label's text is the key; a key without an entry stands for itself.
  layer->_ResetUILabelBMFontLanguageValue(group, "titleLabelBMFont", S("stageTitle"));
  gm::International::ms_TransMap[S("stageTitle")] = S("The Reef");
  layer->_ResetUILabelBMFontLanguage(group, "titleLabelBMFont");
  EXPECT_EQ(Text(group, "titleLabelBMFont"), "The Reef");
  layer->_ResetUILabelBMFontLanguage(group, "titleLabelBMFont");
  EXPECT_EQ(Text(group, "titleLabelBMFont"), "The Reef");
  layer->_ResetUILabelBMFontLanguage(static_cast<engine::ui::LabelBMFontWidget*>(nullptr));
}

TEST_F(GLayerTest, BackgroundSitsOnTheOriginAndReplacesTheLastOne) {
  layer->_SetBackGround("data/Export/ui/no_such_picture.png");
  EXPECT_EQ(layer->m_pBackGround, nullptr);

  layer->_SetBackGround(kPicture);
  engine::Sprite* first = layer->m_pBackGround;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), layer);
  EXPECT_FLOAT_EQ(layer->m_BackGroundSize.width, 30);
  EXPECT_FLOAT_EQ(layer->m_BackGroundSize.height, 30);
  EXPECT_FLOAT_EQ(first->getPosition().x, 15);
  EXPECT_FLOAT_EQ(first->getPosition().y, 15);

  first->retain();
  layer->_SetBackGround(kPicture);
  EXPECT_NE(layer->m_pBackGround, first);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(layer->m_pBackGround->getParent(), layer);
  first->release();

  // A picture that does not load keeps the one there.
  engine::Sprite* kept = layer->m_pBackGround;
  layer->_SetBackGround("data/Export/ui/no_such_picture.png");
  EXPECT_EQ(layer->m_pBackGround, kept);
}

TEST_F(GLayerTest, LabelRectTakesWidthAndPosition) {
  engine::LabelBMFont* label = engine::LabelBMFont::create("text", kFont);
  ASSERT_NE(label, nullptr);
  layer->_SetLabelRect(label, 10, 20, 300, 999);
  EXPECT_FLOAT_EQ(label->getWidth(), 300);
  EXPECT_FLOAT_EQ(label->getPosition().x, 10);
  EXPECT_FLOAT_EQ(label->getPosition().y, 20);
  layer->_SetLabelRect(nullptr, 1, 2, 3, 4);
}

}  // namespace
