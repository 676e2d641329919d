#pragma once

#include "programs/qbook/fixture/QbookFixture.h"

#include "contacts/ContactsForm.h"
#include "platform/dbui/DBGrid.h"
#include "shell/FolderTreeBinding.h"
#include "shell/FolderTreeModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTreeView>

#include <QFile>
#include <QTabWidget>
#include <QTest>

// The whole program started in-process, with helpers to seed contacts into folders and to reach
// the Contacts window's controls by their names.
class ContactsFixture : public QbookFixture {
public:
    struct Contact {
        const char *name;
        int folder = -1;            // -1: no folder
        const char *company = "";
    };

protected:

    // Folder file written before the start: one line per node, tabs for the level.
    void writeFolderFile(const QByteArray &text)
    {
        QFile file(installDir + QStringLiteral("/Data/contacts.fld"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Root "All" with the folders Family (1) and Work (2).
    void writeTwoFolders() { writeFolderFile("All\r\n\tFamily\r\n\tWork\r\n"); }

    qb::TContactsForm &startContacts()
    {
        start();
        return moduleWindow<qb::TContactsForm>();
    }

    qb::Table &table() { return main->dataStore().contactsTable(); }
    qb::TContactsForm &form() { return moduleWindow<qb::TContactsForm>(); }

    // Appends records with the root selected, so their FOLDER stays as given.
    void addContacts(std::initializer_list<Contact> contacts)
    {
        form().folders().selectFolder(0);
        qb::Table &t = table();
        for (const Contact &c : contacts) {
            t.append();
            t.setValue(u"NAME", QString::fromUtf8(c.name));
            t.setValue(u"COMPANY", QString::fromUtf8(c.company));
            if (c.folder >= 0)
                t.setValue(u"FOLDER", c.folder);
            t.post();
        }
    }

    void selectFolder(int number)
    {
        // As a click in the tree would.
        QTreeView *tree = form().folders().view();
        tree->setCurrentIndex(form().folders().model()->indexOf(number));
    }

    QString currentName() { return table().text(table().fieldIndex(u"NAME")); }
    QString currentPage() const
    {
        auto *pages = widget<QTabWidget>("ContactsPage");
        return pages->tabText(pages->currentIndex());
    }

    void showPhones() { widget<QTabWidget>("ContactsPage")->setCurrentIndex(2); }

    QStringList namesInView()
    {
        QStringList names;
        const int field = table().fieldIndex(u"NAME");
        for (int pos = 0; pos < table().recordCount(); ++pos)
            names << table().textAt(pos, field);
        return names;
    }
};
