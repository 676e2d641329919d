#pragma once

#include "programs/qbook/fixture/QbookFixture.h"

#include "mail/MailBodyPanel.h"
#include "mail/MailCommands.h"
#include "mail/MailConnection.h"
#include "mail/MailForm.h"
#include "platform/db/TableView.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBMemo.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QTimer>
#include <functional>

// The whole program started in-process with the mail window in front; the dial-up line is
// never hung up for real, only counted.
class MailFixture : public QbookFixture {
protected:
    struct Message {
        int state;
        const char *from = "";
        const char *to = "";
        const char *subject = "";
        const char *body = "";
        const char *head = "";
        const char *attachment = "";
    };

    qb::TMailForm &startMail()
    {
        start();
        qb::TMailForm &f = form();
        f.setHangUp([this] { ++hangUps; });
        f.bringForward();
        return f;
    }

    qb::TMailForm &form() const { return moduleWindow<qb::TMailForm>(); }
    qb::Table &mail() const { return data->mailTable(); }
    qb::DBGrid *grid() const { return form().grid(); }
    qb::DBMemo *memo() const { return form().body().editor(); }

    // Stored in their folders, whatever folder is shown. Before the start they go into the
    // table file, as a previous run would have left them.
    void addMessages(std::initializer_list<Message> messages)
    {
        std::unique_ptr<qb::Table> file;
        if (!data) {
            file = std::make_unique<qb::Table>(qb::DataStore::schema(qb::DataStore::Mail));
            file->loadFromFile(qb::DataStore::filePath(installDir, qb::DataStore::Mail));
        }
        qb::Table &t = file ? *file : mail();
        for (const Message &m : messages) {
            t.append();
            t.setValue(u"STATE", m.state);
            t.setValue(u"FROM", QString::fromUtf8(m.from));
            t.setValue(u"TO", QString::fromUtf8(m.to));
            t.setValue(u"SUBJECT", QString::fromUtf8(m.subject));
            t.setValue(u"BODY", QString::fromUtf8(m.body));
            t.setValue(u"HEAD", QString::fromUtf8(m.head));
            t.setValue(u"ATTACHMENT", QString::fromUtf8(m.attachment));
            t.post();
        }
        if (file)
            file->saveToFile(qb::DataStore::filePath(installDir, qb::DataStore::Mail));
        else
            t.first();
    }

    // Every message of the table, whatever the folder shows, by field name.
    QList<QVariantMap> allMessages() const
    {
        qb::TableView all(mail());
        all.setFiltered(false);
        QList<QVariantMap> records;
        for (int pos = 0; pos < all.recordCount(); ++pos) {
            QVariantMap values;
            for (int f = 0; f < mail().fieldCount(); ++f)
                values.insert(mail().field(f).name, all.valueAt(pos, f));
            records << values;
        }
        return records;
    }

    QList<QVariantMap> messagesIn(qb::MailFolder folder) const
    {
        QList<QVariantMap> in;
        for (const QVariantMap &m : allMessages())
            if (m.value(QStringLiteral("STATE")).toInt() == int(folder))
                in << m;
        return in;
    }

    QStringList column(const char *field) const
    {
        QStringList values;
        const int f = mail().fieldIndex(QString::fromLatin1(field));
        for (int pos = 0; pos < mail().recordCount(); ++pos)
            values << mail().textAt(pos, f);
        return values;
    }

    void selectRows(std::initializer_list<int> rows)
    {
        qb::DBGrid *g = grid();
        g->setFocus();
        g->clearSelection();
        for (const int row : rows)
            g->selectionModel()->select(g->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Answers the window's dialogs with `look`, which sees each one open.
    void answerDialogs(std::function<int(QDialog &)> look) { form().setDialogRunner(std::move(look)); }
    // Answers the next modal dialog once its event loop runs.
    static void whenShown(std::function<void()> answer) { QTimer::singleShot(0, std::move(answer)); }

    int hangUps = 0;
};
