/*
 * Builds the dialer panel: number, abonent and a disabled length field, a keypad whose keys append
 * to the number, and Dial, Incoming, Save and Clear buttons. startCall() resets the count and
 * starts a one-second timer whose ticks advance it and show it in the length field. pauseCall()
 * and resumeCall() stop and restart that timer, and endCall() stops it and clears every field.
 * timingChanged is emitted only when the timing state actually flips, so repeated starts or ends
 * send nothing more.
 */
#include "calls/CallsDialer.h"

#include "calls/CallTimes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr int TickMs = 1000;
constexpr QSize KeySize(34, 26);

QPushButton *pushButton(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so none of these buttons becomes the default button while it has the
    // focus.
    button->setAutoDefault(false);
    return button;
}

void setHint(QWidget *control, const char *hint)
{
    control->setToolTip(QString::fromLatin1(hint));
    // The same hint shows as a tool tip and in the status bar.
    control->setStatusTip(QString::fromLatin1(hint));
}

} // namespace

CallsDialer::CallsDialer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CallsDialerPanel"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("DialerTimer"));
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, &CallsDialer::DialerTimerTimer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->setSpacing(8);
    layout->addWidget(buildFields());
    layout->addWidget(buildKeys());
    layout->addStretch(1);
}

QWidget *CallsDialer::buildFields()
{
    auto *fields = new QWidget(this);
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    // Fields stretch to the panel's width unless a maximum is set, as on Length.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto edit = [&](const char *name, const char *label) {
        auto *e = new QLineEdit(fields);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    m_number = edit("CallsDialerEdit", "Number");
    m_abonent = edit("CallsDialerToEdit", "Abonent");
    m_length = edit("CallsDialerLengthEdit", "Length");
    // Shows the running length; nobody types into it.
    m_length->setEnabled(false);
    m_length->setMaximumWidth(96);
    return fields;
}

QWidget *CallsDialer::buildKeys()
{
    auto *keys = new QWidget(this);
    auto *row = new QHBoxLayout(keys);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *pad = new QGridLayout;
    pad->setSpacing(3);
    const auto key = [&](const char *name, const char *caption, int r, int c) {
        QPushButton *b = pushButton(name, caption, keys);
        b->setFixedSize(KeySize);
        // A click leaves the focus in the number; Tab still reaches the keys.
        b->setFocusPolicy(Qt::TabFocus);
        pad->addWidget(b, r, c);
        return b;
    };
    static const char *const digitNames[] = {"CallsDialerB0", "CallsDialerB1", "CallsDialerB2", "CallsDialerB3",
                                             "CallsDialerB4", "CallsDialerB5", "CallsDialerB6", "CallsDialerB7",
                                             "CallsDialerB8", "CallsDialerB9"};
    for (int digit = 0; digit <= 9; ++digit) {
        // The '&' makes the digit the caption's mnemonic, so Alt with that digit presses the key.
        const QByteArray caption = "&" + QByteArray::number(digit);
        // Digits 1..9 fill rows 0..2 like a phone pad; 5 gives row (5-1)/3 = 1 and column (5-1)%3
        // = 1. 0 sits at row 3, column 1, between the wait and clear keys.
        const int r = digit == 0 ? 3 : (digit - 1) / 3;
        const int c = digit == 0 ? 1 : (digit - 1) % 3;
        QPushButton *b = key(digitNames[digit], caption.constData(), r, c);
        const QChar character = QChar(u'0' + digit);
        connect(b, &QPushButton::clicked, this, [this, character] { appendKey(character); });
    }
    QPushButton *wait = key("CallsDialerWaitSignalButton", "---", 3, 0);
    setHint(wait, "Wait for signal");
    connect(wait, &QPushButton::clicked, this, [this] { appendKey(u'W'); });
    QPushButton *clearNumber = key("CallDialerClearNumB", "<<", 3, 2);
    setHint(clearNumber, "Clear number");
    connect(clearNumber, &QPushButton::clicked, this, &CallsDialer::CallDialerClearNumBClick);
    row->addLayout(pad);

    auto *actions = new QVBoxLayout;
    actions->setSpacing(3);
    const auto action = [&](const char *name, const char *caption) {
        QPushButton *b = pushButton(name, caption, keys);
        b->setFixedHeight(KeySize.height());
        b->setMinimumWidth(76);
        actions->addWidget(b);
        return b;
    };
    m_dial = action("CallsDialerGoButton", "Dial");
    m_incoming = action("CallsDialerOuterButton", "Incoming");
    m_save = action("CallsDialerSaveButton", "Save");
    m_clear = action("CallsDialerClearButton", "Clear");
    // They start disabled, as no call is being timed yet.
    m_save->setEnabled(false);
    m_clear->setEnabled(false);
    row->addLayout(actions);
    row->addStretch(1);
    return keys;
}

QString CallsDialer::number() const
{
    return m_number->text();
}

QString CallsDialer::abonent() const
{
    return m_abonent->text();
}

void CallsDialer::startCall(bool incoming)
{
    m_incomingCall = incoming;
    // A new start resets the count even during a timed call; the signal fires only on the change
    // from idle.
    m_seconds = 0;
    m_length->clear();
    m_abonent->setEnabled(true);
    m_timer->start();
    const bool began = !m_timing;
    m_timing = true;
    if (began)
        emit timingChanged(true);
}

void CallsDialer::pauseCall()
{
    // Stopping keeps m_seconds and m_timing, so resumeCall() continues the same count.
    m_timer->stop();
}

void CallsDialer::resumeCall()
{
    // Only a call still being timed resumes, so a resume after endCall() leaves the timer stopped.
    if (m_timing)
        m_timer->start();
}

void CallsDialer::endCall()
{
    m_timer->stop();
    m_length->clear();
    m_number->clear();
    m_abonent->clear();
    m_seconds = 0;
    // The old state is read before clearing, so timingChanged(false) goes out once and not on
    // every endCall().
    const bool ended = m_timing;
    m_timing = false;
    if (ended)
        emit timingChanged(false);
}

void CallsDialer::fill(const QString &number, const QString &abonent)
{
    m_number->setText(number);
    m_abonent->setText(abonent);
}

void CallsDialer::DialerTimerTimer()
{
    // The log keeps a length as a time of day: it stops at 23:59:59.
    m_seconds = qMin(m_seconds + 1, LongestCallSeconds);
    // Example: after 125 ticks, a long format of "H:mm:ss" shows 0:02:05.
    m_length->setText(lengthText(lengthOf(m_seconds)));
}

void CallsDialer::appendKey(QChar key)
{
    // The key goes at the end, wherever the cursor is.
    m_number->setText(m_number->text() + key);
}

void CallsDialer::CallDialerClearNumBClick()
{
    m_number->clear();
}

} // namespace qb
