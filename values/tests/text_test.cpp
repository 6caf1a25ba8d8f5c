/*
 * Pins down comparison, joining and splitting of GBK texts by exact results, and the fatal error
 * for an index out of range. The comparison and splitting tables give each row a name, which
 * SCOPED_TRACE adds to a failure so the row can be found. GBK inputs are written as hex escapes,
 * so results do not depend on the source file's encoding.
 */
#include "values/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace values {
namespace {

using namespace std::string_literals;

// GBK bytes used below: 0xB1 0xB1 is 北, 0xBE 0xA9 is 京.
const std::string kBei = "\xB1\xB1";

TEST(CompareText, Table) {
    struct Case {
        const char* name;
        std::string a, b;
        int expected;
    };
    // The s suffix keeps the bytes after an embedded zero: "ab\0cd"s holds five bytes, while the
    // plain literal would become just "ab" and the row would no longer test the cut.
    const Case cases[] = {
        {"both empty", "", "", 0},
        {"equal", "abc", "abc", 0},
        {"prefix sorts first", "1", "10", -1},
        {"longer sorts after", "10", "1", 1},
        {"spaces are not empty", "  ", "", 1},
        {"empty before anything", "", "a", -1},
        {"case is not folded", "A", "a", -1},
        {"bytes compare unsigned", kBei, "z", 1},
        {"two-byte after one-byte", "z", kBei, -1},
        {"ends at the first zero byte", "ab\0cd"s, "ab", 0},
        {"zero byte against longer", "ab\0"s, "abc", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareText(c.a, c.b), c.expected);
    }
}

TEST(ConcatText, JoinsPiecesWithNothingBetween) {
    EXPECT_EQ(ConcatText({"a", "", "b", "c", "d"}), "abcd");
    EXPECT_EQ(ConcatText({"", "", "", "", ""}), "");
    EXPECT_EQ(ConcatText({kBei, "-10", "----NA----"}), kBei + "-10----NA----");
    EXPECT_EQ(ConcatText({"x"}), "x");
}

TEST(ConcatText, PiecesEndAtTheirFirstZeroByte) {
    EXPECT_EQ(ConcatText({"ab\0zz"s, "c"}), "abc");
}

TEST(SplitText, Table) {
    struct Case {
        const char* name;
        std::string text, delimiter;
        std::vector<std::string> pieces;
    };
    const std::string crlf = "\r\n";
    // In "\x81" "AA" the lead byte takes the first A with it, so the scan goes from 0 to 2 and
    // only the last A is a delimiter. The literal is written in two parts because the hex escape
    // would otherwise take the A as another digit.
    const Case cases[] = {
        {"two lines", "a\r\nb\r\n", crlf, {"a", "b"}},
        {"empty line kept", "a\r\n\r\nb", crlf, {"a", "", "b"}},
        {"empty text", "", crlf, {}},
        {"delimiter alone", "\r\n", crlf, {""}},
        {"delimiter first", "\r\na", crlf, {"", "a"}},
        {"no delimiter", "a", crlf, {"a"}},
        {"no final delimiter", "a\r\nb", crlf, {"a", "b"}},
        {"eight hyphens", "a--------b", "----", {"a", "", "b"}},
        {"three hyphens", "a---b", "----", {"a---b"}},
        {"empty delimiter", "abc", "", {"abc"}},
        {"never from a second byte", "\x81" "AA", "A", {"\x81" "A"}},
        {"two-byte characters stepped over", kBei + "-1----NA", "----", {kBei + "-1", "NA"}},
        {"lone lead byte at the end", "a,\x81", ",", {"a", "\x81"}},
        {"lead byte as the delimiter", "a\x81", "\x81", {"a"}},
        {"delimiter ending in a lead byte", "ab\x81", "b\x81", {"a"}},
        {"lone lead byte ends the scan", "a\x81", "x", {"a\x81"}},
        {"trailing delimiter gives no empty piece", "a----", "----", {"a"}},
        {"text ends at its zero byte", "a,b\0,c"s, ",", {"a", "b"}},
        {"delimiter longer than text", "ab", "abc", {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextArray array = SplitText(c.text, c.delimiter);
        // Stops on a wrong count, because the loop below runs to array.Count() and would read past
        // the end of c.pieces if the array were longer.
        ASSERT_EQ(array.Count(), static_cast<int32_t>(c.pieces.size()));
        for (int32_t i = 1; i <= array.Count(); ++i)
            EXPECT_EQ(array[i], c.pieces[static_cast<size_t>(i - 1)]) << "piece " << i;
    }
}

TEST(SplitText, ProxyLineGivesFourFields) {
    // 北京网通-10----NA----57%----支持√
    const std::string line = "\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8-10----NA----57%----\xD6\xA7\xB3\xD6\xA1\xCC";
    // The single hyphen before 10 does not match the four-byte delimiter, so it stays inside the
    // first field.
    const TextArray fields = SplitText(line, "----");
    ASSERT_EQ(fields.Count(), 4);
    EXPECT_EQ(fields[1], "\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8-10");
    EXPECT_EQ(fields[2], "NA");
    EXPECT_EQ(fields[3], "57%");
    EXPECT_EQ(fields[4], "\xD6\xA7\xB3\xD6\xA1\xCC");
}

using TextArrayDeathTest = ::testing::Test;

TEST(TextArrayDeathTest, IndexOutsideTheArrayIsFatal) {
    const TextArray array = SplitText("a,b", ",");
    // The statement runs in a child process that must die with this text on stderr, where the
    // default handler writes it.
    EXPECT_DEATH((void)array[0], "index 0 is outside 1 to 2");
    EXPECT_DEATH((void)array[3], "index 3 is outside 1 to 2");
    // With a count of 0 even index 1 is out of range.
    EXPECT_DEATH((void)TextArray()[1], "outside 1 to 0");
}

}  // namespace
}  // namespace values
