/*
 * Checks how the window's pages are reached and what their fields accept. A new contact opens the
 * Contact page, and each overview picture opens the page of its field and focuses its editor. The
 * overview labels follow the current record, and phone and index editors drop other characters
 * with a beep.
 */
#include "ContactsFixture.h"

#include "platform/dbui/Beep.h"

#include <QLineEdit>

TEST_F(ContactsFixture, NewContactOpensTheContactPageAtTheName)
{
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}});
    selectFolder(1);
    auto *pages = widget<QTabWidget>("ContactsPage");
    pages->setCurrentIndex(2);
    click("ContactsNewContactButton");
    EXPECT_EQ(currentPage(), QStringLiteral("Contact"));
    EXPECT_EQ(main->focusWidget(), widget("ContactsNameDBEdit"));
    EXPECT_EQ(table().state(), qb::TableState::Insert);
}

namespace {

struct BallCase {
    const char *ball;
    const char *page;
    const char *editor;
};

// The two address pictures lead to the postal index editors of their addresses.
const BallCase balls[] = {
    {"NameBall", "Contact", "ContactsNameDBEdit"},
    {"BirthBall", "Contact", "ContactsBirthDBDateEdit"},
    {"CompanyBall", "Contact", "ContactsCompanyDBEdit"},
    {"HPhone1Ball", "Phones", "ContactsHPhone1DBEdit"},
    {"HPhone2Ball", "Phones", "ContactsHPhone2DBEdit"},
    {"CPhone1Ball", "Phones", "ContactsCPhone1DBEdit"},
    {"CPhone2Ball", "Phones", "ContactsCPhone2DBEdit"},
    {"PPhoneBall", "Phones", "ContactsPPhoneDBEdit"},
    {"PAbonentBall", "Phones", "ContactsPAbonentDBEdit"},
    {"PEMailBall", "Phones", "ContactsPEMailDBEdit"},
    {"EMailBall", "Phones", "ContactsEMailDBEdit"},
    {"URLBall", "Phones", "ContactsURLDBEdit"},
    {"HAdressBall", "Contact", "ContactsHIndexDBEdit"},
    {"CAdressBall", "Contact", "ContactsCIndexDBEdit"},
};

class OverviewPictures : public ContactsFixture, public ::testing::WithParamInterface<BallCase> {};

} // namespace

TEST_P(OverviewPictures, OpenThePageOfTheirFieldAndFocusItsEditor)
{
    const BallCase &c = GetParam();
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}});
    selectFolder(1);
    auto *pages = widget<QTabWidget>("ContactsPage");
    // The pictures are clicked with page 0, the overview, showing.
    pages->setCurrentIndex(0);
    QAbstractButton *ball = button(c.ball);
    EXPECT_EQ(ball->toolTip(), QStringLiteral("Edit"));
    QTest::mouseClick(ball, Qt::LeftButton);
    EXPECT_EQ(currentPage(), QString::fromLatin1(c.page));
    EXPECT_EQ(main->focusWidget(), widget(c.editor));
}

// Each instance is named after its picture.
INSTANTIATE_TEST_SUITE_P(Contacts, OverviewPictures, ::testing::ValuesIn(balls),
                         [](const auto &info) { return std::string(info.param.ball); });

TEST_F(ContactsFixture, TheOverviewShowsTheCurrentContactsValues)
{
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1, "Acme"}});
    table().first();
    table().edit();
    table().setValue(u"H_CITY", QStringLiteral("Hamburg"));
    table().post();
    // Each label is named COverview<FIELD>Text after the field it shows and shows the posted
    // value.
    EXPECT_EQ(widget<QLabel>("COverviewNAMEText")->text(), QStringLiteral("Anna"));
    EXPECT_EQ(widget<QLabel>("COverviewCOMPANYText")->text(), QStringLiteral("Acme"));
    EXPECT_EQ(widget<QLabel>("COverviewH_CITYText")->text(), QStringLiteral("Hamburg"));
}

namespace {

struct TypingCase {
    const char *editor;
    const char *typed;
    const char *kept;
    int beeps;
};

// kept is the text left after typing, and beeps is the number of refused characters. In "(040)
// 55-a1" the space and the 'a' are refused, leaving "(040)55-1" with two beeps, while digits,
// parentheses and hyphens pass. Index editors refuse the hyphen too, and the company editor takes
// everything.
const TypingCase typing[] = {
    {"ContactsHPhone1DBEdit", "(040) 55-a1", "(040)55-1", 2},
    {"ContactsHPhone2DBEdit", "12x3", "123", 1},
    {"ContactsCPhone1DBEdit", "+49 1", "491", 2},
    {"ContactsCPhone2DBEdit", "9-8-7", "9-8-7", 0},
    {"ContactsPPhoneDBEdit", "pager", "", 5},
    {"ContactsHIndexDBEdit", "20-95a", "2095", 2},
    {"ContactsCIndexDBEdit", "10115", "10115", 0},
    {"ContactsCompanyDBEdit", "A (b) 1-", "A (b) 1-", 0},
};

class FieldTyping : public ContactsFixture, public ::testing::WithParamInterface<TypingCase> {};

} // namespace

TEST_P(FieldTyping, PhoneAndIndexFieldsRefuseOtherCharactersWithABeep)
{
    const TypingCase &c = GetParam();
    writeTwoFolders();
    startContacts();
    selectFolder(1);
    click("ContactsNewContactButton");
    int beeps = 0;
    // The hook counts beeps while typing. The previous hook is put back before the checks, so the
    // global hook does not keep a lambda that refers to the local counter after the test.
    const qb::dbui::BeepHook previous = qb::dbui::setBeepHook([&] { ++beeps; });
    QTest::keyClicks(widget(c.editor), QString::fromLatin1(c.typed));
    qb::dbui::setBeepHook(previous);
    EXPECT_EQ(widget<QLineEdit>(c.editor)->text(), QString::fromLatin1(c.kept));
    EXPECT_EQ(beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Contacts, FieldTyping, ::testing::ValuesIn(typing),
                         [](const auto &info) { return std::string(info.param.editor); });
