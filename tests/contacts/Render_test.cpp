/*
 * Fills the window with five contacts in three folders and gives the first one a value in most
 * fields. It then saves a picture of each page and one of the whole main window in the temporary
 * folder.
 */
#include "ContactsFixture.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>

// Not a check: renders the window with some contacts for a person to look at. Run with
// --gtest_also_run_disabled_tests; the pictures go to the system's temporary folder.
TEST_F(ContactsFixture, DISABLED_RenderWindow)
{
    writeFolderFile("All\r\n\tFamily\r\n\tWork\r\n\tClub\r\n");
    qb::TContactsForm &f = startContacts();
    addContacts({{"Anna Berg", 1, "Nordlicht GmbH"},
                 {"Carl Dahl", 1, "Dahl & Sons"},
                 {"Eva Fischer", 2, "Globex"},
                 {"Gustav Holm", 2, "Initech"},
                 {"Ida Jensen", 1, "Kiosk am Markt"}});
    qb::Table &t = table();
    // first() goes to Anna Berg, the first by name, so her record carries the extra values.
    t.first();
    t.edit();
    t.setValue(u"BIRTHDAY", QDate(1980, 4, 12));
    t.setValue(u"H_PHONE1", QStringLiteral("(040) 555-1234"));
    t.setValue(u"C_PHONE1", QStringLiteral("(040) 555-9876"));
    t.setValue(u"EMAIL", QStringLiteral("anna@example.org"));
    t.setValue(u"URL", QStringLiteral("www.example.org"));
    t.setValue(u"P_PHONE", QStringLiteral("555-0100"));
    t.setValue(u"P_ABONENT", QStringLiteral("4711"));
    t.setValue(u"H_INDEX", QStringLiteral("20095"));
    t.setValue(u"H_COUNTRY", QStringLiteral("Germany"));
    t.setValue(u"H_CITY", QStringLiteral("Hamburg"));
    t.setValue(u"H_ADRESS", QStringLiteral("Elbchaussee 12"));
    t.post();
    selectFolder(1);
    main->resize(900, 640);
    f.setGeometry(0, 0, 700, 500);
    // Events are processed after resizing and after each page switch, so the grabbed pictures show
    // laid-out, painted widgets.
    QApplication::processEvents();
    const QString dir = QDir::tempPath();
    for (int page = 0; page < f.pages()->count(); ++page) {
        f.pages()->setCurrentIndex(page);
        QApplication::processEvents();
        // Each page is saved as contacts-page<N>.png, where N is its tab position.
        f.grab().save(dir + QStringLiteral("/contacts-page%1.png").arg(page));
    }
    main->grab().save(dir + QStringLiteral("/contacts-main.png"));
}
