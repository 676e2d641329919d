/*
 * Builds the Clear tables dialog from the shared table choice boxes and the standard dialog
 * buttons, and forwards every question about the boxes and the chosen tables to that helper. Only
 * OK is connected here, to accept; the caller reads chosenTables() after the dialog returns.
 */
#include "shell/ClearTablesForm.h"

#include "shell/DialogPlacement.h"
#include "shell/TableChoiceBoxes.h"
#include "shell/WindowParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

// Six box object names and six captions, given by position; an ampersand marks each caption's
// keyboard accelerator.
const TableChoiceBoxes::Names ClearBoxes{
    "CTGroupBox",
    {"CTContactsCheckBox", "CTNotesCheckBox", "CTToDoCheckBox", "CTScheduleCheckBox", "CTCallsCheckBox",
     "CTMailCheckBox"},
    {"&Contacts", "&Notes", "To &Do list", "&Schedule", "Ca&lls", "&Mail"},
    "CTAllCheckBox",
    "Clear &all",
};

} // namespace

TClearTablesForm::TClearTablesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClearTablesForm"));
    setWindowTitle(QStringLiteral("Clear tables"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_tables = std::make_unique<TableChoiceBoxes>(ClearBoxes, this);
    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "CTOKButton", "CTCancelButton", "CTHelpButton", HelpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;

    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_tables->group());
    fields->addWidget(m_tables->allBox());
    fields->addStretch(1);
    parts::layOutDialog(this, fields, buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    centreOnScreen(*this);
}

// Defaulted here, where TableChoiceBoxes is a complete type, so the unique_ptr member can delete
// it.
TClearTablesForm::~TClearTablesForm() = default;

QCheckBox *TClearTablesForm::tableBox(DataStore::TableId id) const
{
    return m_tables->box(id);
}

QCheckBox *TClearTablesForm::allBox() const
{
    return m_tables->allBox();
}

QList<DataStore::TableId> TClearTablesForm::chosenTables() const
{
    return m_tables->chosen();
}

} // namespace qb
