/*
 * Checks what the contacts window hands to the outside: web addresses go to the desktop, e-mail
 * goes either as a mailto link or to the program's mail window, and phone numbers go to the
 * dialer. Each test stores values on one contact in folder 1, posts them and then clicks a button.
 * A ScopedShellRecorder collects the targets handed to the desktop, and the SendMail fixture
 * records outgoing messages through the main window's handler.
 */
#include "ContactsFixture.h"

#include "platform/system/Shell.h"

using namespace Qt::StringLiterals;

namespace {

struct UrlCase {
    const char *stored;
    const char *opened;     // nullptr: nothing is handed to the desktop
};

const UrlCase urls[] = {
    {"http://example.com", "http://example.com"},
    {"https://example.com/a?b=c", "https://example.com/a?b=c"},
    {"FTP://ftp.example.org/pub", "ftp://ftp.example.org/pub"},
    {"www.example.com", "http://www.example.com"},
    {"example.com:8080/x", "http://example.com:8080/x"},
    {"  www.example.com  ", "http://www.example.com"},
    {"javascript:alert(1)", nullptr},
    {"file:///etc/passwd", nullptr},
    {"mailto:anna@example.com", nullptr},
    {"data:text/html,<b>x</b>", nullptr},
    {"/home/anna/run.sh", nullptr},
    {"~/run.sh", nullptr},
    {"C:\\Windows\\calc.exe", nullptr},
    {"http:/no-host", nullptr},
    {"http://", nullptr},
    {"smb://server/share", nullptr},
    {"", nullptr},
};

class OpenUrl : public ContactsFixture, public ::testing::WithParamInterface<UrlCase> {};

} // namespace

TEST_P(OpenUrl, HandsOnlyWebAddressesToTheDesktop)
{
    const UrlCase &c = GetParam();
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}});
    selectFolder(1);
    showPhones();
    table().setValue(u"URL", QString::fromLatin1(c.stored));
    table().post();
    qb::ScopedShellRecorder shell;
    click("ContactsURLButton");
    if (c.opened)
        EXPECT_EQ(shell.openedTargets(), QStringList{QString::fromLatin1(c.opened)});
    else
        EXPECT_TRUE(shell.openedTargets().isEmpty()) << shell.openedTargets().join(u' ').toStdString();
    // An address shows no message box, whether it is opened or refused.
    EXPECT_TRUE(boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Contacts, OpenUrl, ::testing::ValuesIn(urls));

class SendMail : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        writeTwoFolders();
        startContacts();
        addContacts({{"Anna", 1}});
        selectFolder(1);
        showPhones();
        table().setValue(u"EMAIL", QStringLiteral("anna@example.com"));
        table().setValue(u"P_EMAIL", QStringLiteral("4711@pager.example.net"));
        table().setValue(u"P_ABONENT", QStringLiteral("4711"));
        table().post();
        // The handler takes the place of the mail window and keeps each recipient and optional
        // subject in messages.
        main->setOutgoingMessageHandler([this](const QString &to, const std::optional<QString> &subject) {
            messages.append({to, subject});
        });
    }

    QList<std::pair<QString, std::optional<QString>>> messages;
};

TEST_F(SendMail, WithTheDesktopClientOpensAMailtoLink)
{
    // With mailUseMAPI set to true, both buttons go through the desktop as mailto links and the
    // mail window handler is not called.
    main->settings().mailUseMAPI = true;
    qb::ScopedShellRecorder shell;
    click("ContactsEMailSendButton");
    click("ContactsPEMailSendButton");
    EXPECT_EQ(shell.openedTargets(),
              (QStringList{u"mailto:anna@example.com"_s, u"mailto:4711@pager.example.net"_s}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SendMail, AnAddressCannotAddFieldsToTheMailtoLink)
{
    main->settings().mailUseMAPI = true;
    // The '?' and '&' would start a query and its fields in a mailto link. The test expects them
    // kept inside the path, so the link carries no query at all.
    table().setValue(u"EMAIL", QStringLiteral("x@example.com?attach=/home/anna/.ssh/id_rsa&body=hi"));
    table().post();
    qb::ScopedShellRecorder shell;
    click("ContactsEMailSendButton");
    ASSERT_EQ(shell.openedTargets().size(), 1);
    const QUrl sent(shell.openedTargets().first());
    EXPECT_EQ(sent.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(sent.hasQuery());
    EXPECT_EQ(sent.path(), QStringLiteral("x@example.com?attach=/home/anna/.ssh/id_rsa&body=hi"));
}

TEST_F(SendMail, WithoutItTheMailWindowGetsTheAddressAndThePagerSubject)
{
    main->settings().mailUseMAPI = false;
    qb::ScopedShellRecorder shell;
    click("ContactsEMailSendButton");
    click("ContactsPEMailSendButton");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].first, QStringLiteral("anna@example.com"));
    EXPECT_FALSE(messages[0].second.has_value());
    EXPECT_EQ(messages[1].first, QStringLiteral("4711@pager.example.net"));
    // The pager mail gets the abonent field, "4711", as its subject, while the plain e-mail gets
    // no subject.
    EXPECT_EQ(messages[1].second, std::optional<QString>(QStringLiteral("4711")));
    EXPECT_TRUE(shell.openedTargets().isEmpty());
}

TEST_F(SendMail, EachDialButtonHandsItsPhoneAndTheNameToTheDialer)
{
    table().setValue(u"H_PHONE1", QStringLiteral("111"));
    table().setValue(u"H_PHONE2", QStringLiteral("222"));
    table().setValue(u"C_PHONE1", QStringLiteral("333"));
    table().setValue(u"C_PHONE2", QStringLiteral("444"));
    table().setValue(u"P_PHONE", QStringLiteral("555"));
    table().post();
    QList<std::pair<QString, QString>> dials;
    // Each button passes its own phone field together with the contact's name, in the order the
    // buttons are clicked; dialing sends no message.
    main->setDialHandler([&dials](const QString &number, const QString &name) { dials.append({number, name}); });
    for (const char *name : {"ContactsHPhone1DialButton", "ContactsHPhone2DialButton", "ContactsCPhone1DialButton",
                             "ContactsCPhone2DialButton", "ContactsPPhoneDialButton"})
        click(name);
    const QList<std::pair<QString, QString>> expected = {{u"111"_s, u"Anna"_s},
                                                         {u"222"_s, u"Anna"_s},
                                                         {u"333"_s, u"Anna"_s},
                                                         {u"444"_s, u"Anna"_s},
                                                         {u"555"_s, u"Anna"_s}};
    EXPECT_EQ(dials, expected);
    EXPECT_TRUE(messages.isEmpty());
}
