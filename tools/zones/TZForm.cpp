/*
 * Shows four columns, each a clock over a city list over a text reading. The constructor selects
 * the stored positions, connects each list to showCity, refreshes once and starts a one-second
 * timer that calls refresh. showCity asks cityTime for the chosen city's time at the program's
 * "now" and passes the result to that column's clock and label. done and keepChoices write the
 * choices into the caller's array and the settings key, but only once.
 */
#include "tools/zones/TZForm.h"

#include "platform/registry/RegistryKey.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/Now.h"
#include "shell/SettingsStore.h"
#include "tools/zones/AnalogClock.h"
#include "tools/zones/ZoneCities.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

// m_positions refers to the caller's array, which keepChoices writes into, so that array must
// outlive the form.
TTZForm::TTZForm(std::array<int, 4> &positions, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_positions(positions)
{
    setObjectName(QStringLiteral("TTZForm"));
    setWindowTitle(QStringLiteral("Time zones"));

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("TZGroupBox"));
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(16);
    for (int n = 0; n < 4; ++n) {
        const QString suffix = QString::number(n + 1);
        auto *clock = new AnalogClock(group);
        clock->setObjectName(QStringLiteral("TZC") + suffix);
        auto *list = new QComboBox(group);
        list->setObjectName(QStringLiteral("TZL") + suffix);
        list->setMaxVisibleItems(20);
        // Items are added in position order, so a list's index is the city position.
        for (int i = 0; i < ZoneCityCount; ++i)
            list->addItem(zoneCityName(i));
        auto *reading = new QLabel(group);
        reading->setObjectName(QStringLiteral("TZT") + suffix);
        reading->setAlignment(Qt::AlignCenter);
        grid->addWidget(clock, 0, n, Qt::AlignCenter);
        grid->addWidget(list, 1, n);
        grid->addWidget(reading, 2, n);
        m_clocks[size_t(n)] = clock;
        m_lists[size_t(n)] = list;
        m_readings[size_t(n)] = reading;
    }

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("TZCloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("TZHelpButton"));
    connect(help, &QPushButton::clicked, this, [this] { showHelp(HelpContext, this); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A stored position outside the list (the file was edited) shows the default city.
    for (int n = 0; n < 4; ++n) {
        const int stored = m_positions[size_t(n)];
        m_lists[size_t(n)]->setCurrentIndex(isZoneCityPosition(stored) ? stored : DefaultZoneCity);
        // The signal is connected only after the index is set, so the initial selection does not
        // call showCity; refresh below draws all four columns.
        connect(m_lists[size_t(n)], &QComboBox::currentIndexChanged, this, [this, n] { showCity(n); });
    }
    refresh();

    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &TTZForm::refresh);
    m_tick->start();
}

void TTZForm::refresh()
{
    for (int n = 0; n < 4; ++n)
        showCity(n);
}

void TTZForm::showCity(int n)
{
    // The list index goes straight to cityTime; zoneCity maps any out-of-range position to the
    // default city.
    const CityTime t = cityTime(m_lists[size_t(n)]->currentIndex(), currentDateTime());
    AnalogClock *clock = m_clocks[size_t(n)];
    QLabel *reading = m_readings[size_t(n)];
    // known is false only when the local clock reading is invalid.
    if (!t.known) {
        clock->clearTime();
        reading->setText(QStringLiteral("No time zone data\non this computer"));
        return;
    }
    clock->setTime(t.local.time());
    const QString offset = utcOffsetText(t.offsetSeconds);
    // For example "Mon 14:05" over "UTC+08:00"; the offset is the city's standard one, even when
    // its clock is shifted for daylight saving.
    reading->setText(QLocale().toString(t.local, QStringLiteral("ddd HH:mm")) + QLatin1Char('\n') + offset);
}

void TTZForm::done(int result)
{
    // Both accept and reject end here, so choices are kept however the dialog closes.
    keepChoices();
    QDialog::done(result);
}

void TTZForm::keepChoices()
{
    // Both done and TimeZonesCommand::run call this; only the first call does anything.
    if (m_stored)
        return;
    m_stored = true;
    for (int n = 0; n < 4; ++n)
        m_positions[size_t(n)] = m_lists[size_t(n)]->currentIndex();
    // Only an existing settings key takes them; a failed write costs the choices alone, so
    // nothing is said.
    auto key = RegistryKey::open(SettingsStore::keyPath());
    // The caller's array already holds the choices even when the key cannot be opened.
    if (!key)
        return;
    QList<RegistryNamedValue> values;
    for (int n = 0; n < 4; ++n)
        values.append({QStringLiteral("TZLI%1").arg(n + 1), RegistryValue::fromDWord(quint32(m_positions[size_t(n)]))});
    key->writeValues(values);
}

} // namespace qb
