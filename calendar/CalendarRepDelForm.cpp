/*
 * Builds the question asked before deleting an event of a recurring series and turns the answer
 * into a SeriesDeleteChoice. The constructor lays out a question icon, the prompt and two radio
 * buttons with Single preselected. It then centres the dialog on the screen and beeps.
 * askSeriesDelete runs the dialog through the given runner and reads the checked button only after
 * an accepted close, so any other close yields Cancel.
 */
#include "calendar/CalendarRepDelForm.h"

#include "platform/dbui/Beep.h"
#include "shell/DialogPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

TCalendarRepDelForm::TCalendarRepDelForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"CalendarRepDelForm"_s);
    setWindowTitle(u"Quillbook"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *picture = new QLabel(this);
    picture->setObjectName(u"CRDFImage"_s);
    // The icon is scaled to the style's message-box icon size so it matches standard message
    // boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);

    auto *text = new QLabel(u"Delete recurring event"_s, this);
    text->setObjectName(u"CRDFLabel"_s);

    auto *group = new QGroupBox(this);
    group->setObjectName(u"CRDFRadioGroup"_s);
    m_single = new QRadioButton(u"Delete &single event"_s, group);
    m_single->setObjectName(u"CRDFSingleRadioButton"_s);
    // Single is checked from the start, so OK with no choice made deletes only the one event.
    m_single->setChecked(true);
    m_all = new QRadioButton(u"Delete &group"_s, group);
    m_all->setObjectName(u"CRDFAllRadioButton"_s);
    // Both radio buttons have the group box as parent, which makes them mutually exclusive.
    auto *choices = new QVBoxLayout(group);
    choices->addWidget(m_single);
    choices->addWidget(m_all);

    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"CRDFOKButton"_s);
    // Default button: Enter accepts the dialog.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QString::fromUtf8("Отмена"), this);
    m_cancel->setObjectName(u"CRDFCancelButton"_s);

    auto *body = new QVBoxLayout;
    body->addWidget(text);
    body->addWidget(group);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(body, 1);
    auto *buttons = new QHBoxLayout;
    // Stretches on both sides centre the two buttons.
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    centreOnScreen(*this);
    dbui::beep();
}

SeriesDeleteChoice TCalendarRepDelForm::selectedChoice() const
{
    // Only the Group button is read: whenever it is not checked the answer is Single.
    return m_all->isChecked() ? SeriesDeleteChoice::Group : SeriesDeleteChoice::Single;
}

SeriesDeleteChoice askSeriesDelete(QWidget *parent, DialogRunner<TCalendarRepDelForm> runner)
{
    TCalendarRepDelForm dialog(parent);
    if (runDialog(dialog, runner) != QDialog::Accepted)
        return SeriesDeleteChoice::Cancel;
    return dialog.selectedChoice();
}

} // namespace qb
