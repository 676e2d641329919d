#pragma once

#include <QString>

namespace qb {

enum class CalcKey {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point, Add, Subtract, Multiply, Divide, Equals,
    Percent, SquareRoot, Reciprocal, Negate,
    Backspace, ClearEntry, Clear,
    MemoryClear, MemoryRecall, MemoryStore, MemoryAdd, MemorySubtract,
};

// The arithmetic of a desk calculator: each operator applies the one before it (2 + 3 × 4 gives
// 20), "=" repeated repeats the last operation, "%" takes a percentage of the first operand
// for + and − and a hundredth otherwise, and a memory register. Numbers are doubles shown with
// at most MaxDigits significant digits; an entry takes at most MaxDigits digits.
class CalcEngine
{
public:
    static constexpr int MaxDigits = 15;

    void press(CalcKey key);
    // Takes a number given as text (pasted); false, changing nothing, when it is not one.
    bool enter(const QString &text);

    QString display() const;
    double value() const;
    bool hasError() const { return !m_error.isEmpty(); }
    bool hasMemory() const { return m_hasMemory; }
    double memory() const { return m_memory; }
    // The operator waiting for its second operand, or nothing.
    QString pendingOperator() const;

    static QString format(double value);

private:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    void digit(int d);
    void point();
    void backspace();
    void negate();
    void binary(Op op);
    void equals();
    void percent();
    void unary(CalcKey key);
    void memoryKey(CalcKey key);
    void clearAll();
    // Shows `result` as the current value, or the error it amounts to.
    void setResult(double result);
    bool apply(Op op, double left, double right, double &result);
    void fail(const QString &message);

    QString m_entry;          // the number being typed, as typed
    bool m_typing = false;
    double m_value = 0;       // the shown value when nothing is being typed
    double m_accumulator = 0; // the first operand of the pending operator
    Op m_pending = Op::None;
    bool m_haveOperand = false; // a second operand was given since the operator
    Op m_lastOp = Op::None;     // what a repeated "=" repeats
    double m_lastOperand = 0;
    QString m_error;
    double m_memory = 0;
    bool m_hasMemory = false;
};

} // namespace qb
