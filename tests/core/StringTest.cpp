/*
 * Pins down the copy-on-write string, its search, edit and format calls, and the character
 * functions beneath it, for 8, 16 and 32-bit units. Copies share one reference-counted block and a
 * writer takes its own block first; block addresses, share counts and capacities are therefore
 * checked along with the text. Many cases sit at an edge such as a full block, a source inside the
 * string itself, or a position at or past the end.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>

#include "core/gmString.h"

using gm::String;

namespace {

String Repeat(char c, int n) {
  return String(std::string(n, c).c_str());
}

}  // namespace

TEST(StringShare, CopiesShareOneBlockAndWritersCopyFirst) {
  String a("hello");
  // The count is of the other owners, so a sole owner has 0.
  EXPECT_EQ(a.shareCount(), 0);
  {
    String b(a);
    EXPECT_EQ(b.c_str(), a.c_str());
    EXPECT_EQ(a.shareCount(), 1);
    b += " world";
    EXPECT_NE(b.c_str(), a.c_str());
    EXPECT_STREQ(a.c_str(), "hello");
    EXPECT_STREQ(b.c_str(), "hello world");
    // The write moved b to a block of its own and gave up its share of this one.
    EXPECT_EQ(a.shareCount(), 0);

    String c(a);
    c.setChar(0, 'j');
    EXPECT_STREQ(a.c_str(), "hello");
    EXPECT_STREQ(c.c_str(), "jello");
    // The private copy takes over the capacity of the shared block instead of shrinking to the
    // text.
    EXPECT_EQ(c.capacity(), a.capacity());
  }
  EXPECT_EQ(a.shareCount(), 0);

  String d("x");
  d = a;
  EXPECT_EQ(a.shareCount(), 1);
  String& alias = d;
  // Releasing the old block before taking the new one would be wrong here, as both are the same.
  d = alias;  // self-assignment keeps the share
  EXPECT_EQ(a.shareCount(), 1);
  EXPECT_STREQ(d.c_str(), "hello");
}

// Null, an empty literal, an empty format result and a string with all its text removed must end
// up on the same block, so being empty costs no allocation.
TEST(StringShare, EveryEmptyStringUsesTheStaticBlock) {
  String def;
  String fromNull(static_cast<const char*>(nullptr));
  String fromEmpty("");
  String formatted = String::Format("%s", "");
  String removed("ab");
  removed.remove(0, 2);
  for (const String* s : std::initializer_list<const String*>{&def, &fromNull, &fromEmpty, &formatted,
                                                              &removed, &String::EmptyString()}) {
    EXPECT_TRUE(s->usesEmptyRep());
    EXPECT_TRUE(s->empty());
    EXPECT_STREQ(s->c_str(), "");
  }
  // All empty strings of the process share this block, so only the difference is meaningful, not
  // the count itself.
  int before = def.shareCount();
  {
    String more[3];
    EXPECT_EQ(def.shareCount(), before + 3);
  }
  EXPECT_EQ(def.shareCount(), before);

  // The first write into an empty string always takes a fresh block.
  String one;
  one += 'a';
  EXPECT_FALSE(one.usesEmptyRep());
  EXPECT_EQ(one.capacity(), 32);
  EXPECT_TRUE(def.usesEmptyRep());
}

TEST(StringGrowth, AppendGrowsToExactlyTheNeededSize) {
  String s = Repeat('a', 40);
  EXPECT_EQ(s.capacity(), 40);
  s += 'b';
  // Past the first 32, growth adds no reserve: the next character would need a new block again.
  EXPECT_EQ(s.capacity(), 41);
  EXPECT_EQ(s.length(), 41);

  String small("abc");
  const char* block = small.c_str();
  small += "def";  // private with room: stays in place
  EXPECT_EQ(small.c_str(), block);
  EXPECT_EQ(small.capacity(), 32);
  // The count limits the append, so only two of the three characters are taken.
  small.append("xyz", 2);
  EXPECT_STREQ(small.c_str(), "abcdefxy");
  EXPECT_EQ((String("ab") + "cd" + String("ef") + 'g'), "abcdefg");
  EXPECT_EQ(("<" + String("x")), "<x");
}

// Appending text that lives inside the string itself, with and without a new block.
TEST(StringGrowth, AppendingFromItselfIsSafe) {
  String roomy("abc");
  // This fits in place, so the write starts on the terminator of the text being read; its length
  // has to be known beforehand.
  roomy += roomy;
  EXPECT_EQ(roomy, "abcabc");

  String full = Repeat('x', 32);
  // 64 characters do not fit in 32, so a new block is needed while the old one is still the
  // source. It may be released only after the copy.
  full += full;
  EXPECT_EQ(full.length(), 64);
  EXPECT_EQ(full, Repeat('x', 64));

  String tail = Repeat('y', 31) + "z";
  ASSERT_EQ(tail.capacity(), 32);
  // Offset 30 holds "yz", the last two characters. Appending them to a full block gives 34, again
  // with the source in the old block.
  tail.append(tail.c_str() + 30, 2);
  EXPECT_EQ(tail, Repeat('y', 31) + "zyz");

  String shared("pq");
  String keep(shared);
  shared += shared.c_str();
  EXPECT_EQ(shared, "pqpq");
  EXPECT_EQ(keep, "pq");

  String assigned = Repeat('m', 40);
  // The new value is the end of the old one, so the old block must outlive the copy.
  assigned = assigned.c_str() + 38;
  EXPECT_EQ(assigned, "mm");
}

TEST(StringFormat, FormatsAndRetriesWithAFreshArgumentList) {
  String s = String::Format("%d-%s-%.2f", 7, "x", 1.5);
  EXPECT_EQ(s, "7-x-1.50");
  EXPECT_EQ(s.capacity(), 256);

  struct Case {
    int length;
    int capacity;
  };
  // The buffer starts at 256 and doubles until the text is shorter than it: 255 fits, 256 needs
  // 512, and 600 goes on to 1024. The result keeps the buffer's capacity.
  for (Case c : {Case{255, 256}, Case{256, 512}, Case{300, 512}, Case{600, 1024}, Case{2000, 2048}}) {
    // "42" adds the last two characters of the wanted length.
    std::string body(c.length - 2, 'q');
    // The argument after the long text shows whether the retry read the arguments again.
    String f = String::Format("%s%d", body.c_str(), 42);
    EXPECT_EQ(f.length(), c.length);
    EXPECT_EQ(f.capacity(), c.capacity) << c.length;
    EXPECT_EQ(std::string(f.c_str()), body + "42");
  }
}

TEST(StringFormat, FormatErrorGivesTheEmptyString) {
  const wchar_t bad[] = {0x20AC, 0};  // not representable in the C locale
  // The conversion error makes the C formatter return a negative number, which must not be
  // mistaken for a buffer that is too small.
  String s = String::Format("a%lsb", bad);
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(s.usesEmptyRep());
  EXPECT_TRUE(String::Format(nullptr).empty());
}

TEST(StringEdit, RemoveAndReplacePrefix) {
  struct Case {
    int pos, count;
    const char* expected;
  };
  // A count past the end is cut to the rest of the text. A position at or past the end, a negative
  // one or a zero count changes nothing.
  for (Case c : {Case{2, 100, "ab"}, Case{0, 2, "cdef"}, Case{6, 1, "abcdef"}, Case{1, 1, "acdef"},
                 Case{0, 6, ""}, Case{7, 1, "abcdef"}, Case{-1, 1, "abcdef"}, Case{2, 0, "abcdef"}}) {
    String s("abcdef");
    String other(s);
    s.remove(c.pos, c.count);
    EXPECT_EQ(s, c.expected) << c.pos << "," << c.count;
    EXPECT_EQ(other, "abcdef");
  }

  String path("abc/def");
  String copy(path);
  path.replacePrefix(3, "xyz/");
  // Only "abc" is replaced; the slash after it stays and meets the one in the new prefix.
  EXPECT_EQ(path, "xyz//def");
  EXPECT_EQ(copy, "abc/def");
  // A length beyond the text is cut to it, so the whole text is replaced.
  EXPECT_EQ(String("abc").replacePrefix(99, "q"), "q");
  EXPECT_TRUE(String("abc").replacePrefix(3, String()).usesEmptyRep());

  String win("a\\b\\c");
  String keep(win);
  win.replaceChar('\\', '/');
  EXPECT_EQ(win, "a/b/c");
  EXPECT_EQ(keep, "a\\b\\c");
}

TEST(StringSearch, BeginsWithAndFind) {
  struct Prefix {
    const char* text;
    const char* prefix;
    bool expected;
  };
  for (Prefix p : {Prefix{"abc", "", true}, Prefix{"", "", true}, Prefix{"ab", "abc", false},
                   Prefix{"abc", "ab", true}, Prefix{"abc", "abc", true}, Prefix{"abc", "b", false}}) {
    EXPECT_EQ(String(p.text).beginsWith(p.prefix), p.expected) << p.text << " / " << p.prefix;
  }
  EXPECT_TRUE(String("file.png").endsWith(".png"));
  EXPECT_FALSE(String("png").endsWith(".png"));

  String s("abcabc");
  EXPECT_EQ(s.find('c'), 2);
  EXPECT_EQ(s.find('c', 3), 5);
  // A start equal to the length is allowed and finds nothing.
  EXPECT_EQ(s.find('c', 6), -1);
  EXPECT_EQ(s.find('z'), -1);
  EXPECT_EQ(s.rfind('a'), 3);
  EXPECT_EQ(s.find("bc"), 1);
  EXPECT_EQ(s.find("bc", 2), 4);
  EXPECT_EQ(s.find("ca"), 2);
  EXPECT_EQ(s.find("cab"), 2);
  EXPECT_EQ(s.find("abd"), -1);
  // Candidates near the end never compare past it.
  EXPECT_EQ(s.find("bcd"), -1);
  EXPECT_EQ(s.find("cc"), -1);
  EXPECT_EQ(String("ab").find("abc"), -1);
  // The first character matches at 0 and 1, but the second fails there; the search must resume one
  // further on, not after the failed match.
  EXPECT_EQ(String("aaab").find("ab"), 2);
  String full = Repeat('a', 31) + "b";
  ASSERT_EQ(full.capacity(), 32);
  // The 41-character needle matches its first character at index 31, the last of a full block, so
  // comparing on would leave the block.
  EXPECT_EQ(full.find((String("b") + Repeat('c', 40)).c_str()), -1);
  EXPECT_EQ(full.find("b"), 31);
  EXPECT_EQ(String().find("a"), -1);
  // The terminator is not part of the text and cannot be found.
  EXPECT_EQ(String().find('\0'), -1);
}

TEST(StringCompare, OrdersLikeStrcmp) {
  EXPECT_TRUE(String("abc") == "abc");
  EXPECT_TRUE("abc" == String("abc"));
  EXPECT_TRUE(String("abc") != String("abd"));
  EXPECT_TRUE(String() == "");
  EXPECT_TRUE(String("a") < String("b"));
  EXPECT_TRUE(String("aa") > String("a"));
  EXPECT_TRUE(String("\xe4") > String("z"));  // bytes compare unsigned, as strcmp does

  std::map<String, int> m;
  m[String("b")] = 2;
  m[String("aa")] = 1;
  m[String("c")] = 3;
  std::string order;
  for (auto& kv : m) order += kv.first.c_str();
  EXPECT_EQ(order, "aabc");
}

TEST(CharFunctions, ByteForms) {
  using namespace gm;
  struct Case {
    const char* a;
    const char* b;
    int caseCmp;
  };
  // The result is exactly -1, 0 or 1. "[" lies between the upper and lower case letters and sorts
  // before "a", so folding goes to lower case. Bytes outside ASCII are not folded, which keeps
  // 0xC4 and 0xE4 apart.
  for (Case c : {Case{"Abc", "aBC", 0}, Case{"a", "", 1}, Case{"", "a", -1}, Case{"abc", "abd", -1},
                 Case{"Z", "a", 1}, Case{"[", "a", -1}, Case{"\xc4", "\xe4", -1}}) {
    EXPECT_EQ(gmStrCaseCmp(c.a, c.b), c.caseCmp) << c.a << " / " << c.b;
  }
  EXPECT_LT(gmStrCmp("a", "b"), 0);
  EXPECT_EQ(gmToLower('Q'), 'q');
  EXPECT_EQ(gmToLower('['), '[');
  EXPECT_EQ(gmToUpper('q'), 'Q');
  EXPECT_EQ(gmToUpper('{'), '{');
  EXPECT_EQ(gmToLower(static_cast<char>('\xc4')), '\xc4');
  // The c is at index 2, just outside the two bytes searched.
  EXPECT_EQ(gmMemChr("abc", 'c', 2), nullptr);
}

TEST(CharFunctions, WideForms) {
  using namespace gm;
  typedef unsigned short U;
  const U b[] = {'b', 0}, aa[] = {'a', 'a', 0}, ab[] = {'a', 'b', 0}, AB[] = {'A', 'B', 0}, empty[] = {0};
  EXPECT_EQ(gmStrCmp(b, aa), -1);  // shorter first, unlike the byte form
  EXPECT_EQ(gmStrCmp(aa, b), 1);
  EXPECT_EQ(gmStrCmp(aa, ab), -1);
  EXPECT_EQ(gmStrCmp(ab, ab), 0);
  EXPECT_EQ(gmStrCmp(ab, AB), 1);
  EXPECT_EQ(gmStrCaseCmp(ab, AB), 0);
  EXPECT_EQ(gmStrCaseCmp(ab, empty), 1);
  EXPECT_EQ(gmStrLen(aa), 2u);
  EXPECT_EQ(gmToLower(static_cast<U>('M')), 'm');
  EXPECT_EQ(gmToUpper(static_cast<U>(0x00e4)), 0x00e4);

  // Aligned, unaligned and overlapping copies all give every unit.
  alignas(4) U src[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Offset 1 moves the target two bytes off its 4-byte alignment, and nine units leave an odd one
  // at the end.
  for (int offset : {0, 1}) {
    alignas(4) U dst[10] = {};
    gmMemCpy(dst + offset, src, 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dst[i + offset], src[i]);
  }
  U fill[5];
  // The two bytes of 0x1234 differ, so a fill by single bytes would show.
  gmMemSet(fill, 0x1234, 5);
  EXPECT_EQ(fill[4], 0x1234);
  EXPECT_EQ(gmMemChr(src, static_cast<U>(9), 8), nullptr);
  EXPECT_EQ(gmMemChr(src, static_cast<U>(9), 9), src + 8);
  EXPECT_EQ(gmMemCmp(src, src, 9), 0);
}

TEST(WideString, SixteenAndThirtyTwoBitForms) {
  typedef gm::TStringBase<unsigned short> W;
  const unsigned short hi[] = {'h', 'i', 0};
  W w(hi);
  W copy(w);
  w += hi;
  EXPECT_EQ(w.length(), 4);
  EXPECT_EQ(copy.length(), 2);
  EXPECT_EQ(w.find(hi), 0);
  EXPECT_EQ(w.find(hi, 1), 2);
  EXPECT_TRUE(W::Format(hi).empty());  // no wide printf
  EXPECT_TRUE(W() < W(hi));

  typedef gm::TStringBase<unsigned int> U;
  // 0x1F600 does not fit in 16 bits but is one unit here, so removing one unit leaves just the x.
  const unsigned int cp[] = {0x1F600, 'x', 0};
  U u(cp);
  u.remove(0, 1);
  EXPECT_EQ(u.length(), 1);
  EXPECT_EQ(u[0], static_cast<unsigned int>('x'));
  EXPECT_TRUE(U().usesEmptyRep());
}
