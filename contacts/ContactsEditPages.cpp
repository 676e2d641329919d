/*
 * Builds the contact editor's two pages from editors bound to fields of one data source, each
 * labelled in a form layout. The contact page holds name, birth date and company, then home and
 * business address groups whose field names come from a one-letter prefix. The phones page holds
 * four phone rows, a pager group, and e-mail and URL rows. The action buttons beside the editors
 * are returned unconnected, together with the name editor.
 */
#include "contacts/ContactsEditPages.h"

#include "contacts/ContactsGlyphs.h"
#include "platform/dbui/DBDateEdit.h"
#include "platform/dbui/DBEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

// Object and field names are read as Latin-1, and the editor is bound to its field at once.
DBEdit *fieldEdit(DataSource *source, const char *field, const char *name, QWidget *parent)
{
    auto *edit = new DBEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->bind(source, QString::fromLatin1(field));
    return edit;
}

// The buttons take no focus, so Tab moves only between editors; the hint serves as both tooltip
// and status tip.
QToolButton *sideButton(const char *name, ContactsGlyph glyph, const char *hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(contactsGlyph(glyph));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(QString::fromLatin1(hint));
    button->setStatusTip(QString::fromLatin1(hint));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// An editor with a button at its right end.
QWidget *withButton(QWidget *edit, QToolButton *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Stretch 1 gives the editor all the spare width while the button keeps its size.
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

// Labels of one width, so the editors of a page line up; a group's frame takes part of it.
constexpr int LabelWidth = 86;
// Labels in a group are 86 - 11 = 75 wide, so that with the frame's inset their editors start
// where the page's do.
constexpr int GroupInset = 11;

void addRow(QFormLayout *form, const QString &text, QWidget *field, bool inGroup = false)
{
    auto *label = new QLabel(text);
    label->setMinimumWidth(inGroup ? LabelWidth - GroupInset : LabelWidth);
    label->setBuddy(field);
    // addRow reparents the unparented label into the form's widget.
    form->addRow(label, field);
}

QFormLayout *formLayout(QWidget *owner)
{
    auto *form = new QFormLayout(owner);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Editors widen with the page unless they are given a maximum width, as the postal index and
    // birth date editors are.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(5);
    return form;
}

QGroupBox *addressGroup(DataSource *source, const char *title, char prefix, QWidget *parent)
{
    auto *group = new QGroupBox(QString::fromLatin1(title), parent);
    QFormLayout *form = formLayout(group);
    // For prefix 'H' and suffix CITY this gives H_CITY; the name lambda gives e.g.
    // ContactsHCityDBEdit.
    const auto field = [prefix](const char *suffix) { return QStringLiteral("%1_%2").arg(QLatin1Char(prefix)).arg(QLatin1String(suffix)); };
    const auto name = [prefix](const char *role) { return QStringLiteral("Contacts%1%2DBEdit").arg(QLatin1Char(prefix)).arg(QLatin1String(role)); };
    const struct {
        const char *label;
        const char *field;
        const char *role;
    } rows[] = {
        {"Postal index", "INDEX", "Index"},
        {"Country", "COUNTRY", "Country"},
        {"City", "CITY", "City"},
        {"Street address", "ADRESS", "Adress"},
    };
    for (const auto &row : rows) {
        auto *edit = new DBEdit(group);
        edit->setObjectName(name(row.role));
        edit->bind(source, field(row.field));
        // Only the postal index editor is capped, at 110 pixels.
        if (QLatin1String(row.field) == QLatin1String("INDEX"))
            edit->setMaximumWidth(110);
        // true narrows the label to allow for the group's frame.
        addRow(form, QString::fromLatin1(row.label), edit, true);
    }
    return group;
}

} // namespace

ContactPage createContactPage(DataSource *source, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("ContactsContactSheet"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *top = new QWidget(page);
    QFormLayout *form = formLayout(top);
    form->setContentsMargins(0, 0, 0, 0);
    auto *name = fieldEdit(source, "NAME", "ContactsNameDBEdit", top);
    QToolButton *createEvent = sideButton("CreateMeetButton", ContactsGlyph::CreateEvent, "Create event", top);
    // The name row pairs the editor with the create-event button.
    addRow(form, QStringLiteral("Name"), withButton(name, createEvent, top));

    auto *birth = new DBDateEdit(top);
    birth->setObjectName(QStringLiteral("ContactsBirthDBDateEdit"));
    birth->bind(source, QStringLiteral("BIRTHDAY"));
    birth->setCalendarTitle(QStringLiteral("Select date"));
    birth->setNavigationHints(QStringLiteral("Previous year"), QStringLiteral("Previous month"),
                              QStringLiteral("Next month"), QStringLiteral("Next year"));
    // The date editor is capped at 140 pixels rather than growing with the page.
    birth->setMaximumWidth(140);
    addRow(form, QStringLiteral("Birth date"), birth);
    addRow(form, QStringLiteral("Company"), fieldEdit(source, "COMPANY", "ContactsCompanyDBEdit", top));
    layout->addWidget(top);

    layout->addWidget(addressGroup(source, "Home address", 'H', page));
    layout->addWidget(addressGroup(source, "Business address", 'C', page));
    layout->addStretch(1);
    // Aggregate order: the page, then the name editor, then the create-event button.
    return {page, name, createEvent};
}

PhonesPage createPhonesPage(DataSource *source, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("ContactsPhonesSheet"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);

    // Builds an editor with a dial button and hands the button back through the reference, so each
    // row fills its own PhonesPage member.
    const auto phoneRow = [source](const char *field, const char *editName, const char *dialName, QWidget *owner,
                                   QToolButton *&dial) {
        auto *edit = fieldEdit(source, field, editName, owner);
        dial = sideButton(dialName, ContactsGlyph::Dial, "Dial", owner);
        return withButton(edit, dial, owner);
    };

    // Value-initialised, so each button pointer is null until it is set below.
    PhonesPage result{};
    result.page = page;
    auto *phones = new QWidget(page);
    QFormLayout *form = formLayout(phones);
    form->setContentsMargins(0, 0, 0, 0);
    addRow(form, QStringLiteral("Home 1"),
           phoneRow("H_PHONE1", "ContactsHPhone1DBEdit", "ContactsHPhone1DialButton", phones, result.dialHome1Button));
    addRow(form, QStringLiteral("Home 2"),
           phoneRow("H_PHONE2", "ContactsHPhone2DBEdit", "ContactsHPhone2DialButton", phones, result.dialHome2Button));
    addRow(form, QStringLiteral("Business 1"),
           phoneRow("C_PHONE1", "ContactsCPhone1DBEdit", "ContactsCPhone1DialButton", phones, result.dialBusiness1Button));
    addRow(form, QStringLiteral("Business 2"),
           phoneRow("C_PHONE2", "ContactsCPhone2DBEdit", "ContactsCPhone2DialButton", phones, result.dialBusiness2Button));
    layout->addWidget(phones);

    auto *pager = new QGroupBox(QStringLiteral("Pager"), page);
    pager->setObjectName(QStringLiteral("ContactsPagerGroup"));
    QFormLayout *pagerForm = formLayout(pager);
    // The pager rows pass true because they sit inside the group's frame.
    addRow(pagerForm, QStringLiteral("Phone"),
           phoneRow("P_PHONE", "ContactsPPhoneDBEdit", "ContactsPPhoneDialButton", pager, result.dialPagerButton), true);
    addRow(pagerForm, QStringLiteral("Abonent"), fieldEdit(source, "P_ABONENT", "ContactsPAbonentDBEdit", pager), true);
    QToolButton *sendPagerMail = sideButton("ContactsPEMailSendButton", ContactsGlyph::SendMail, "Send message", pager);
    addRow(pagerForm, QStringLiteral("E-Mail"),
           withButton(fieldEdit(source, "P_EMAIL", "ContactsPEMailDBEdit", pager), sendPagerMail, pager), true);
    layout->addWidget(pager);

    auto *net = new QWidget(page);
    QFormLayout *netForm = formLayout(net);
    // The 4-pixel top margin separates these rows from the pager group.
    netForm->setContentsMargins(0, 4, 0, 0);
    QToolButton *sendMail = sideButton("ContactsEMailSendButton", ContactsGlyph::SendMail, "Send message", net);
    addRow(netForm, QStringLiteral("E-Mail"), withButton(fieldEdit(source, "EMAIL", "ContactsEMailDBEdit", net), sendMail, net));
    QToolButton *openUrl = sideButton("ContactsURLButton", ContactsGlyph::OpenUrl, "Open URL", net);
    addRow(netForm, QStringLiteral("URL"), withButton(fieldEdit(source, "URL", "ContactsURLDBEdit", net), openUrl, net));
    layout->addWidget(net);
    layout->addStretch(1);
    // The mail and URL buttons are stored last; phoneRow has already set the dial buttons.
    result.sendMailButton = sendMail;
    result.sendPagerMailButton = sendPagerMail;
    result.openUrlButton = openUrl;
    return result;
}

} // namespace qb
