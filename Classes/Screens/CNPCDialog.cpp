/*
 * Plays one story dialog at a time: reads its row from an XML file, cuts the text into nodes and
 * steps through them on NPCDialogLayer. LoadDialog comes first, then on_scroolscreen starts an
 * optional scroll and the fade-in, whose end acts as the first touch. Each further touch goes
 * through on_dialog_touch, which shows a node, runs its commands or asks a question, until the
 * nodes run out and the fade-out leads to on_dialog_end. The waits are frame counters that advance
 * only in update(), so nothing moves on unless it is called every frame. An open question blocks
 * panel touches until an answer button is clicked.
 */
#include "Classes/Screens/CNPCDialog.h"

#include <memory>
#include <rapidxml/rapidxml.hpp>

#include "Classes/App/G.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Logic/pro/TransName.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/World/CWizard.h"
#include "Ombrix/ombrix2d/gmXmlFile.h"
#include "core/gmFile.h"
#include "core/gmGameWorld.h"
#include "core/gmSetting.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"

typedef gm::TStringBase<char> String;
typedef gm::StringParas::StringArray StringArray;

CNPCDialog* CNPCDialog::sme = nullptr;

namespace {

// The split's result array is shared by every split: each caller takes its own copy first.
StringArray Split(const String& text, const char* separator) {
  return gm::StringParas::ParasLinkDataParam(text, String(separator));
}

// Every backslash-n pair becomes a line feed, scanning from the left.
String ReplaceNewLines(const String& text) {
  String out;
  const int length = text.length();
  for (int i = 0; i < length; ++i) {
    // A backslash at the very end has no partner and is copied unchanged; the bound test also
    // keeps at(i + 1) inside the text.
    if (text.at(i) == '\\' && i + 1 < length && text.at(i + 1) == 'n') {
      out.append('\n');
      ++i;
    } else {
      out.append(text.at(i));
    }
  }
  return out;
}

// The text before the first separator (all of it without one).
String FirstPiece(const String& text, const char* separator) {
  const StringArray pieces = Split(text, separator);
  return pieces.count() > 0 ? pieces[0] : String();
}

// An unknown or empty type counts as an ordinary dialog line, just as MapSpeaker turns an unknown
// speaker into SPEAKER_NONE.
int MapType(const String& type) {
  if (type == "whisper") return CDialogLine::LINE_WHISPER;
  if (type == "drama") return CDialogLine::LINE_DRAMA;
  return CDialogLine::LINE_DIALOG;
}

int MapSpeaker(const String& speaker) {
  if (speaker == "npc") return CDialogLine::SPEAKER_NPC;
  if (speaker == "spc") return CDialogLine::SPEAKER_SPC;
  return CDialogLine::SPEAKER_NONE;
}

bool IsEnglish() {
  return gm::GameWorld::HasInstance() && gm::GameWorld::Instance()->IsLanguageEnglish();
}

// Fetched anew at each use because the layer can be absent. Callers test for null, so the counters
// and the dialog state work without a screen.
NPCDialogLayer* Screen() {
  return NPCDialogLayer::sme;
}

void SetVisible(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

bool IsVisible(const engine::Node* node) {
  return node && node->isVisible();
}

void SetLabel(engine::LabelBMFont* label, const String& text, const String& title, int maxPerLine) {
  NPCDialogLayer* screen = Screen();
  if (!screen || !label) return;
  screen->SetLabelContext(label, text, title, String(), maxPerLine);
}

void EmptyLabel(engine::LabelBMFont* label) {
  if (label) label->setString(std::string());
}

// The first monster template, in ascending id, whose record name holds the name; an empty name
// matches the first one.
const CTemplateOgre* FindTemplateByNamePart(const String& name) {
  for (const auto& entry : CDataStatic::sOgreGather.records()) {
    const CTemplateOgre* tpl = entry.second;
    if (tpl && (name.length() == 0 || tpl->m_szName.find(name) >= 0)) return tpl;
  }
  return nullptr;
}

// Removes a leading "<...>" face marker (all of the text when it never closes).
String StripFace(const String& text) {
  // In "<3>Hello" the bracket closes at index 2, so the text from index 3 on, "Hello", is kept.
  int close = text.find('>');
  if (close < 0) return String();
  return gm::StringParas::SubString(text, close + 1, text.length());
}

String Title(const String& name) {
  return String::Format(" %s:\n", TSingleton<TRANS_NAME>::Instance()->getShowName(name).c_str());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CDialogLine

CDialogLine::CDialogLine(int id, int referId, String name, String type, String speaker, String value,
                         int skipAble, int time)
    : m_nID(id),
      m_nReferID(referId),
      m_strName(name),
      m_nType(MapType(type)),
      m_nSpeaker(MapSpeaker(speaker)),
      m_strValue(value),
      m_nSkipAble(skipAble),
      m_nTime(time) {
  // "npc|Ann|Hello#Bye" gives two nodes: one with command npc, name Ann and text Hello, and one
  // with only the text Bye. Empty pieces, as in "a##b", are dropped so that they do not cost the
  // player a blank step.
  const StringArray lines = Split(value, "#");
  for (int i = 0; i < lines.count(); ++i) {
    if (lines[i].length() == 0) continue;
    ContextNode* node = new ContextNode();
    const String line = ReplaceNewLines(lines[i]);
    const StringArray fields = Split(line, "|");
    // Fields after the third are ignored, so spoken text cannot contain a "|". With fewer than
    // three fields the whole line, separators included, becomes the text and the command stays
    // empty.
    if (fields.count() >= 3) {
      node->m_strCommand = fields[0];
      node->m_strName = fields[1];
      node->m_strText = fields[2];
    } else {
      node->m_strText = line;
    }
    addElement(node);
  }
}

// ---------------------------------------------------------------------------------------------
// CNPCDialog

CNPCDialog::CNPCDialog() = default;

CNPCDialog::~CNPCDialog() {
  m_pCurLine = nullptr;
}

// The periods count calls of update(), not seconds. The drama flip's 60 is only a starting value,
// which _runModelCommands replaces when a script gives its own length.
void CNPCDialog::_java_init() {
  m_frameScroll.m_iPeriod = 20;
  m_frameScroll.m_iSpareCount = 10;
  m_frameTouch.m_iPeriod = 15;
  m_frameFadeIn.m_iPeriod = 5;
  m_frameFadeOut.m_iPeriod = 5;
  m_frameDramaFlip.m_iPeriod = 60;
}

void CNPCDialog::destroy() {
  m_pCurLine = nullptr;
  vq::NameBuffer::destroy();
}

void CNPCDialog::clear() {
  m_nDialogID = -1;
  m_pCurLine = nullptr;
  // One before the first node, because on_dialog_touch advances before it reads.
  m_nContextIndex = -1;
  // A question of a dialog that is gone must not hold the next one.
  m_bWaitSelect = false;
}

// Call it before on_scroolscreen, which reads the mode: 1 waits for the scroll counter, any other
// value goes straight to the fade-in.
void CNPCDialog::setScroolData(int mode, vq::Vector3 target) {
  m_nScrollMode = mode;
  m_vScrollTarget = target;
}

String CNPCDialog::DialogFilePath(EMContextType source) {
  if (source == CONTEXT_COMMON) return String("pack0/dialog/0.xml");
  // The map change empties the spawn-line store's map name and nothing refills it, so the map's
  // dialogs live in the file named ".xml".
  return String("pack0/dialog/.xml");
}

// parasXML also returns 1 when no row has the id, so the pointer test is what tells a found dialog
// from a missing one. That works only because clear() drops the previous line first.
bool CNPCDialog::LoadDialog(int id, EMContextType source) {
  clear();
  m_nDialogID = id;
  m_nContextType = source;
  return parasXML() == 1 && m_pCurLine != nullptr;
}

int CNPCDialog::parasXML() {
  const String path = DialogFilePath(m_nContextType);
  // rapidxml parses in place and its nodes point into this buffer, so the reader must outlive doc.
  // Being declared first, it is destroyed last.
  std::unique_ptr<gm::FileReader> reader(gm::FileReader::OpenReadFile(path));
  if (!reader) return 0;
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(gm::SkipUtf8Bom(reader->Data(), reader->Size()));
  } catch (const std::exception& e) {
    LOGI("dialog file %s unreadable: %s", path.c_str(), e.what());
    return 0;
  }
  const gm::XmlNode* root = doc.first_node("XML_STORY");
  if (!root) return 0;
  for (const gm::XmlNode* row = vq::FirstElement(root); row; row = vq::NextElement(row)) {
    // The first row with the id wins; the break below leaves later duplicates unread.
    if (vq::AttrInt(row, "ID") != m_nDialogID) continue;
    const String value = IsEnglish() ? vq::AttrText(row, "Value_En") : vq::AttrText(row, "Value");
    CDialogLine* line = new CDialogLine(m_nDialogID, vq::AttrInt(row, "ReferID"), vq::AttrText(row, "Name"),
                                        vq::AttrText(row, "Type"), vq::AttrText(row, "Speaker"), value,
                                        vq::AttrInt(row, "SkipAble"), vq::AttrInt(row, "Time"));
    m_pCurLine = line;
    addElement(line);
    break;
  }
  return 1;
}

// In mode 1 the dialog logic is switched off until the counter ends; on_scroolscreen_end switches
// it on again and starts the fade-in.
void CNPCDialog::on_scroolscreen() {
  if (m_nScrollMode == 1) {
    m_frameScroll.start();
    m_bLogicEnabled = 0;
  } else {
    on_dialog_fadein();
  }
}

void CNPCDialog::on_scroolscreen_end() {
  m_bLogicEnabled = 1;
  on_dialog_fadein();
}

void CNPCDialog::on_dialog_fadein() {
  if (NPCDialogLayer* screen = Screen()) {
    screen->setVisible(true);
    screen->showDialogBack();
  }
  // No node is shown yet: when this counter finishes, update() calls OnTouchDialogPanel, which
  // brings up the first one.
  m_frameFadeIn.start();
}

// The screen's contents go at once, but the line and the id stay until update() sees the counter
// finish and calls on_dialog_end.
void CNPCDialog::on_dialog_fadeout() {
  m_frameFadeOut.start();
  if (NPCDialogLayer* screen = Screen()) screen->hideAll();
}

void CNPCDialog::on_dialog_end() {
  if (NPCDialogLayer* screen = Screen()) screen->hide();
  clear();
  TSingleton<G>::Instance()->SetGamePlayingMode(PLAYING_MODE_NORMAL);
}

void CNPCDialog::update(float dt) {
  ++m_nFrameCount;
  if (m_frameScroll.running()) {
    m_frameScroll.tick();
    if (m_frameScroll.finished()) on_scroolscreen_end();
    // While the scroll runs, no other counter advances and no logic runs. The return also covers
    // the frame in which it ends, so the fade-in gets its first tick one update later.
    return;
  }
  if (m_frameFadeIn.running()) {
    m_frameFadeIn.tick();
    if (m_frameFadeIn.finished()) OnTouchDialogPanel();
  }
  if (m_frameFadeOut.running()) {
    m_frameFadeOut.tick();
    if (m_frameFadeOut.finished()) on_dialog_end();
  }
  if (m_frameTouch.running()) m_frameTouch.tick();
  if (m_frameDramaFlip.running()) {
    m_frameDramaFlip.tick();
    if (m_frameDramaFlip.finished()) on_dialog_dramaflip_end();
  }
  if (m_bLogicEnabled == 1) on_dialog_logic(dt);

  NPCDialogLayer* screen = Screen();
  if (!screen) return;
  // Only common dialogs keep the black backing. For the others it is switched off every frame, no
  // matter what turned it on.
  if (m_nContextType != CONTEXT_COMMON && IsVisible(screen->m_pBackBlack))
    screen->m_pBackBlack->setVisible(false);
  if (screen->isVisible() && screen->m_pBackDim && screen->m_pBackPink && screen->m_pBackBlue) {
    // The coloured backings follow the labels, pink for the NPC and blue for the SPC. As this is
    // worked out each frame, code that shows or hides a label need not touch them.
    screen->m_pBackPink->setVisible(IsVisible(screen->m_pNpcLabel));
    screen->m_pBackBlue->setVisible(IsVisible(screen->m_pSpcLabel));
  }
}

// The gate for player touches. Because of the touch counter, a quick double tap advances one node
// and not two.
void CNPCDialog::OnTouchDialogPanel() {
  if (m_frameFadeIn.running() || m_frameTouch.running() || m_frameDramaFlip.running() || m_bWaitSelect)
    return;
  on_dialog_touch();
}

void CNPCDialog::OnSelectButtonClick(int tag) {
  if (tag == 0) m_cSelectAnswer = '0';
  if (tag == 1) m_cSelectAnswer = '1';
  // Cleared before the dialog moves on, because the next node may be another question that sets
  // the flag again; clearing it afterwards would let touches skip that question.
  m_bWaitSelect = false;
  if (NPCDialogLayer* screen = Screen()) screen->setSelectBtnVisiable(false);
  on_dialog_touch();
}

// Lines with SkipAble 0 ignore the request. Unlike FinishDialog, skipping does not hand the id to
// the dialog module.
void CNPCDialog::SkipDialog() {
  if (m_pCurLine && m_pCurLine->m_nSkipAble != 0) on_dialog_fadeout();
}

void CNPCDialog::FinishDialog() {
  // clear() sets the id to -1, so finishing with no dialog loaded records nothing.
  if (m_nDialogID > 0) TSingleton<CProModule>::Instance()->m_DialogModule.addDialogID(m_nDialogID);
  on_dialog_fadeout();
}

// Having no line counts as being at the end. With three nodes, index 2 is the last.
bool CNPCDialog::IsLastContxtNode() const {
  return !m_pCurLine || m_nContextIndex >= m_pCurLine->getCount() - 1;
}

CDialogLine::ContextNode* CNPCDialog::GetLineContextNode() const {
  return m_pCurLine ? m_pCurLine->getNode(m_nContextIndex) : nullptr;
}

void CNPCDialog::on_dialog_touch() {
  NPCDialogLayer* screen = Screen();
  if (!screen) return;
  // Answer-gated lines that do not match, script lines and model lines that end on "runnextline"
  // go on to the next line in this loop, not by calling again, so a long script cannot run the
  // stack out.
  for (;;) {
    // Restarted on every pass, so the node that finally stays on screen gets the full touch delay
    // even after several skipped ones.
    m_frameTouch.start();
    if (!m_pCurLine || m_nContextIndex >= m_pCurLine->getCount()) {
      on_dialog_fadeout();
      return;
    }
    MoveToNextContextNode();
    CDialogLine::ContextNode* node = GetLineContextNode();
    // The normal end of a dialog: after three nodes the fourth step finds none and starts the
    // fade-out.
    if (!node) {
      on_dialog_fadeout();
      return;
    }
    String text = node->m_strText;
    if (text.length() > 0 && text.at(0) == '@') {
      // After answer 1, "@1Yes" loses its two marker characters and shows "Yes", while "@0No" is
      // passed over. A lone "@" is passed over too.
      if (text.length() < 2 || text.at(1) != m_cSelectAnswer) continue;
      text.remove(0, 2);
    }

    // Every node starts from a blank screen and its branch turns on just what it needs; otherwise
    // parts of the previous speaker would stay visible.
    SetVisible(screen->m_pWhisperLabel, false);
    SetVisible(screen->m_pBackground, false);
    SetVisible(screen->m_pBackBlack, false);
    screen->setNpcPanelVisiable(false);
    screen->setSpcPanelVisiable(false);
    screen->setSelectBtnVisiable(false);
    if (m_nContextType == CONTEXT_COMMON) SetVisible(screen->m_pBackBlack, true);

    const String command = node->m_strCommand;
    const String name = node->m_strName;
    // Whisper lines know only sys and selectbox. A node with any other command, or none, puts its
    // text in the whisper label and its name is not used.
    if (m_pCurLine->m_nType == CDialogLine::LINE_WHISPER) {
      if (command == "sys") {
        _runScriptCommands(text);
        continue;
      }
      if (command == "selectbox") {
        _ask();
        if (screen->m_pNpcLabel) screen->m_pNpcLabel->setString(FirstPiece(text, ":").c_str());
        return;
      }
      SetVisible(screen->m_pBackground, true);
      SetVisible(screen->m_pWhisperLabel, true);
      SetLabel(screen->m_pWhisperLabel, text, String(), 30);
      return;
    }
    if (command == "spc") {
      updateSPCDialogData(name, text);
    } else if (command == "npc") {
      updateNPCDialogData(name, text);
    } else if (command == "ogre") {
      screen->setNpcPanelVisiable(true);
      updateOGREDialogData(name, text);
    } else {
      // These nodes have no speaker, so the old speech is wiped; otherwise it would return with
      // the next panel shown.
      EmptyLabel(screen->m_pNpcLabel);
      EmptyLabel(screen->m_pSpcLabel);
      if (command == "sys") {
        _runScriptCommands(text);
        continue;
      }
      if (command == "selectbox") {
        // Of "Go in?:Yes:No" only "Go in?" reaches the label.
        const String question = FirstPiece(text, ":");
        _ask();
        SetLabel(screen->m_pNpcLabel, question, String::Format(" %s:\n", name.c_str()), 30);
        screen->setNpcPanelVisiable(true);
      } else if (command == "addchild") {
        // True means the commands ended on "runnextline", so the loop takes the next node at once.
        // Otherwise the function returns and the dialog waits for a touch.
        if (_runModelCommands(text)) continue;
      }
    }
    return;
  }
}

// The flag matters as much as the buttons: without it a touch on the panel would move past the
// question unanswered.
void CNPCDialog::_ask() {
  if (NPCDialogLayer* screen = Screen()) screen->setSelectBtnVisiable(true);
  m_bWaitSelect = true;
}

void CNPCDialog::_runScriptCommands(const String& text) {
  const StringArray commands = Split(text, ":");
  for (int i = 0; i < commands.count(); ++i) TSingleton<CWizard>::Instance()->Command(commands[i]);
}

bool CNPCDialog::_runModelCommands(const String& text) {
  const StringArray commands = Split(text, ":");
  if (commands.count() > 0) {
    const StringArray fields = Split(commands[0], ",");
    // The third comma field of the first command sets the flip length: "addmodel,7,90" runs it for
    // 90 frames, if the cap allows. A missing, zero or negative value leaves the counter
    // unstarted.
    if (fields.count() >= 3) {
      int frames = gm::StringParas::String2Int32(fields[2]);
      // Panel touches are ignored while the flip runs, so the cap limits how long a script can
      // lock the player out.
      if (frames > kMaxDramaFlipFrames) frames = kMaxDramaFlipFrames;
      if (frames > 0) {
        m_frameDramaFlip.m_iPeriod = frames;
        m_frameDramaFlip.start();
      }
    }
  }
  for (int i = 0; i < commands.count(); ++i) {
    const String& command = commands[i];
    LOGI("frame %d", m_nFrameCount);
    // "[wizard: run command]", in UTF-8 like the rest of our log.
    LOGI("【巫师：执行命令】%s", command.c_str());
    NPCDialogLayer* screen = Screen();
    if (!screen) return false;
    if (command.beginsWith("addmodel")) {
      screen->addChildByDialogCommand(command);
    } else if (command.beginsWith("delmodel")) {
      screen->delChildByDialogCommand(command);
    } else if (command.beginsWith("setmodel")) {
      screen->setChildByDialogCommand(command);
    } else if (command.beginsWith("runnextline")) {
      // Last of the line: nothing of this line is left to run, so the caller's loop goes on.
      if (i == commands.count() - 1) return true;
      // In the middle of a line the next node is handled right here, before the remaining
      // commands. In "addmodel:runnextline:setmodel" the setmodel therefore runs after that node
      // has been shown.
      on_dialog_touch();
    }
  }
  return false;
}

void CNPCDialog::updateSPCDialogData(String name, String text) {
  NPCDialogLayer* screen = Screen();
  if (!screen) return;
  const CTemplateOgre* speaker = FindTemplateByNamePart(name);
  // Without a matching template the name from the script is shown as it stands.
  const String shown = speaker ? speaker->mName : name;
  int maxPerLine = 30;
  // The marker is cut off before the label is filled, so it is never displayed, and the text is
  // then set at 20 per line instead of 30.
  if (text.beginsWith("<")) {
    text = StripFace(text);
    maxPerLine = 20;
  }
  SetLabel(screen->m_pSpcLabel, text, Title(shown), maxPerLine);
  screen->setSpcPanelVisiable(true);
}

void CNPCDialog::updateNPCDialogData(String name, String text) {
  NPCDialogLayer* screen = Screen();
  if (!screen) return;
  const CTemplateOgre* speaker = FindTemplateByNamePart(name);
  // Hidden first, so that a face left from an earlier node does not stay beside a speaker who has
  // none.
  screen->setNpcSpcFaceVisiable(false);
  // Without a template only the label appears, at 20 per line. With one, a face marker brings up
  // face and label, and a plain text the whole panel, both at 30. An empty name matches the first
  // template and so takes the second path.
  if (!speaker) {
    SetVisible(screen->m_pNpcLabel, true);
    SetLabel(screen->m_pNpcLabel, text, Title(name), 20);
    return;
  }
  if (text.beginsWith("<")) {
    text = StripFace(text);
    screen->setNpcSpcFaceVisiable(true);
    SetVisible(screen->m_pNpcLabel, true);
  } else {
    screen->setNpcPanelVisiable(true);
  }
  SetLabel(screen->m_pNpcLabel, text, Title(name), 30);
}

// Differs from an NPC line only through its caller, which has already turned on the NPC panel, so
// the panel shows even when no template matches.
void CNPCDialog::updateOGREDialogData(String name, String text) {
  updateNPCDialogData(name, text);
}
