#pragma once

#include "shell/DialogRunner.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace qb {

enum class SeriesDeleteChoice { Single, Group, Cancel };

// Asked before an event of a series is deleted: that event alone or the whole group. Sounds the
// question beep when it is created.
class TCalendarRepDelForm : public QDialog {
    Q_OBJECT

public:
    explicit TCalendarRepDelForm(QWidget *parent = nullptr);

    QRadioButton *singleRadioButton() const { return m_single; }
    QRadioButton *allRadioButton() const { return m_all; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The radio button chosen (Single or Group), whatever the dialog closed with.
    SeriesDeleteChoice selectedChoice() const;

private:
    QRadioButton *m_single;
    QRadioButton *m_all;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Shows the recurring-delete dialog: Single or Group when it closed with OK, else Cancel.
SeriesDeleteChoice askSeriesDelete(QWidget *parent, DialogRunner<TCalendarRepDelForm> runner = {});

} // namespace qb
