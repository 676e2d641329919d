/*
 * Tests parseRegistryFile and writeRegistryFile, which convert a RegistryTree to and from the
 * REGEDIT4 text layout. Tolerant cases are hand-edited files that must parse and give one named
 * value under kKey. Damaged cases must return no tree and fill in the error text. Other tests
 * check the key-path limits, parent keys implied by a section, the exact written layout with its
 * 80-column lines, and a written tree reading back equal. The last tests check that string values
 * with byte-order marks or control characters survive a write and a read.
 */
#include "platform/registry/RegistryFormat.h"

#include <gtest/gtest.h>

namespace {

using qb::RegistryTree;
using qb::RegistryType;
using qb::RegistryValue;

const QString kKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook");

// Returns null when either the key or the value is missing. Tests can then assert presence first
// and compare the value afterwards.
const qb::RegistryNamedValue *valueOf(const RegistryTree &tree, const QString &key, const QString &name)
{
    const auto *data = tree.key(key);
    return data ? RegistryTree::findValue(*data, name) : nullptr;
}

// Files a person may have edited by hand; each must read and give the named value.
struct TolerantCase {
    const char *label;
    const char *text;
    const char *valueName;
    RegistryValue expected;
};

void PrintTo(const TolerantCase &c, std::ostream *os) { *os << c.label; }

class TolerantParse : public ::testing::TestWithParam<TolerantCase> {};

TEST_P(TolerantParse, ReadsTheValue)
{
    const TolerantCase &c = GetParam();
    QString error;
    const auto tree = qb::parseRegistryFile(QByteArray(c.text), &error);
    ASSERT_TRUE(tree.has_value()) << qPrintable(error);
    const auto *v = valueOf(*tree, kKey, QString::fromUtf8(c.valueName));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->value, c.expected);
}

// dword digits are hex, so 6e is 110. A backslash before anything other than a quote or a
// backslash is kept as written. A trailing backslash continues a hex list on the next line, after
// LF or CRLF. @ is the default value, looked up by the empty name. hex(1) is text whose final zero
// is dropped, and other types such as hex(2) keep their raw bytes. Section and value names match
// regardless of case, so the later "a" replaces "A".
const TolerantCase kTolerantCases[] = {
    {"Lf", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Path\"=\"/opt/qb\"\n",
     "Path", RegistryValue::fromString(QStringLiteral("/opt/qb"))},
    {"CrLf", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\r\n\"AutoSave\"=dword:00000001\r\n",
     "AutoSave", RegistryValue::fromDWord(1)},
    {"CommentsAndBlanks",
     "; written by hand\nREGEDIT4\n\n; settings\n\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\n"
     "; the port\n  \"POPMailPort\" = dword:6e\n",
     "POPMailPort", RegistryValue::fromDWord(110)},
    {"EscapedQuoteAndBackslash",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Sender\"=\"A \\\"B\\\" C:\\\\x\"\n",
     "Sender", RegistryValue::fromString(QStringLiteral("A \"B\" C:\\x"))},
    {"LoneBackslashKeptLiteral",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Path\"=\"C:\\Data\"\n",
     "Path", RegistryValue::fromString(QStringLiteral("C:\\Data"))},
    {"HexContinuation",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Date\"=hex:00,1f,\\\n  02,\\\r\n  ff\n",
     "Date", RegistryValue::fromBinary(QByteArray("\x00\x1f\x02\xff", 4))},
    {"DefaultValue", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n@=\"x\"\n",
     "", RegistryValue::fromString(QStringLiteral("x"))},
    {"Utf8Text", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"MailUser\"=\"Иван\"\n",
     "MailUser", RegistryValue::fromString(QStringLiteral("Иван"))},
    {"Utf8Bom", "\xEF\xBB\xBFREGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"A\"=\"b\"\n",
     "A", RegistryValue::fromString(QStringLiteral("b"))},
    {"HexStringDropsTerminator",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"T\"=hex(1):61,0a,62,00\n",
     "T", RegistryValue::fromString(QStringLiteral("a\nb"))},
    {"OtherTypeKept",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"E\"=hex(2):25,00\n",
     "E", RegistryValue{2, QByteArray("%\0", 2)}},
    {"CaseInsensitiveMerge",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"A\"=\"1\"\n"
     "[hkey_local_machine\\software\\veltrane\\quillbook]\n\"a\"=\"2\"\n",
     "A", RegistryValue::fromString(QStringLiteral("2"))},
};

INSTANTIATE_TEST_SUITE_P(Files, TolerantParse, ::testing::ValuesIn(kTolerantCases),
                         [](const auto &info) { return std::string(info.param.label); });

// keys() lists every key, including implied parents: the root, the 118 nested keys and the long
// key. Both paths at or under kMaxPathLength must be accepted.
TEST(RegistryFormat, KeyPathsUpToTheLimitAreRead)
{
    // 18 + 118 * 2 = 254 characters, and one of 255 with a long last name.
    const QString deep = QStringLiteral("HKEY_LOCAL_MACHINE") + QStringLiteral("\\k").repeated(118);
    const QString longName = QStringLiteral("HKEY_LOCAL_MACHINE\\") + QString(236, QLatin1Char('n'));
    ASSERT_EQ(longName.size(), RegistryTree::kMaxPathLength);
    const auto tree = qb::parseRegistryFile("REGEDIT4\n[" + deep.toUtf8() + "]\n[" + longName.toUtf8() + "]\n");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->hasKey(deep));
    EXPECT_TRUE(tree->hasKey(longName));
    EXPECT_EQ(tree->keys().size(), 118 + 2);
}

// Naming only the deepest key creates every key on its path, and each of them lists exactly one
// child.
TEST(RegistryFormat, SectionImpliesItsParents)
{
    const auto tree = qb::parseRegistryFile(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook\\Quillpad\\RecentFiles]\n");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->hasKey(kKey));
    EXPECT_EQ(tree->subKeyNames(kKey), QStringList{QStringLiteral("Quillpad")});
    EXPECT_EQ(tree->subKeyNames(QStringLiteral("HKEY_LOCAL_MACHINE")), QStringList{QStringLiteral("Software")});
}

struct DamagedCase {
    const char *label;
    QByteArray text;
};

void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.label; }

class DamagedParse : public ::testing::TestWithParam<DamagedCase> {};

// A damaged text must give no tree and a non-empty error, so that a caller can report why the file
// was refused.
TEST_P(DamagedParse, IsRejected)
{
    QString error;
    EXPECT_FALSE(qb::parseRegistryFile(GetParam().text, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// Refused forms include deletion syntax ([-key] and =-), a dword longer than eight hex digits, a
// three-digit hex byte, a doubled backslash that leaves an empty key name, a path one character
// over the limit, 20000 nested levels and bytes that are not UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedParse,
    ::testing::Values(
        DamagedCase{"Empty", QByteArray()},
        DamagedCase{"NoHeader", QByteArray("[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"y\"\n")},
        DamagedCase{"ValueBeforeSection", QByteArray("REGEDIT4\n\"x\"=\"y\"\n")},
        DamagedCase{"UnterminatedString", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"y\n")},
        DamagedCase{"TextAfterString", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"y\" z\n")},
        DamagedCase{"BadHexByte", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:00,1g\n")},
        DamagedCase{"LongHexByte", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:001\n")},
        DamagedCase{"BadDword", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:123456789\n")},
        DamagedCase{"ContinuationAtEnd", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:00,\\")},
        DamagedCase{"SectionWithoutBracket", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n")},
        DamagedCase{"EmptyKeyName", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\\\A]\n")},
        DamagedCase{"KeyDeletion", QByteArray("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A]\n")},
        DamagedCase{"ValueDeletion", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=-\n")},
        DamagedCase{"MissingEquals", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\" \"y\"\n")},
        DamagedCase{"NotUtf8", QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"\xff\xfe\"\n")},
        DamagedCase{"KeyPathLongerThanWindowsAllows",
                    "REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + QByteArray(237, 'k') + "]\n"},
        DamagedCase{"KeyPathTooDeep", "REGEDIT4\n[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(20000) + "]\n"}),
    [](const auto &info) { return std::string(info.param.label); });

// Builds a tree with each kind of value and checks exact pieces of the text. The root is written
// first as its own section. Strings escape backslash and quote, dwords get eight hex digits, and
// strings with line breaks become hex(1) with a trailing zero. Unknown types become hex(n), and
// the default value becomes @. No line may pass 80 characters, so the 100-byte blob has to wrap.
// Parsing the text must give a tree equal to the one written.
TEST(RegistryFormat, WrittenFileReadsBackUnchangedAndLooksLikeRegedit)
{
    RegistryTree tree;
    tree.ensureKey(kKey);
    tree.setValue(kKey, QStringLiteral("Path"), RegistryValue::fromString(QStringLiteral("C:\\Q \"b\"")));
    tree.setValue(kKey, QStringLiteral("AutoSave"), RegistryValue::fromDWord(1));
    tree.setValue(kKey, QStringLiteral("Date"), RegistryValue::fromBinary(QByteArray("\x00\x1f", 2)));
    tree.setValue(kKey, QStringLiteral("Long"), RegistryValue::fromBinary(QByteArray(100, '\x07')));
    tree.setValue(kKey, QStringLiteral("Lines"), RegistryValue::fromString(QStringLiteral("a\r\nb")));
    tree.setValue(kKey, QStringLiteral("Odd"), RegistryValue{7, QByteArray("\x01\x02", 2)});
    tree.setValue(kKey, QString(), RegistryValue::fromString(QStringLiteral("default")));
    tree.ensureKey(kKey + QStringLiteral("\\Synchronizer"));

    const QByteArray text = qb::writeRegistryFile(tree);
    EXPECT_TRUE(text.startsWith("REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n")) << text.constData();
    EXPECT_TRUE(text.contains("\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Path\"=\"C:\\\\Q \\\"b\\\"\"\n"));
    EXPECT_TRUE(text.contains("\n\"AutoSave\"=dword:00000001\n"));
    EXPECT_TRUE(text.contains("\n\"Date\"=hex:00,1f\n"));
    EXPECT_TRUE(text.contains("\n\"Lines\"=hex(1):61,0d,0a,62,00\n"));
    EXPECT_TRUE(text.contains("\n\"Odd\"=hex(7):01,02\n"));
    EXPECT_TRUE(text.contains("\n@=\"default\"\n"));
    for (const QByteArray &line : text.split('\n'))
        EXPECT_LE(line.size(), 80) << line.constData();

    const auto back = qb::parseRegistryFile(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
}

// Texts that are easy to lose on the way through the file.
struct TextCase {
    const char *label;
    QString text;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.label; }

const QChar kMark(0xfeff); // U+FEFF, the byte-order mark when it starts a file

// Byte-order marks at the start, alone, inside and doubled, plus text that needs escaping or a hex
// form, and the empty string.
const TextCase kTexts[] = {
    {"LeadingMark", kMark + QStringLiteral("starts with a byte-order mark")},
    {"OnlyAMark", QString(kMark)},
    {"InnerMark", QStringLiteral("inner ") + kMark + QStringLiteral(" mark")},
    {"TwoMarks", QString(2, kMark) + QStringLiteral("two")},
    {"TabAndQuotes", QStringLiteral("tab\tand \"quotes\"")},
    {"LineBreak", QStringLiteral("line\nbreak")},
    {"Empty", QString()},
};

class StringValueRoundTrip : public ::testing::TestWithParam<TextCase> {};

// Each text must survive fromString and toString, parse back to an equal tree and then write out
// to identical bytes, so repeated saves do not drift.
TEST_P(StringValueRoundTrip, IsWrittenAndReadBackAsItWas)
{
    const QString &text = GetParam().text;
    const RegistryValue value = RegistryValue::fromString(text);
    ASSERT_EQ(value.toString(), text);
    RegistryTree tree;
    tree.ensureKey(kKey);
    tree.setValue(kKey, QStringLiteral("V"), value);

    const QByteArray written = qb::writeRegistryFile(tree);
    const auto back = qb::parseRegistryFile(written);
    ASSERT_TRUE(back) << written.constData();
    EXPECT_EQ(*back, tree) << written.constData();
    EXPECT_EQ(qb::writeRegistryFile(*back), written);
}

INSTANTIATE_TEST_SUITE_P(Texts, StringValueRoundTrip, ::testing::ValuesIn(kTexts),
                         [](const auto &info) { return std::string(info.param.label); });

// The three bytes that the Utf8Bom case skips before REGEDIT4 are kept as U+FEFF when they follow
// a value's opening quote.
TEST(RegistryFormat, MarkAtTheStartOfAQuotedValueIsText)
{
    const auto tree = qb::parseRegistryFile("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"1\"=\"\xEF\xBB\xBFRt\"\n");
    ASSERT_TRUE(tree);
    const auto *v = valueOf(*tree, QStringLiteral("HKEY_LOCAL_MACHINE\\A"), QStringLiteral("1"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->value.toString(), QString(QChar(0xfeff)) + QStringLiteral("Rt"));
}

} // namespace
