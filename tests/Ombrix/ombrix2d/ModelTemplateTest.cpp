/*
 * Writes small Vumo documents to a scratch folder, loads them through the shared template cache
 * and checks the links, tracks, actions and looks read from them. The cache outlives a single test
 * and is keyed by the text of the path, so each document needs a path of its own. A failed read
 * still yields a template, so broken input is checked through empty content and captured log
 * lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "Ombrix2dFixture.h"
#include "engine/log/Log.h"

namespace {

using ombrix2dtest::WriteVumo;
using vq::CModel2dTpl;
using vq::LinkBuffer;

CModel2dTpl* Load(const std::string& path) {
  vq::CModel2dTplMgr* cache = TSingleton<vq::CModel2dTplMgr>::Instance();
  cache->add(path.c_str());
  return cache->get(path.c_str());
}

// Uses find, because operator[] would add a null entry for a missing name and change the link
// count.
LinkBuffer* Link(CModel2dTpl* tpl, const char* name) {
  auto it = tpl->m_links.find(name);
  return it == tpl->m_links.end() ? nullptr : it->second;
}

TEST(ModelTemplateTest, ElementsAreChosenByNamePrefixAndLinksNestWhateverTheirName) {
  testsupport::TempDir dir;
  CModel2dTpl* tpl =
      Load(WriteVumo(dir, "m.2dm",
                     "<Links Name=\"Root\" Type=\"Images\" Pos=\"10,20\" KeyPoint=\"3.7,-2.9\" "
                     "    Filename=\"data\\res\\a.txg|f\">"
                     "  <Part Name=\"Child\" Type=\"image\" Pos=\"5\" iRot=\"12.7\"/>"
                     "</Links>"
                     "<Link Name=\"Second\"/>"
                     "<Lin Name=\"NoLink1\"/><link Name=\"NoLink2\"/><Key Name=\"NoLink3\"/>"
                     "<Tracks Name=\"t\" CycleType=\"loop\" Init=\"1\">"
                     "  <K1 Time=\"5\" iRot=\"7\" iPos=\"1,2\" iScale=\"2,3\" iColor=\"red\"/><K2/>"
                     "</Tracks>"
                     "<Action Name=\"a\" TotalFrame=\"9\"><B Name=\"Root\" BindTrack=\"t\"/></Action>"
                     "<Looks Name=\"l\"><U Name=\"Root\" Visible=\"1\"/><U Name=\"Child\" "
                     "Visible=\"True\"/><U Name=\"Second\"/></Looks>"));
  ASSERT_NE(tpl, nullptr);
  // Root, Child and Second. "Links" passes because it begins with "Link"; "Lin", "link" and "Key"
  // do not, while "Part" counts because it sits inside a link.
  EXPECT_EQ(tpl->m_links.size(), 3u);
  ASSERT_NE(tpl->m_pRootLink, nullptr);
  EXPECT_EQ(tpl->m_pRootLink->m_name, "Root");

  LinkBuffer* root = tpl->m_pRootLink;
  EXPECT_EQ(root->m_iType, LinkBuffer::LinkType_Image);
  EXPECT_EQ(root->m_fx, 10.0f);
  // The y of Pos and KeyPoint changes sign: 20 becomes -20, and -2.9 becomes 2.9, cut to 2.
  EXPECT_EQ(root->m_fy, -20.0f);
  EXPECT_EQ(root->m_iKeyPointX, 3);
  EXPECT_EQ(root->m_iKeyPointY, 2);
  EXPECT_EQ(root->m_fileName, "data/res/a.txg|f");
  ASSERT_EQ(root->getCount(), 1);
  LinkBuffer* child = Link(tpl, "Child");
  EXPECT_EQ(root->getElement(0), child);
  // Type is case-sensitive: "image" reads as none, although "Images" above reads as an image.
  EXPECT_EQ(child->m_iType, LinkBuffer::LinkType_None);
  EXPECT_EQ(child->m_fx, 5.0f);
  EXPECT_EQ(child->m_fy, 0.0f);
  EXPECT_EQ(child->m_iRot, 12);
  EXPECT_EQ(Link(tpl, "Second")->m_iType, LinkBuffer::LinkType_None);

  ASSERT_EQ(tpl->m_tracks.count("t"), 1u);
  vq::TrackBuffer* track = tpl->m_tracks["t"];
  EXPECT_EQ(track->m_cycleType, "loop");
  // Init="1" does not count as true, and neither does Visible="1" below, where "True" does.
  EXPECT_FALSE(track->m_bInit);
  ASSERT_EQ(track->getCount(), 2);
  vq::FrameBuffer* key = track->getFrame(0);
  EXPECT_EQ(key->m_name, "K1");
  EXPECT_EQ(key->m_iTime, 5);
  EXPECT_EQ(key->m_iRot, 7);
  EXPECT_EQ(key->m_fy, -2.0f);
  EXPECT_EQ(key->m_fScaleX, 2.0f);
  EXPECT_EQ(key->m_colorText, "red");
  EXPECT_EQ(key->m_color.r, 1.0f);
  vq::FrameBuffer* bare = track->getFrame(1);
  EXPECT_EQ(bare->m_iTime, 0);
  // A key without iScale gets scale 0, not 1.
  EXPECT_EQ(bare->m_fScaleX, 0.0f);
  EXPECT_EQ(bare->m_fScaleY, 0.0f);

  vq::ActionBuffer* action = tpl->m_actions["a"];
  EXPECT_EQ(action->m_iTotalFrame, 9);
  EXPECT_EQ(static_cast<vq::ModelBuffer*>(action->getElement(0))->m_bindTrack, "t");
  vq::LooksBuffer* looks = tpl->m_looks["l"];
  ASSERT_EQ(looks->getCount(), 3);
  bool visible[3];
  for (int i = 0; i < 3; ++i) visible[i] = static_cast<vq::UnitBuffer*>(looks->getElement(i))->m_bVisible;
  EXPECT_FALSE(visible[0]);
  EXPECT_TRUE(visible[1]);
  EXPECT_FALSE(visible[2]);
}

TEST(ModelTemplateTest, ALaterTrackOfTheSameNameReplacesTheFirst) {
  testsupport::TempDir dir;
  CModel2dTpl* tpl = Load(WriteVumo(dir, "m.2dm",
                                    "<Link Name=\"R\"/><Track Name=\"t\" CycleType=\"loop\"/>"
                                    "<Track Name=\"t\" CycleType=\"none\"><K/></Track>"));
  // The first track has no keys, so the type "none" and the single key both come from the second.
  ASSERT_EQ(tpl->m_tracks.size(), 1u);
  EXPECT_EQ(tpl->m_tracks["t"]->m_cycleType, "none");
  EXPECT_EQ(tpl->m_tracks["t"]->getCount(), 1);
}

TEST(ModelTemplateTest, KeyPointsPastTheIntRangeSaturate) {
  struct Case {
    const char* keyPoint;
    int x;
    int y;  // the file's y turned upwards
  };
  // The sign of y turns before the limit applies: in the second row 1e30 becomes -1e30 and then
  // INT_MIN, whereas limiting first and negating after would give INT_MIN + 1. A nan reads as 0,
  // and fractions are cut towards zero, -7.9 to -7. The limit matters because converting an
  // out-of-range float to int is undefined in C++.
  const Case cases[] = {
      {"1e30,-1e30", INT_MAX, INT_MAX},
      {"-1e30,1e30", INT_MIN, INT_MIN},
      {"nan,-inf", 0, INT_MAX},
      {"-7.9,7.9", -7, -7},
  };
  testsupport::TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyPoint);
    // A new file name per case, as the cache would answer a repeated path with the first template.
    CModel2dTpl* tpl = Load(WriteVumo(dir, "k" + std::to_string(n++) + ".2dm",
                                      std::string("<Link Name=\"L\" KeyPoint=\"") + c.keyPoint + "\"/>"));
    ASSERT_NE(Link(tpl, "L"), nullptr);
    EXPECT_EQ(Link(tpl, "L")->m_iKeyPointX, c.x);
    EXPECT_EQ(Link(tpl, "L")->m_iKeyPointY, c.y);
  }
}

TEST(ModelTemplateTest, ADuplicateLinkNameIsSkippedWithItsChildren) {
  testsupport::TempDir dir;
  std::string path = WriteVumo(dir, "dup.2dm",
                               "<Link Name=\"R\"><P Name=\"A\" Pos=\"1,0\"/>"
                               "  <P Name=\"A\" Pos=\"2,0\"><Q Name=\"Lost\"/></P></Link>");
  engine::log::Capture cap;
  CModel2dTpl* tpl = Load(path);
  EXPECT_TRUE(cap.Has("model " + path + " : duplicate link A skipped with its children"));
  // R and the first A. Lost sits inside the second A, so it never enters the map.
  EXPECT_EQ(tpl->m_links.size(), 2u);
  EXPECT_EQ(tpl->m_links.count("Lost"), 0u);
  EXPECT_EQ(tpl->m_pRootLink->getCount(), 1);
  EXPECT_EQ(tpl->m_links["A"]->m_fx, 1.0f);
}

TEST(ModelTemplateTest, EachFileNameIsReadOnceEvenWhenItFails) {
  testsupport::TempDir dir;
  std::string path = WriteVumo(dir, "once.2dm", "<Link Name=\"R\"/><Link Name=\"Other\"/>");
  engine::log::Capture cap;
  CModel2dTpl* tpl = Load(path);
  EXPECT_EQ(Load(path), tpl);
  EXPECT_EQ(cap.Count("try open file : " + path), 1);
  EXPECT_EQ(tpl->m_pRootLink->m_name, "R");  // the first top-level link
  EXPECT_EQ(tpl->m_links.count("Other"), 1u);
  // Another spelling of the path is another entry.
  EXPECT_NE(Load(dir.path() + "/./once.2dm"), tpl);

  std::string missing = dir.file("missing.2dm");
  cap.Clear();
  CModel2dTpl* empty = Load(missing);
  ASSERT_NE(empty, nullptr);
  // A failed read is cached as a template without a root link, so a non-null pointer alone does
  // not mean the file was read.
  EXPECT_EQ(empty->m_pRootLink, nullptr);
  EXPECT_EQ(Load(missing), empty);
  EXPECT_EQ(cap.Count("open file fail : " + missing), 1);
}

TEST(ModelTemplateTest, MalformedOrForeignDocumentsReadAsEmpty) {
  testsupport::TempDir dir;
  std::string broken = dir.file("broken.2dm");
  testsupport::WriteFile(broken, "<Vumo><Link Name=\"R\"></Vumo>");
  engine::log::Capture cap;
  CModel2dTpl* tpl = Load(broken);
  // R stands before the fault in the document, yet nothing of it is kept.
  EXPECT_EQ(tpl->m_pRootLink, nullptr);
  EXPECT_TRUE(tpl->m_links.empty());
  bool logged = false;
  // The text must begin with this; whatever follows the path is left open.
  for (const std::string& text : cap.Texts()) logged |= text.find("xml parse error in " + broken) == 0;
  EXPECT_TRUE(logged);

  std::string other = dir.file("other.2dm");
  // Well-formed, but the root element is not Vumo, so the link is ignored.
  testsupport::WriteFile(other, "<Model><Link Name=\"R\"/></Model>");
  EXPECT_EQ(Load(other)->m_pRootLink, nullptr);
}

}  // namespace
