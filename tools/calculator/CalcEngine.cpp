/*
 * A desk-calculator state machine: `press` routes each key to digit entry, operators, equals,
 * percent, unary functions, memory or clearing, and `enter` takes a typed number. A number being
 * typed is held as text in `m_entry` while `m_typing` is set, and otherwise as `m_value`. The left
 * operand and the waiting operator live in `m_accumulator` and `m_pending`. `m_lastOp` and
 * `m_lastOperand` let a repeated equals repeat the last step. A failure stores a message through
 * `fail`, which `display` shows until a clearing key or a new number arrives. `clearAll` resets
 * everything except memory.
 */
#include "tools/calculator/CalcEngine.h"

#include <QLocale>
#include <cmath>

namespace qb {

namespace {

// Only digits count toward `MaxDigits`, so a sign or point does not use up room.
int digitCount(const QString &entry)
{
    int n = 0;
    for (QChar c : entry)
        n += c.isDigit();
    return n;
}

} // namespace

QString CalcEngine::format(double value)
{
    // -0 compares equal to 0, so both show as "0".
    if (value == 0)
        return QStringLiteral("0"); // not "-0"
    return QString::number(value, 'g', MaxDigits);
}

void CalcEngine::press(CalcKey key)
{
    // This relies on Digit0 to Digit9 being consecutive in `CalcKey`.
    if (key >= CalcKey::Digit0 && key <= CalcKey::Digit9) {
        digit(int(key) - int(CalcKey::Digit0));
        return;
    }
    // C always clears everything; CE clears everything only while an error is shown.
    if (key == CalcKey::Clear || (hasError() && key == CalcKey::ClearEntry)) {
        clearAll();
        return;
    }
    if (hasError()) {
        // An error is cleared by C, CE, Backspace or a new number; everything else waits for that.
        if (key == CalcKey::Backspace)
            clearAll();
        else if (key == CalcKey::Point) {
            clearAll();
            point();
        }
        return;
    }
    switch (key) {
    case CalcKey::Point: point(); break;
    case CalcKey::Add: binary(Op::Add); break;
    case CalcKey::Subtract: binary(Op::Subtract); break;
    case CalcKey::Multiply: binary(Op::Multiply); break;
    case CalcKey::Divide: binary(Op::Divide); break;
    case CalcKey::Equals: equals(); break;
    case CalcKey::Percent: percent(); break;
    case CalcKey::SquareRoot:
    case CalcKey::Reciprocal: unary(key); break;
    case CalcKey::Negate: negate(); break;
    case CalcKey::Backspace: backspace(); break;
    // If an operator is waiting, the zeroed value counts as its right operand: "5 + CE =" gives 5
    // + 0 = 5.
    case CalcKey::ClearEntry:
        m_typing = false;
        m_value = 0;
        m_haveOperand = m_pending != Op::None;
        break;
    case CalcKey::MemoryClear:
    case CalcKey::MemoryRecall:
    case CalcKey::MemoryStore:
    case CalcKey::MemoryAdd:
    case CalcKey::MemorySubtract: memoryKey(key); break;
    default: break;
    }
}

bool CalcEngine::enter(const QString &text)
{
    QString t = text.trimmed();
    // The displayed minus sign U+2212 is turned into a hyphen, so shown text can be entered back.
    t.replace(QChar(0x2212), QLatin1Char('-'));
    bool ok = false;
    // The C locale is tried first, so "1.5" is always read; the system locale is the fallback, for
    // a decimal comma such as "1,5".
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    // Unreadable or infinite input returns false and leaves the state as it was.
    if (!ok || !std::isfinite(v))
        return false;
    if (hasError())
        clearAll();
    m_typing = false;
    m_value = v;
    m_haveOperand = true;
    return true;
}

QString CalcEngine::display() const
{
    if (hasError())
        return m_error;
    return m_typing ? m_entry : format(m_value);
}

double CalcEngine::value() const
{
    // While typing, the entry text is parsed; for example, "-12." gives -12.
    return m_typing ? m_entry.toDouble() : m_value;
}

QString CalcEngine::pendingOperator() const
{
    switch (m_pending) {
    case Op::Add: return QStringLiteral("+");
    case Op::Subtract: return QString(QChar(0x2212));
    case Op::Multiply: return QString(QChar(0x00D7));
    case Op::Divide: return QString(QChar(0x00F7));
    case Op::None: break;
    }
    return {};
}

void CalcEngine::digit(int d)
{
    if (hasError())
        clearAll();
    if (!m_typing) {
        m_entry = QStringLiteral("0");
        m_typing = true;
        m_haveOperand = true;
    }
    if (digitCount(m_entry) >= MaxDigits)
        return;
    const bool negative = m_entry.startsWith(QLatin1Char('-'));
    // Replacing a lone zero keeps the sign: "-0" followed by 7 becomes "-7".
    if (m_entry == QLatin1String("0") || m_entry == QLatin1String("-0"))
        m_entry = QLatin1String(negative ? "-" : "") + QString::number(d);
    else
        m_entry += QString::number(d);
}

void CalcEngine::point()
{
    if (!m_typing) {
        m_entry = QStringLiteral("0");
        m_typing = true;
        m_haveOperand = true;
    }
    // Only one point is allowed, and only while there is room left for another digit.
    if (!m_entry.contains(QLatin1Char('.')) && digitCount(m_entry) < MaxDigits)
        m_entry += QLatin1Char('.');
}

void CalcEngine::backspace()
{
    if (!m_typing)
        return;
    m_entry.chop(1);
    // Removing the last digit of "-5" leaves "-", which falls back to "0" like an empty entry.
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
}

void CalcEngine::negate()
{
    if (m_typing) {
        if (m_entry.startsWith(QLatin1Char('-')))
            m_entry.remove(0, 1);
        else if (m_entry != QLatin1String("0"))
            m_entry.prepend(QLatin1Char('-'));
        return;
    }
    // On a shown result the value itself is negated, and it becomes the operand.
    m_value = -m_value;
    m_haveOperand = true;
}

void CalcEngine::binary(Op op)
{
    const double current = value();
    m_typing = false;
    // Chaining works like this: "2 + 3 ×" applies 2 + 3 at once, shows 5 and waits to multiply.
    // With an operator waiting but no operand yet, neither branch runs and only the operator is
    // swapped. If `apply` fails, `fail` has already cleared the pending operator.
    if (m_pending != Op::None && m_haveOperand) {
        double result = 0;
        if (!apply(m_pending, m_accumulator, current, result))
            return;
        m_value = result;
        m_accumulator = result;
    } else if (m_pending == Op::None) {
        m_accumulator = current;
        m_value = current;
    }
    // Two operators in a row: the second replaces the first.
    m_pending = op;
    m_haveOperand = false;
}

void CalcEngine::equals()
{
    const double current = value();
    m_typing = false;
    double result = 0;
    if (m_pending != Op::None) {
        // "5 + =" adds 5 to itself, as desk calculators do.
        const double operand = m_haveOperand ? current : m_accumulator;
        const Op op = m_pending;
        m_pending = Op::None;
        m_lastOp = op;
        m_lastOperand = operand;
        if (!apply(op, m_accumulator, operand, result))
            return;
    } else if (m_lastOp != Op::None) {
        if (!apply(m_lastOp, current, m_lastOperand, result))
            return;
    } else {
        result = current;
    }
    setResult(result);
    m_haveOperand = false;
}

void CalcEngine::percent()
{
    const double current = value();
    double result = current / 100;
    // With + or −, the percent is taken of the accumulator: "200 + 10 %" gives 20, then "=" gives
    // 220. With × or ÷, "50 × 10 %" gives 0.1, then "=" gives 5.
    if (m_pending == Op::Add || m_pending == Op::Subtract)
        result = m_accumulator * current / 100;
    m_typing = false;
    setResult(result);
    m_haveOperand = true;
}

void CalcEngine::unary(CalcKey key)
{
    const double current = value();
    m_typing = false;
    if (key == CalcKey::SquareRoot) {
        // A negative square root and the reciprocal of zero fail rather than produce NaN or
        // infinity.
        if (current < 0) {
            fail(QStringLiteral("Invalid input"));
            return;
        }
        setResult(std::sqrt(current));
    } else {
        if (current == 0) {
            fail(QStringLiteral("Cannot divide by zero"));
            return;
        }
        setResult(1 / current);
    }
    m_haveOperand = true;
}

void CalcEngine::memoryKey(CalcKey key)
{
    switch (key) {
    case CalcKey::MemoryClear:
        m_memory = 0;
        m_hasMemory = false;
        break;
    case CalcKey::MemoryRecall:
        // MR does nothing when nothing has been stored.
        if (!m_hasMemory)
            return;
        m_typing = false;
        m_value = m_memory;
        m_haveOperand = true;
        break;
    case CalcKey::MemoryStore:
        m_memory = value();
        m_hasMemory = true;
        m_typing = false;
        m_value = m_memory;
        break;
    case CalcKey::MemoryAdd:
    case CalcKey::MemorySubtract: {
        const double sum = key == CalcKey::MemoryAdd ? m_memory + value() : m_memory - value();
        // A non-finite sum fails, and memory keeps its old value.
        if (!std::isfinite(sum)) {
            fail(QStringLiteral("Overflow"));
            return;
        }
        m_value = value();
        m_typing = false;
        m_memory = sum;
        m_hasMemory = true;
        break;
    }
    default: break;
    }
}

void CalcEngine::clearAll()
{
    const double memory = m_memory;
    const bool hasMemory = m_hasMemory;
    *this = CalcEngine();
    m_memory = memory;
    m_hasMemory = hasMemory;
}

void CalcEngine::setResult(double result)
{
    // A non-finite result fails, and `fail` zeroes the value.
    if (!std::isfinite(result)) {
        fail(QStringLiteral("Overflow"));
        return;
    }
    m_value = result;
}

bool CalcEngine::apply(Op op, double left, double right, double &result)
{
    switch (op) {
    case Op::Add: result = left + right; break;
    case Op::Subtract: result = left - right; break;
    case Op::Multiply: result = left * right; break;
    case Op::Divide:
        if (right == 0) {
            fail(QStringLiteral("Cannot divide by zero"));
            return false;
        }
        result = left / right;
        break;
    // With no operator, the right operand is taken as it stands.
    case Op::None: result = right; break;
    }
    // Catches results that overflow to infinity, such as 1e308 × 10.
    if (!std::isfinite(result)) {
        fail(QStringLiteral("Overflow"));
        return false;
    }
    return true;
}

void CalcEngine::fail(const QString &message)
{
    m_error = message;
    m_typing = false;
    m_pending = Op::None;
    m_lastOp = Op::None;
    m_haveOperand = false;
    // The value is zeroed and the waiting and repeat operations are dropped, so the first key
    // after clearing starts a fresh calculation.
    m_value = 0;
}

} // namespace qb
