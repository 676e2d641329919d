#include "tools/calculator/CalcEngine.h"

#include <gtest/gtest.h>

namespace {

// One character per key: digits, '.', + - * / =, '%', 'n' sign, 's' square root, 'r' 1/x,
// 'b' Backspace, 'e' CE, 'c' C, 'M' MS, 'R' MR, 'P' M+, 'Q' M−, 'L' MC; blanks are ignored.
void type(qb::CalcEngine &calc, const char *keys)
{
    using K = qb::CalcKey;
    for (const char *k = keys; *k; ++k) {
        if (*k >= '0' && *k <= '9') {
            calc.press(K(int(K::Digit0) + (*k - '0')));
            continue;
        }
        switch (*k) {
        case '.': calc.press(K::Point); break;
        case '+': calc.press(K::Add); break;
        case '-': calc.press(K::Subtract); break;
        case '*': calc.press(K::Multiply); break;
        case '/': calc.press(K::Divide); break;
        case '=': calc.press(K::Equals); break;
        case '%': calc.press(K::Percent); break;
        case 'n': calc.press(K::Negate); break;
        case 's': calc.press(K::SquareRoot); break;
        case 'r': calc.press(K::Reciprocal); break;
        case 'b': calc.press(K::Backspace); break;
        case 'e': calc.press(K::ClearEntry); break;
        case 'c': calc.press(K::Clear); break;
        case 'M': calc.press(K::MemoryStore); break;
        case 'R': calc.press(K::MemoryRecall); break;
        case 'P': calc.press(K::MemoryAdd); break;
        case 'Q': calc.press(K::MemorySubtract); break;
        case 'L': calc.press(K::MemoryClear); break;
        case ' ': break;
        default: ADD_FAILURE() << "unknown key " << *k;
        }
    }
}

QString shown(const char *keys)
{
    qb::CalcEngine calc;
    type(calc, keys);
    return calc.display();
}

struct Case {
    const char *keys;
    const char *display;
};

void check(const std::initializer_list<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(shown(c.keys), QString::fromUtf8(c.display)) << c.keys;
}

} // namespace

TEST(CalcEngine, Arithmetic)
{
    check({
        {"", "0"},
        {"12+3=", "15"},
        {"2+3*4=", "20"},          // each operator applies the one before it
        {"2+3*", "5"},             // the running result shows when the next operator comes
        {"10-4==", "2"},           // "=" again repeats the last operation
        {"5+=", "10"},
        {"2+*3=", "6"},            // a second operator replaces the first
        {"0.1+0.2=", "0.3"},
        {"1/3=", "0.333333333333333"},
        {"2/3*3=", "2"},
        {"7-10=", "-3"},
        {"5n", "-5"},
        {"5n+2=", "-3"},
        {"12=n", "-12"},
        {"16s", "4"},
        {"2s", "1.4142135623731"},
        {"4r", "0.25"},
        {"200+10%=", "220"},       // ten percent of 200 added
        {"200-10%", "20"},
        {"50*10%=", "5"},
        {"12=3", "3"},             // a digit after a result starts a new number
        {"12+3=4=", "7"},          // ... and "=" repeats "+ 3" on it
        {"0n", "0"},
        {"0.5-0.5=", "0"},
        {"5n*0=", "0"},            // never "-0"
    });
}

TEST(CalcEngine, Editing)
{
    check({
        {"007", "7"},
        {"12.5.3", "12.53"},
        {".5", "0.5"},
        {"123b", "12"},
        {"5bb", "0"},
        {"12=b", "12"},            // a result is not edited
        {"3+4e5=", "8"},           // CE clears the entry only
        {"3+4e=", "3"},
        {"3+4c", "0"},
        {"3+4c2=", "2"},
        {"5n0", "-50"},
    });
}

TEST(CalcEngine, DivisionByZeroAndInvalidInputStopUntilCleared)
{
    check({
        {"7/0=", "Cannot divide by zero"},
        {"0/0=", "Cannot divide by zero"},
        {"7/0+", "Cannot divide by zero"},     // the chained operator divides too
        {"7/0=+=", "Cannot divide by zero"},   // operators wait for a clear
        {"7/0=M", "Cannot divide by zero"},
        {"7/0=s", "Cannot divide by zero"},
        {"7/0=5+1=", "6"},                     // a new number starts afresh
        {"7/0=c", "0"},
        {"7/0=e", "0"},
        {"7/0=b", "0"},
        {"7/0=.5", "0.5"},
        {"0r", "Cannot divide by zero"},
        {"9ns", "Invalid input"},
        {"9/0==", "Cannot divide by zero"},    // a repeated "=" does not divide again by nothing
    });
}

TEST(CalcEngine, DisplayLimits)
{
    check({
        // Fifteen digits are taken; the sixteenth is not.
        {"1234567890123456", "123456789012345"},
        {"123456789012345.6", "123456789012345"},
        {"1.234567890123456", "1.23456789012345"},
        {"0.00000000000001", "0.00000000000001"},
        // Results have fifteen significant digits; larger ones turn to powers of ten.
        {"999999999999999+1=", "1e+15"},
        {"999999999999999*10=", "9.99999999999999e+15"},
        {"1/7=", "0.142857142857143"},
        {"1/3=*3=", "1"},
        {"1/1000000=/1000000=", "1e-12"},
    });
    // Past the largest number a double holds the result is an overflow, not "inf".
    std::string keys = "999999999999999*";
    keys.append(22, '=');
    EXPECT_EQ(shown(keys.c_str()), QStringLiteral("Overflow"));
    keys.append("5");
    EXPECT_EQ(shown(keys.c_str()), QStringLiteral("5"));
}

TEST(CalcEngine, Memory)
{
    qb::CalcEngine calc;
    EXPECT_FALSE(calc.hasMemory());
    type(calc, "R");                     // nothing to recall
    EXPECT_EQ(calc.display(), QStringLiteral("0"));
    type(calc, "5M c");
    EXPECT_TRUE(calc.hasMemory());
    EXPECT_EQ(calc.display(), QStringLiteral("0"));
    type(calc, "R");
    EXPECT_EQ(calc.display(), QStringLiteral("5"));
    type(calc, "c3P 10Q");               // 5 + 3 - 10
    EXPECT_EQ(calc.memory(), -2);
    type(calc, "c4*R=");                 // a recalled number is an operand
    EXPECT_EQ(calc.display(), QStringLiteral("-8"));
    type(calc, "L");
    EXPECT_FALSE(calc.hasMemory());
    type(calc, "cR");
    EXPECT_EQ(calc.display(), QStringLiteral("0"));
    // C and errors leave the memory alone.
    type(calc, "0M 7/0=");
    EXPECT_TRUE(calc.hasMemory());
    EXPECT_EQ(calc.memory(), 0);
}

TEST(CalcEngine, PendingOperatorAndPastedNumbers)
{
    qb::CalcEngine calc;
    type(calc, "2+3-");
    EXPECT_EQ(calc.pendingOperator(), QString(QChar(0x2212)));
    EXPECT_EQ(calc.display(), QStringLiteral("5"));
    EXPECT_TRUE(calc.enter(QStringLiteral(" 1.5 ")));
    type(calc, "=");
    EXPECT_EQ(calc.display(), QStringLiteral("3.5"));
    EXPECT_EQ(calc.pendingOperator(), QString());
    for (const char *bad : {"", "abc", "1+2", "inf", "nan", "1e999"}) {
        EXPECT_FALSE(calc.enter(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(calc.display(), QStringLiteral("3.5"));
    }
    EXPECT_TRUE(calc.enter(QStringLiteral("\u2212" "4")));
    EXPECT_EQ(calc.value(), -4);
}
