#include "values/number.h"
#include "values/tests/reference_number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace values {
namespace {

using namespace std::string_literals;

TEST(NumberToText, NumberTable) {
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    // The rows sit on both sides of the switch to exponential form, which comes at a decimal
    // exponent below -4 or from 13, the precision, upwards: 0.0001 and 1e12 stay plain, while
    // 0.00001 and 1e13 do not. One- and two-digit exponents are padded to three digits; 1e300
    // already has three.
    const Case cases[] = {
        {"zero", 0.0, "0"},
        {"ten", 10.0, "10"},
        {"counter end", 1010.0, "1010"},
        {"fraction", 3.5, "3.5"},
        {"rounded sum", 0.1 + 0.2, "0.3"},
        {"one third", 1.0 / 3.0, "0.3333333333333"},
        {"two thirds", 2.0 / 3.0, "0.6666666666667"},
        {"minus one", -1.0, "-1"},
        {"smallest plain", 0.0001, "0.0001"},
        {"small exponent", 0.00001, "1e-005"},
        {"largest plain", 999999999999.0, "999999999999"},
        {"thirteen digits", 1e12, "1000000000000"},
        {"exponent 13", 1e13, "1e+013"},
        {"exponent 15", 1e15, "1e+015"},
        {"rounded mantissa", 12345678901234567.0, "1.234567890123e+016"},
        {"three-digit exponent", 1e300, "1e+300"},
        {"largest double", std::numeric_limits<double>::max(), "1.797693134862e+308"},
        {"smallest normal", std::numeric_limits<double>::min(), "2.225073858507e-308"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.940656458412e-324"},
        {"negative zero", -0.0, "-0"},
        {"infinity", std::numeric_limits<double>::infinity(), "inf"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberToText(c.value), c.text);
    }
}

TEST(NumberToText, IntegersAndTexts) {
    EXPECT_EQ(NumberToText(int32_t{57}), "57");
    EXPECT_EQ(NumberToText(int32_t{-3}), "-3");
    EXPECT_EQ(NumberToText(int32_t{0}), "0");
    EXPECT_EQ(NumberToText(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(NumberToText(std::string_view("\xB1\xEA\xC7\xA9")), "\xB1\xEA\xC7\xA9");  // 标签, copied
    EXPECT_EQ(NumberToText(std::string_view("")), "");
}

TEST(NumberToText, MatchesTheCLibraryOverRandomDoubles) {
    // A null locale name only asks for the current setting. The assertion ends the test here if an
    // earlier one left another locale behind.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::mt19937_64 bits(20261216);
    std::uniform_real_distribution<double> moderate(-1e6, 1e6);
    for (int i = 0; i < 200000; ++i) {
        double v;
        // Raw bit patterns spread over the whole exponent range and seldom give an everyday
        // magnitude, so the odd passes draw values within a million of zero, rounded to three
        // decimals: 1234.56789 becomes 1234.568.
        if (i % 2 == 0) {
            const uint64_t raw = bits();
            std::memcpy(&v, &raw, sizeof v);  // every bit pattern, every exponent
            // The skipped pass still counts, so slightly fewer than 200000 values are compared.
            if (std::isnan(v))
                continue;
        } else {
            v = std::round(moderate(bits) * 1000.0) / 1000.0;  // the values counters take
        }
        ASSERT_EQ(NumberToText(v), reference::ReferenceNumberText(v)) << "bits of " << v;
    }
}

TEST(TextToNumber, Table) {
    struct Case {
        const char* name;
        // A std::string keeps its length, so the last row can carry a zero byte in the middle; a
        // plain char pointer would end there and never test the cut.
        std::string text;
        double value;
    };
    // Some literals are split because a hex escape takes in all hex digits that follow: "\xA1\xA1"
    // "7" keeps the 7 a character of its own. The overflow rows depend on the estimated power of
    // ten: "1e999" gives 1 + 999, above zero, hence infinity, while "1e-999" gives 1 - 999 and
    // reads as 0.
    const Case cases[] = {
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"spaces only", "   ", 0},
        {"leading space", " 12", 12},
        {"leading white space", "\t\r\n\v\f12", 12},
        {"trailing letters", "12abc", 12},
        {"fraction", "3.5", 3.5},
        {"full-width digits", "\xA3\xB1\xA3\xB2", 12},
        {"ideographic space", "\xA1\xA1" "7", 7},
        {"full-width minus", "\xA3\xAD\xA3\xB5", -5},
        {"full-width point", "1\xA3\xAE" "5", 1.5},
        {"point first", ".5", 0.5},
        {"point last", "5.", 5},
        {"point alone", ".", 0},
        {"exponent", "1e3", 1000},
        {"d exponent", "1d2", 100},
        {"capital D exponent", "2D-1", 0.2},
        {"exponent without digits", "1e", 1},
        {"exponent sign without digits", "1e+", 1},
        {"thousands separator stops", "1,000", 1},
        {"plus sign", "+4", 4},
        {"sign alone", "-", 0},
        {"two signs", "--1", 0},
        {"space after sign", "- 1", 0},
        {"second point stops", "1.2.3", 1.2},
        {"hexadecimal", "0x10", 0},
        {"infinity word", "inf", 0},
        {"nan word", "nan", 0},
        {"negative zero", "-0", -0.0},
        {"overflow", "1e999", std::numeric_limits<double>::infinity()},
        {"negative overflow", "-1e999", -std::numeric_limits<double>::infinity()},
        {"underflow", "1e-999", 0},
        {"huge exponent digits", "1e99999999999999999999", std::numeric_limits<double>::infinity()},
        {"many digits", std::string(400, '9'), std::numeric_limits<double>::infinity()},
        {"other two-byte kept", "\xB1\xB1" "5", 0},
        {"lone lead byte dropped", "5\x81", 5},
        {"star folds but stops", "\xA1\xEE" "5", 0},
        {"ends at zero byte", "1\0" "2"s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double got = TextToNumber(c.text);
        EXPECT_EQ(got, c.value);
        // 0.0 and -0.0 compare equal, so the sign needs its own check: "-0" keeps its minus, but
        // "-" has no digits and returns a positive 0 before the sign is applied.
        EXPECT_EQ(std::signbit(got), std::signbit(c.value));
    }
    EXPECT_EQ(TextToNumber(int32_t{-7}), -7.0);
}

TEST(FoldNumberText, Table) {
    struct Case {
        const char* name;
        std::string text, folded;
    };
    // Folding steps over whole pairs. In "\x81\xA3\xA3\xB1" the pair 81 A3 is kept and A3 B1
    // becomes "1" (0xB1 - 0x80 = 0x31); starting a character at the second byte would wrongly pair
    // A3 with A3.
    const Case cases[] = {
        {"full-width ASCII range", "\xA3\xA1\xA3\xFE", "!~"},
        {"ideographic space", "\xA1\xA1", " "},
        {"full-width tilde", "\xA1\xAB", "~"},
        {"stars", "\xA1\xEE\xA1\xEF", "**"},
        {"other characters kept", "\xB1\xB1\xA1\xA2", "\xB1\xB1\xA1\xA2"},
        {"second byte never starts a character", "\x81\xA3\xA3\xB1", "\x81\xA3" "1"},
        {"lone lead byte dropped", "ab\xA3", "ab"},
        {"spaces stay", " 1 ", " 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FoldNumberText(c.text), c.folded);
    }
}

TEST(TextToNumber, AgreesWithStrtodOnPlainDecimals) {
    std::mt19937 bits(7);
    std::uniform_real_distribution<double> values(-1e9, 1e9);
    std::uniform_int_distribution<int> exponents(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        char text[64];
        // The "%.17g" passes ignore the extra exponent argument, which printf permits. The others
        // build texts such as "123.456000e-20"; with an exponent near 300 these can pass the
        // largest double, where both readers must give the same infinity.
        std::snprintf(text, sizeof text, i % 2 ? "%.17g" : "%.6fe%d", values(bits), exponents(bits));
        ASSERT_EQ(TextToNumber(text), std::strtod(text, nullptr)) << text;
    }
}

TEST(Thresholds, Table) {
    struct Case {
        const char* name;
        double x, y;
        bool greater, atLeast;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The two tests are not opposites: a difference of 1e-8 either way is within the tolerance, so
    // it is "at least" but not "greater", and a NaN difference fails both. That is why infinity
    // against itself is false twice, although the two are equal.
    const Case cases[] = {
        {"equal", 1000, 1000, false, true},
        {"above", 1010, 1000, true, true},
        {"within tolerance above", 1000.00000001, 1000, false, true},
        {"within tolerance below", 49.99999999, 50, false, true},
        {"below", 49.9, 50, false, false},
        {"not a number", nan, 50, false, false},
        {"infinity", inf, 50, true, true},
        {"infinity minus infinity", inf, inf, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GreaterThan(c.x, c.y), c.greater);
        EXPECT_EQ(AtLeast(c.x, c.y), c.atLeast);
    }
}

// A user whose locale writes "3,5" still gets "3.5", and "2.5" still reads as
// 2.5. The C library's printf and strtod follow LC_NUMERIC; these must not.
TEST(Locale, ConversionsIgnoreACommaDecimalLocale) {
    // The Windows C runtime names its locales by language and country.
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "German_Germany.1252"};
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    ASSERT_NE(chosen, nullptr) << "no locale with a decimal comma is installed (the test command generates de_DE.UTF-8)";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 3.5);
    EXPECT_STREQ(probe, "3,5") << "the locale " << chosen << " should write a decimal comma";

    EXPECT_EQ(NumberToText(3.5), "3.5");
    EXPECT_EQ(NumberToText(0.1 + 0.2), "0.3");
    EXPECT_EQ(NumberToText(1e15), "1e+015");
    EXPECT_EQ(TextToNumber("2.5"), 2.5);
    EXPECT_EQ(TextToNumber("2,5"), 2.0);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace values
