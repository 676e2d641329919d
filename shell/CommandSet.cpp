/*
 * Keeps, for each numbered command of an owner, its controls and run handlers, and connects every
 * control to every handler whichever is registered first. Indices outside the range are refused
 * and recorded as errors rather than used. problems() gathers these errors, together with offered
 * commands that lack a live control. Controls are held by QPointer, so destroyed ones are skipped.
 */
#include "shell/CommandSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace qb {

CommandSet::CommandSet(QString owner, QStringList names)
    : m_owner(std::move(owner)), m_names(std::move(names)), m_commands(size_t(m_names.size()))
{
}

QString CommandSet::name(int command) const
{
    // An unnamed index falls back to "#" and the number; e.g. command 7 in a set of five names
    // reads "#7".
    return m_names.value(command, QStringLiteral("#%1").arg(command));
}

void CommandSet::leaveOut(int command)
{
    if (known(command, "leaving out"))
        m_commands[size_t(command)].offered = false;
}

bool CommandSet::offers(int command) const
{
    // Unlike known(), an out-of-range index only gives false and records no error.
    return command >= 0 && command < size() && m_commands[size_t(command)].offered;
}

bool CommandSet::known(int command, const char *what)
{
    if (command >= 0 && command < size())
        return true;
    // E.g. with owner "Mail", leaveOut(9) on a shorter set records "Mail: leaving out of unknown
    // command 9".
    m_errors << QStringLiteral("%1: %2 of unknown command %3").arg(m_owner, QLatin1String(what)).arg(command);
    return false;
}

void CommandSet::bind(int command, QObject *control)
{
    if (!known(command, "control"))
        return;
    if (!control) {
        m_errors << QStringLiteral("%1: a missing control for %2").arg(m_owner, name(command));
        return;
    }
    Command &c = m_commands[size_t(command)];
    // A control for a left-out command is refused, so it is never connected to a handler.
    if (!c.offered) {
        m_errors << QStringLiteral("%1: a control for %2, which it does not have").arg(m_owner, name(command));
        return;
    }
    c.controls.append(control);
    // Handlers registered before this control are connected now, skipping those whose context is
    // null.
    for (const auto &[context, handler] : c.handlers)
        if (context)
            connectRun(control, context, handler);
}

void CommandSet::onRun(int command, QObject *context, const std::function<void()> &handler)
{
    if (!known(command, "handler"))
        return;
    Command &c = m_commands[size_t(command)];
    // The handler is stored even before any control exists, so a later bind() connects it; unlike
    // bind(), this does not check whether the command is offered.
    c.handlers.append({context, handler});
    for (const QPointer<QObject> &control : c.controls)
        if (control)
            connectRun(control, context, handler);
}

void CommandSet::connectRun(QObject *control, QObject *context, const std::function<void()> &handler)
{
    // The context owns the connection, which ends when the context is destroyed; a control that is
    // neither an action nor a button is kept but never runs the handler.
    if (auto *action = qobject_cast<QAction *>(control))
        QObject::connect(action, &QAction::triggered, context, [handler] { handler(); });
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QObject::connect(button, &QAbstractButton::clicked, context, [handler] { handler(); });
}

void CommandSet::setEnabled(int command, bool on)
{
    if (!known(command, "enabling"))
        return;
    for (const QPointer<QObject> &control : m_commands[size_t(command)].controls) {
        if (auto *action = qobject_cast<QAction *>(control))
            action->setEnabled(on);
        else if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setEnabled(on);
    }
}

bool CommandSet::isEnabled(int command) const
{
    if (command < 0 || command >= size())
        return false;
    // The first live control answers for all of them; a command with no live control reads as
    // disabled.
    for (const QPointer<QObject> &control : m_commands[size_t(command)].controls) {
        if (auto *action = qobject_cast<QAction *>(control))
            return action->isEnabled();
        if (auto *widget = qobject_cast<QWidget *>(control))
            return widget->isEnabled();
    }
    return false;
}

void CommandSet::setChecked(int command, bool on)
{
    if (!known(command, "check"))
        return;
    // Only checkable actions take the check; buttons are left as they are.
    for (const QPointer<QObject> &control : m_commands[size_t(command)].controls)
        if (auto *action = qobject_cast<QAction *>(control); action && action->isCheckable())
            action->setChecked(on);
}

QList<QObject *> CommandSet::controls(int command) const
{
    QList<QObject *> result;
    if (command < 0 || command >= size())
        return result;
    for (const QPointer<QObject> &control : m_commands[size_t(command)].controls)
        if (control)
            result << control.data();
    return result;
}

QStringList CommandSet::problems() const
{
    QStringList problems = m_errors;
    if (m_names.size() != qsizetype(m_commands.size()))
        problems << QStringLiteral("%1: names for %2 commands").arg(m_owner).arg(m_names.size());
    // An offered command whose only action has been deleted counts as having no control.
    for (int i = 0; i < size(); ++i)
        if (offers(i) && controls(i).isEmpty())
            problems << QStringLiteral("%1: %2 has no control").arg(m_owner, name(i));
    return problems;
}

} // namespace qb
