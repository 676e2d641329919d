#pragma once

#include "platform/db/Table.h"
#include "platform/dbui/Beep.h"
#include "platform/dbui/DataSource.h"

#include <QDate>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace dbuitest {

// A small address list: enough field types to exercise every control.
inline qb::TableSchema peopleSchema()
{
    qb::TableSchema s;
    s.name = QStringLiteral("People");
    s.fields = {{QStringLiteral("ID"), qb::FieldType::AutoInc},
                {QStringLiteral("NAME"), qb::FieldType::String, 20},
                {QStringLiteral("PHONE"), qb::FieldType::String, 25},
                {QStringLiteral("BORN"), qb::FieldType::Date},
                {QStringLiteral("AGE"), qb::FieldType::Integer},
                {QStringLiteral("NOTE"), qb::FieldType::Text}};
    s.indexes = {{QStringLiteral("BY_NAME"), QStringLiteral("NAME")}};
    return s;
}

enum PeopleField { Id, Name, Phone, Born, Age, Note };

inline const QString PhoneChars = QStringLiteral("0123456789()-");

// A table of `count` people named "P0000", "P0001", ... with the phone field limited to
// phone characters, and a source on it.
struct People {
    explicit People(int count = 3)
        : table(std::make_unique<qb::Table>(peopleSchema())), source(table.get())
    {
        table->setValidChars(Phone, PhoneChars);
        for (int i = 0; i < count; ++i) {
            table->append();
            table->setValue(Name, QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')));
            table->setValue(Phone, QStringLiteral("555-%1").arg(i));
            table->setValue(Born, QDate(1970, 1, 1).addDays(i));
            table->setValue(Age, 20 + i);
            table->setValue(Note, QByteArray("note ") + QByteArray::number(i));
            table->post();
        }
        table->first();
    }

    std::unique_ptr<qb::Table> table;
    qb::DataSource source;
};

// Types text key by key, also characters that have no key of their own on the test keyboard.
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Counts refusals instead of ringing the bell while it lives.
class BeepCounter {
public:
    BeepCounter() { m_previous = qb::dbui::setBeepHook([this] { ++m_count; }); }
    ~BeepCounter() { qb::dbui::setBeepHook(m_previous); }
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
    qb::dbui::BeepHook m_previous;
};

} // namespace dbuitest
