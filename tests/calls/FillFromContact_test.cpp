/*
 * Tests the hand-over from the Contacts window to the dialer. The fixture writes a folder file,
 * starts the calls window, adds a contact to folder 1, selects that folder and opens the phones
 * page. Each dial button there then copies one phone field and the contact's name into the dialer
 * and brings the calls window forward. Nothing is dialled until the user presses Dial.
 */
#include "CallsFixture.h"

#include "contacts/ContactsForm.h"
#include "shell/FolderTreeBinding.h"
#include "shell/FolderTreeModel.h"

#include <QFile>
#include <QMdiArea>
#include <QTabWidget>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

class FillFromContact : public CallsFixture {
protected:
    // The contacts window with one folder, a contact in it, and its phones page open.
    qb::TContactsForm &startWithContact(std::initializer_list<std::pair<const char16_t *, QString>> fields)
    {
        QFile folders(installDir + u"/Data/contacts.fld"_s);
        EXPECT_TRUE(folders.open(QIODevice::WriteOnly));
        // The folder file is written before startCalls so the contacts window reads it on start. A
        // tab indents Family under All.
        folders.write("All\r\n\tFamily\r\n");
        folders.close();
        startCalls();
        auto &contacts = moduleWindow<qb::TContactsForm>();
        contacts.bringForward();
        qb::Table &t = data->contactsTable();
        t.append();
        t.setValue(u"FOLDER", 1);
        for (const auto &[field, value] : fields)
            t.setValue(QStringView(field), value);
        t.post();
        // Selecting the folder makes the new contact the current one, so its fields are the ones
        // handed over.
        contacts.folders().view()->setCurrentIndex(contacts.folders().model()->indexOf(1));
        widget<QTabWidget>("ContactsPage")->setCurrentIndex(2);
        return contacts;
    }
};

} // namespace

// Every dial button of the Contacts window brings the calls window to the front with the phone
// number and the name filled in, and dials nothing.
TEST_F(FillFromContact, EachDialButtonFillsTheDialerAndDialsNothing)
{
    qb::TContactsForm &contacts =
        startWithContact({{u"NAME", u"Anna O'Brien"_s}, {u"H_PHONE1", u"111-11"_s}, {u"H_PHONE2", u"222-22"_s},
                          {u"C_PHONE1", u"(333)33"_s}, {u"C_PHONE2", u"444"_s}, {u"P_PHONE", u"555"_s}});
    // Whatever name was typed before is replaced by the contact's name.
    type("CallsDialerToEdit", u"someone else"_s);

    const struct {
        const char *button;
        const char *number;
    } cases[] = {{"ContactsHPhone1DialButton", "111-11"}, {"ContactsHPhone2DialButton", "222-22"},
                 {"ContactsCPhone1DialButton", "(333)33"}, {"ContactsCPhone2DialButton", "444"},
                 {"ContactsPPhoneDialButton", "555"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Each click moved the calls window to the front, so every case first returns to the
        // contacts window and its phones page.
        contacts.bringForward();
        widget<QTabWidget>("ContactsPage")->setCurrentIndex(2);
        ASSERT_EQ(main->mdiArea()->activeSubWindow(), &contacts);
        click(c.button);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), &form());
        EXPECT_TRUE(action("MCallsButton")->isChecked());
        EXPECT_TRUE(menu("MMCallsItem")->menuAction()->isEnabled());
        EXPECT_EQ(text("CallsDialerEdit"), QString::fromLatin1(c.number));
        EXPECT_EQ(text("CallsDialerToEdit"), u"Anna O'Brien"_s);
        EXPECT_TRUE(line->dialled.isEmpty());
        EXPECT_FALSE(timer()->isActive());
        EXPECT_FALSE(isOn("CallsDialerSaveButton"));
    }
    // The user presses Dial there.
    click("CallsDialerGoButton");
    // The last number filled in was "555", and the default pulse dialling makes it "P555".
    EXPECT_EQ(line->dialled, QStringList{u"P555"_s});
}

TEST_F(FillFromContact, AnEmptyPhoneFieldIsHandedOverEmpty)
{
    startWithContact({{u"NAME", u"Boris"_s}});
    type("CallsDialerEdit", u"999"_s);
    click("ContactsCPhone2DialButton");
    // An empty phone field overwrites the typed "999" with an empty number, while the name is
    // still filled in.
    EXPECT_TRUE(text("CallsDialerEdit").isEmpty());
    EXPECT_EQ(text("CallsDialerToEdit"), u"Boris"_s);
}
