/*
 * Supplies the fixed tables the Contacts window is built from: the find-field choices, the list's
 * columns and the overview rows. The find choices and overview rows are function-local statics,
 * built once on first call and returned by reference. The columns are built afresh on each call.
 * The window fills its find chooser from the choices in order and maps a chosen position back into
 * the same list, so entry order is what ties a caption to its index name.
 */
#include "contacts/ContactsFields.h"

using namespace Qt::StringLiterals;

namespace qb {

const QList<FindChoice> &contactsFindChoices()
{
    // "Pages - ..." is how the program has always spelled two of the pager entries.
    static const QList<FindChoice> choices{
        {"Name", "INDEX_NAME"},
        {"Company", "INDEX_COMPANY"},
        {"Home phone 1", "INDEX_HPHONE1"},
        {"Home phone 2", "INDEX_HPHONE2"},
        {"Business phone 1", "INDEX_CPHONE1"},
        {"Business phone 2", "INDEX_CPHONE2"},
        {"Pages - phone", "INDEX_PPHONE"},
        {"Pager - abonent", "INDEX_PABONENT"},
        {"Pages - e-mail", "INDEX_PEMAIL"},
        {"E-mail", "INDEX_EMAIL"},
        {"URL", "INDEX_URL"},
    };
    return choices;
}

QList<DBGridColumn> contactsGridColumns()
{
    // Columns given no width pass -1 on to DBGridColumn.
    const auto column = [](const char *field, const char *title, int width = -1) {
        return DBGridColumn(QString::fromLatin1(field), QString::fromLatin1(title), width);
    };
    return {
        column("NAME", "Name", 124),
        column("BIRTHDAY", "Birth date", 92),
        column("COMPANY", "Company", 150),
        column("H_PHONE1", "Home phone 1"),
        column("H_PHONE2", "Home phone 2"),
        column("C_PHONE1", "Business phone 1"),
        column("C_PHONE2", "Business phone 2"),
        column("P_PHONE", "Pager - phone"),
        column("P_ABONENT", "Pager - abonent", 150),
        column("P_EMAIL", "Pager - e-mail", 150),
        column("EMAIL", "E-mail", 150),
        column("URL", "URL", 110),
    };
}

const QList<OverviewRow> &contactsOverviewRows()
{
    const auto one = [](const char *field) { return QStringList{QString::fromLatin1(field)}; };
    // The page strings must equal the tab captions, because a picture click finds its page by tab
    // text. ruleAbove on the pager phone and ruleBelow on the pager e-mail bracket the three pager
    // rows. Each address row shows four fields but opens the postal-index editor, the first of
    // them.
    static const QList<OverviewRow> rows{
        {"NameBall", "Name", one("NAME"), "Contact", "ContactsNameDBEdit"},
        {"BirthBall", "Birth date", one("BIRTHDAY"), "Contact", "ContactsBirthDBDateEdit"},
        {"CompanyBall", "Company", one("COMPANY"), "Contact", "ContactsCompanyDBEdit"},
        {"HPhone1Ball", "Home phone 1", one("H_PHONE1"), "Phones", "ContactsHPhone1DBEdit"},
        {"HPhone2Ball", "Home phone 2", one("H_PHONE2"), "Phones", "ContactsHPhone2DBEdit"},
        {"CPhone1Ball", "Business phone 1", one("C_PHONE1"), "Phones", "ContactsCPhone1DBEdit"},
        {"CPhone2Ball", "Business phone 2", one("C_PHONE2"), "Phones", "ContactsCPhone2DBEdit"},
        {"PPhoneBall", "Pager", one("P_PHONE"), "Phones", "ContactsPPhoneDBEdit", true, false},
        {"PAbonentBall", "Abonent", one("P_ABONENT"), "Phones", "ContactsPAbonentDBEdit"},
        {"PEMailBall", "E-Mail", one("P_EMAIL"), "Phones", "ContactsPEMailDBEdit", false, true},
        {"EMailBall", "E-Mail", one("EMAIL"), "Phones", "ContactsEMailDBEdit"},
        {"URLBall", "URL", one("URL"), "Phones", "ContactsURLDBEdit"},
        {"HAdressBall", "Home address", {u"H_INDEX"_s, u"H_COUNTRY"_s, u"H_CITY"_s, u"H_ADRESS"_s}, "Contact",
         "ContactsHIndexDBEdit"},
        {"CAdressBall", "Business adress", {u"C_INDEX"_s, u"C_COUNTRY"_s, u"C_CITY"_s, u"C_ADRESS"_s}, "Contact",
         "ContactsCIndexDBEdit"},
    };
    return rows;
}

} // namespace qb
