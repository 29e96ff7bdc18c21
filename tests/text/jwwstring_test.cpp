#include "text/jwwstring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/bytebuilder.h"
#include "support/testfiles.h"
#include "tests/text/textcases.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::S;
using test::U;
using namespace std::string_view_literals;

std::string Letters(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

std::u16string Kana(size_t n) {
  std::u16string s(n, u'\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(0x3041 + i % 80);
  return s;
}

// The prefix bytes spelled out, then the text's own bytes.
std::vector<uint8_t> Prefixed(std::initializer_list<uint8_t> prefix, const JwwString& text) {
  return Bytes().bytes(prefix).chars(text.bytes).data();
}

std::vector<uint8_t> Write(const JwwString& text, StringForm form) {
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  WriteString(out, text, form, "a string");
  out.Close();
  return sink;
}

struct FormCase {
  const char* name;
  JwwString text;
  std::vector<uint8_t> bytes;
};

// Each text and its exact bytes: the writer must produce them, the reader must give
// the text back and stop right after them.
std::vector<FormCase> WrittenForms() {
  JwwString s254 = S(Letters(254)), s255 = S(Letters(255)), s256 = S(Letters(256));
  JwwString s300 = S(Letters(300)), s65533 = S(Letters(0xFFFD)), s65534 = S(Letters(0xFFFE));
  JwwString s65536 = S(Letters(0x10000));
  JwwString u254 = U(Kana(254)), u255 = U(Kana(255)), u65534 = U(Kana(0xFFFE));
  return {
      {"empty", S(""), {0x00}},
      {"254 bytes", s254, Prefixed({0xFE}, s254)},
      {"255 bytes", s255, Prefixed({0xFF, 0xFF, 0x00}, s255)},
      {"256 bytes", s256, Prefixed({0xFF, 0x00, 0x01}, s256)},
      {"300 bytes", s300, Prefixed({0xFF, 0x2C, 0x01}, s300)},
      {"65533 bytes", s65533, Prefixed({0xFF, 0xFD, 0xFF}, s65533)},
      {"65534 bytes take the long form", s65534,
       Prefixed({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}, s65534)},
      {"65536 bytes", s65536, Prefixed({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, s65536)},
      {"zero bytes inside", S("a\0\x82\0"sv), {0x04, 'a', 0x00, 0x82, 0x00}},
      {"empty memo", U(u""), {0xFF, 0xFE, 0xFF, 0x00}},
      {"layer name of a real drawing", U(u"\u901A\u308A\u82AF"),
       {0xFF, 0xFE, 0xFF, 0x03, 0x1A, 0x90, 0x8A, 0x30, 0xAF, 0x82}},
      {"254 units", u254, Prefixed({0xFF, 0xFE, 0xFF, 0xFE}, u254)},
      {"255 units", u255, Prefixed({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}, u255)},
      {"65534 units take the long form", u65534,
       Prefixed({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}, u65534)},
  };
}

TEST(ArchiveString, WritesEachLengthInItsForm) {
  for (const FormCase& c : WrittenForms()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> got = Write(c.text, c.text.form);
    EXPECT_EQ(got.size(), c.bytes.size());
    EXPECT_TRUE(got == c.bytes) << test::HexBytes(got) << "\nexpected " << test::HexBytes(c.bytes);
  }
}

TEST(ArchiveString, ReadsEachLengthForm) {
  std::vector<FormCase> cases = WrittenForms();
  // Forms that other writers use for short texts.
  cases.push_back({"uint16 length below 255", S("abc"), {0xFF, 0x03, 0x00, 'a', 'b', 'c'}});
  cases.push_back({"uint32 length below 65534", S("abcde"),
                   Bytes().bytes({0xFF, 0xFF, 0xFF}).u32(5).chars("abcde").data()});
  cases.push_back({"unicode uint16 length", U(u"AB"),
                   {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 0x41, 0x00, 0x42, 0x00}});
  cases.push_back({"unicode uint32 length", U(u"AB"),
                   Bytes()
                       .bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF})
                       .u32(2).u16(0x41).u16(0x42).data()});
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> data = c.bytes;
    data.push_back(0xA5);  // whatever follows the string
    ArchiveReader in = ArchiveReader::FromMemory(data.data(), data.size());
    JwwString got = ReadRawString(in, "a string");
    EXPECT_EQ(got.form, c.text.form);
    EXPECT_TRUE(got == c.text) << test::Dump(got).substr(0, 80);
    EXPECT_EQ(in.Offset(), c.bytes.size());
  }
}

// From a file, whose reader holds 64 KiB at a time: each form read into a string
// that holds another text, with the edge of the reader's buffer before, inside and
// after its length prefix and inside its bytes.
TEST(ArchiveString, ReadsEachLengthFormAcrossTheEdgeOfTheBuffer) {
  constexpr size_t kWindow = 1 << 16;
  test::ScratchDir dir;
  const std::string path = dir.file("strings.bin");
  for (const FormCase& c : WrittenForms()) {
    if (c.bytes.size() > 1000) continue;  // the long forms take the same paths
    for (size_t into = 0; into <= std::min<size_t>(c.bytes.size(), 12); ++into) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(into) + " bytes before the edge");
      std::vector<uint8_t> file(kWindow - into, 0x5A);
      file.insert(file.end(), c.bytes.begin(), c.bytes.end());
      file.push_back(0xA5);
      test::WriteFile(path, file);
      ArchiveReader in = ArchiveReader::OpenFile(path);
      std::vector<uint8_t> padding(kWindow - into);
      in.Read(padding.data(), padding.size(), "the padding");
      JwwString got = U(u"an earlier text");
      ReadRawStringInto(in, got, "a string");
      EXPECT_TRUE(got == c.text) << test::Dump(got).substr(0, 80);
      EXPECT_EQ(in.Offset(), kWindow - into + c.bytes.size());
    }
  }
}

// A run of strings read together gives what reading them one by one gives: empty
// ones of both forms among others, one that read cleaning changes, and the edge of the
// reader's buffer at every byte of the run. A string cut short names its own index.
TEST(ArchiveString, ARunOfStringsReadsAsEachAlone) {
  constexpr size_t kWindow = 1 << 16;
  const std::vector<std::vector<uint8_t>> stored = {
      {0x00}, {0xFF, 0xFE, 0xFF, 0x00}, {0x03, 'a', 0x09, 'b'}, {0x00},
      {0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00}, {0xFF, 0x00, 0x00}, {0x00},
  };
  const std::vector<JwwString> expected = {S(""), U(u""), S("ab"), S(""), U(u"A"), S(""), S("")};
  std::vector<uint8_t> run;
  for (const auto& b : stored) run.insert(run.end(), b.begin(), b.end());
  test::ScratchDir dir;
  const std::string path = dir.file("run.bin");
  for (size_t into = 0; into <= run.size(); ++into) {
    SCOPED_TRACE(std::to_string(into) + " bytes before the edge");
    std::vector<uint8_t> file(kWindow - into, 0x5A);
    file.insert(file.end(), run.begin(), run.end());
    file.push_back(0xA5);
    test::WriteFile(path, file);
    ArchiveReader in = ArchiveReader::OpenFile(path);
    in.Skip(kWindow - into, "the padding");
    std::vector<JwwString> got(stored.size(), U(u"an earlier text"));
    ReadStringsInto(
        in, got.size(), [&](size_t i) -> JwwString& { return got[i]; },
        [](size_t i) { return What("string ", static_cast<int64_t>(i)); });
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(got[i] == expected[i]) << i << ": " << test::Dump(got[i]);
    }
    EXPECT_EQ(in.Offset(), kWindow - into + run.size());
  }
  std::vector<uint8_t> cut(run.begin(), run.begin() + 14);  // inside the units of string 4
  ArchiveReader in = ArchiveReader::FromMemory(cut.data(), cut.size());
  std::vector<JwwString> got(stored.size());
  try {
    ReadStringsInto(
        in, got.size(), [&](size_t i) -> JwwString& { return got[i]; },
        [](size_t i) { return What("string ", static_cast<int64_t>(i)); });
    ADD_FAILURE() << "read a cut run";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "unexpected end of file at offset 0xe while reading string 4");
  }
}

TEST(ArchiveString, AStringThatCannotBeReadLeavesTheOneItWasReadInto) {
  for (const FormCase& c : WrittenForms()) {
    if (c.bytes.size() < 2) continue;
    SCOPED_TRACE(c.name);
    ArchiveReader in = ArchiveReader::FromMemory(c.bytes.data(), c.bytes.size() - 1);
    JwwString got = S("kept");
    EXPECT_THROW(ReadStringInto(in, got, "a string"), IoError);
    EXPECT_TRUE(got == S("kept"));
  }
}

// A text held in the other form is converted on the way out; what code page 932
// cannot hold becomes "?".
TEST(ArchiveString, ConvertsTextsOfTheOtherForm) {
  struct Case {
    const char* name;
    JwwString text;
    StringForm form;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"kana into unicode", S("A\x82\xA0"), StringForm::Unicode,
       {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42, 0x30}},
      {"empty into unicode", S(""), StringForm::Unicode, {0xFF, 0xFE, 0xFF, 0x00}},
      {"invalid byte into unicode", S("\x80"), StringForm::Unicode,
       {0xFF, 0xFE, 0xFF, 0x01, 0xFD, 0xFF}},
      {"kanji into shift-jis", U(u"A\u901A"), StringForm::ShiftJis, {0x03, 0x41, 0x92, 0xCA}},
      {"accent becomes ?", U(u"\u00E9\u901A"), StringForm::ShiftJis, {0x03, 0x3F, 0x92, 0xCA}},
      {"surrogate pair becomes one ?", U(u"\U0001F600x"), StringForm::ShiftJis, {0x02, 0x3F, 'x'}},
      {"lone high surrogate becomes ?", U(u"a\xD800"), StringForm::ShiftJis, {0x02, 'a', 0x3F}},
      {"empty into shift-jis", U(u""), StringForm::ShiftJis, {0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> got = Write(c.text, c.form);
    EXPECT_TRUE(got == c.bytes) << test::HexBytes(got);
  }
}

TEST(ArchiveString, ReadStringCleansAndRawStringKeepsEverything) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    JwwString raw;
    JwwString cleaned;
  } cases[] = {
      {"tab", {0x03, 'a', 0x09, 'b'}, S("a\tb"), S("ab")},
      {"lone lead byte at the end", {0x02, 'a', 0x82}, S("a\x82"), S("a")},
      {"unicode tab", {0xFF, 0xFE, 0xFF, 0x03, 0x61, 0x00, 0x09, 0x00, 0x62, 0x00}, U(u"a\tb"),
       U(u"ab")},
      // Unit 0x0920 has a control byte in it but is no control character.
      {"unicode unit with a low byte 0x20", {0xFF, 0xFE, 0xFF, 0x01, 0x20, 0x09}, U(u"\u0920"),
       U(u"\u0920")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArchiveReader raw_in = ArchiveReader::FromMemory(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ReadRawString(raw_in, "memo"), c.raw);
    ArchiveReader in = ArchiveReader::FromMemory(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ReadString(in, "name"), c.cleaned);
  }
}

// A string cut short fails where the missing bytes begin; an absurd length fails at
// once (a reader that allocated first would try to take gigabytes here).
TEST(ArchiveString, TruncatedStringsFailWithOffset) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint64_t offset;
  } cases[] = {
      {"text cut", {0x05, 'a', 'b'}, 1},
      {"uint16 length cut", {0xFF, 0x00}, 1},
      {"nothing after the unicode marker", {0xFF, 0xFE, 0xFF}, 3},
      {"256 announced, 255 present", Prefixed({0xFF, 0x00, 0x01}, S(Letters(255))), 3},
      {"odd byte count for unicode units", {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42}, 4},
      {"uint32 length beyond the file",
       Bytes().bytes({0xFF, 0xFF, 0xFF}).u32(0xFFFFFFF0).chars("ab").data(), 7},
      {"unicode uint32 length beyond the file",
       Bytes().bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).u32(0xFFFFFFFF).u16(0x41).data(), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArchiveReader in = ArchiveReader::FromMemory(c.bytes.data(), c.bytes.size());
    try {
      ReadString(in, "the name of layer 37");
      ADD_FAILURE() << "read a truncated string";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Offset(), c.offset);
      EXPECT_EQ(std::string(e.what()), "unexpected end of file at offset " + HexOffset(c.offset) +
                                           " while reading the name of layer 37");
    }
  }
}

// Cleaning happens in the form that is written: a damaged Shift-JIS text converted for a
// Unicode drawing must not carry a control character into the file, and a Unicode text
// written as Shift-JIS is cleaned after its conversion too.
TEST(WriteCleanString, CleansInTheFormThatIsWritten) {
  struct Case {
    JwwString text;
    StringForm form;
  };
  const Case cases[] = {
      {JwwString::Sjis("A\x81\x00" "B^m"), StringForm::Unicode},
      {JwwString::Sjis("\x81\x09"), StringForm::Unicode},
      {JwwString::Utf16(u"A\u0001B^m"), StringForm::ShiftJis},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    {
      ArchiveWriter out = ArchiveWriter::ToMemory(bytes);
      WriteCleanString(out, c.text, c.form, "a name");
      out.Close();
    }
    ArchiveReader in = ArchiveReader::FromMemory(bytes.data(), bytes.size());
    JwwString written = ReadRawString(in, "a name");
    EXPECT_EQ(written.form, c.form);
    EXPECT_FALSE(written.empty());
    // None of the cases holds a double-byte character once written, so every unit is
    // a character of its own.
    for (size_t i = 0; i < written.Units(); ++i) {
      EXPECT_GE(written.UnitAt(i), 0x20) << "unit " << i << " of case " << (&c - cases);
    }
  }
}

}  // namespace
}  // namespace tessaly
