#pragma once

#include "platform/db/Table.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <initializer_list>
#include <memory>

namespace dbtest {

// A schema with one field of every type and indexes over text and numbers.
inline qb::TableSchema everyTypeSchema()
{
    using qb::FieldType;
    qb::TableSchema s;
    s.name = QStringLiteral("EveryType");
    qb::FieldDef flag{QStringLiteral("FLAG"), FieldType::Boolean};
    flag.defaultValue = false;
    qb::FieldDef when{QStringLiteral("TIME"), FieldType::Time};
    when.defaultValue = QTime(0, 0);
    s.fields = {{QStringLiteral("ID"), FieldType::AutoInc},
                {QStringLiteral("NUM"), FieldType::Integer},
                {QStringLiteral("SMALL"), FieldType::SmallInt},
                flag,
                {QStringLiteral("DATE"), FieldType::Date},
                when,
                {QStringLiteral("NAME"), FieldType::String, 10},
                {QStringLiteral("RICH"), FieldType::RichText},
                {QStringLiteral("BODY"), FieldType::Text}};
    s.indexes = {{QStringLiteral("BY_NAME"), QStringLiteral("NAME"), false},
                 {QStringLiteral("BY_NAME_DESC"), QStringLiteral("NAME"), true},
                 {QStringLiteral("BY_NUM"), QStringLiteral("NUM"), false}};
    return s;
}

// Appends and posts one record per name (NUM = position in the list).
inline void addNames(qb::Table &t, std::initializer_list<const char *> names)
{
    int n = t.recordCount();
    for (const char *name : names) {
        t.append();
        t.setValue(u"NAME", QString::fromUtf8(name));
        if (t.fieldIndex(u"NUM") >= 0)
            t.setValue(u"NUM", n);
        ++n;
        t.post();
    }
}

// The NAME of every record of the view, in view order.
inline QStringList viewNames(const qb::Table &t, const char *field = "NAME")
{
    QStringList out;
    const int f = t.fieldIndex(QString::fromLatin1(field));
    for (int i = 0; i < t.recordCount(); ++i)
        out << t.valueAt(i, f).toString();
    return out;
}

// Records every signal of a table, in delivery order.
class EventLog : public QObject {
public:
    explicit EventLog(qb::Table &t)
    {
        connect(&t, &qb::Table::beforePost, this, [this] { events << QStringLiteral("beforePost"); });
        connect(&t, &qb::Table::afterPost, this, [this] { events << QStringLiteral("afterPost"); });
        connect(&t, &qb::Table::afterInsert, this, [this] { events << QStringLiteral("afterInsert"); });
        connect(&t, &qb::Table::afterScroll, this, [this] { events << QStringLiteral("afterScroll"); });
        connect(&t, &qb::Table::afterCancel, this, [this] { events << QStringLiteral("afterCancel"); });
        connect(&t, &qb::Table::afterDelete, this, [this] { events << QStringLiteral("afterDelete"); });
        connect(&t, &qb::Table::stateChanged, this, [this](qb::TableState s) {
            static const char *names[] = {"browse", "edit", "insert"};
            events << QStringLiteral("state:") + QLatin1String(names[int(s)]);
        });
    }
    // The log without the bookkeeping signals a caller does not care about.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
    QStringList events;
};

} // namespace dbtest
