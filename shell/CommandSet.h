#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace qb {

// A window's commands and the controls that give them: tool buttons, main-menu items, pop-up
// items and other widgets. The controls of one command are enabled together and run the same
// handler. Binding a missing control or an unknown command is an error the set keeps, so that
// a test walking every window's commands finds it.
class CommandSet {
public:
    // `names` names the commands 0, 1, ... in messages.
    CommandSet(QString owner, QStringList names);
    virtual ~CommandSet() = default;

    QString owner() const { return m_owner; }
    int size() const { return int(m_commands.size()); }
    QString name(int command) const;
    // A command this window does not have (another window built on the same commands does):
    // binding a control to it is an error.
    void leaveOut(int command);
    bool offers(int command) const;

    // An action or a widget (a button runs the handler when clicked).
    void bind(int command, QObject *control);
    // Runs `handler` whenever one of the command's controls, bound now or later, is used.
    void onRun(int command, QObject *context, const std::function<void()> &handler);

    void setEnabled(int command, bool on);
    bool isEnabled(int command) const;
    // Checks the command's checkable actions.
    void setChecked(int command, bool on);
    QList<QObject *> controls(int command) const;

    // Commands without a control, controls that were missing, unknown commands.
    QStringList problems() const;

private:
    struct Command {
        QList<QPointer<QObject>> controls;
        QList<std::pair<QPointer<QObject>, std::function<void()>>> handlers;
        bool offered = true;
    };
    bool known(int command, const char *what);
    static void connectRun(QObject *control, QObject *context, const std::function<void()> &handler);

    QString m_owner;
    QStringList m_names;
    std::vector<Command> m_commands;
    QStringList m_errors;
};

// The commands of one window, named by the enum `E` (its last member `Count`).
template <typename E>
class Commands : public CommandSet {
public:
    Commands(QString owner, QStringList names) : CommandSet(std::move(owner), std::move(names)) {}

    void bind(E command, QObject *control) { CommandSet::bind(int(command), control); }
    void bind(E command, std::initializer_list<QObject *> controls)
    {
        for (QObject *c : controls)
            bind(command, c);
    }
    void onRun(E command, QObject *context, const std::function<void()> &handler)
    {
        CommandSet::onRun(int(command), context, handler);
    }
    void setEnabled(E command, bool on) { CommandSet::setEnabled(int(command), on); }
    bool isEnabled(E command) const { return CommandSet::isEnabled(int(command)); }
    void setChecked(E command, bool on) { CommandSet::setChecked(int(command), on); }
    void leaveOut(E command) { CommandSet::leaveOut(int(command)); }
    bool offers(E command) const { return CommandSet::offers(int(command)); }
    using CommandSet::bind;
    using CommandSet::isEnabled;
    using CommandSet::leaveOut;
    using CommandSet::offers;
    using CommandSet::setChecked;
    using CommandSet::setEnabled;
};

} // namespace qb
