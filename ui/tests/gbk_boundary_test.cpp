#include "ui/gbk_boundary.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

std::u16string Units(std::initializer_list<char16_t> units) {
    return std::u16string(units);
}

struct Case {
    const char* what;
    std::u16string text;
    std::u16string sanitised;
};

const Case kCases[] = {
    {"empty", u"", u""},
    {"ascii and han", u"seo 北京", u"seo 北京"},
    {"a pair outside the bmp", u"a😀b", u"a😀b"},
    {"nul", Units({u'a', 0, u'b'}), u"a\uFFFDb"},
    {"nul alone", Units({0}), u"\uFFFD"},
    {"lone high at the end", Units({u'a', 0xD83D}), u"a?"},
    {"lone low", Units({0xDE00, u'7'}), u"?7"},
    {"high before high and low", Units({0xD83D, 0xD83D, 0xDE00}), u"?😀"},
    {"low before a pair", Units({0xDE00, 0xD83D, 0xDE00}), u"?😀"},
    {"two lows", Units({0xDC00, 0xDC00}), u"??"},
    {"nul inside a pair's place", Units({0xD83D, 0, 0xDE00}), u"?\uFFFD?"},
};

TEST(GbkBoundary, NulAndLoneSurrogatesAreReplacedAndNothingElse) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SanitisedForGbk(c.text), c.sanitised);
        EXPECT_EQ(SanitisedForGbk(c.text).size(), c.text.size());  // one unit for one
        EXPECT_EQ(IsSanitisedForGbk(c.text), c.text == c.sanitised);
        EXPECT_TRUE(IsSanitisedForGbk(SanitisedForGbk(c.text)));
    }
}

}  // namespace
}  // namespace ui
