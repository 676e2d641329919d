#pragma once

#include "shell/CommandSet.h"

#include <QObject>
#include <QStringList>

class QFileDialog;
class QFontDialog;
class QToolBar;
class QWidget;

namespace qb {

class DBMemo;
class DataSource;

// The commands of the body's tool bar.
enum class MailBodyCommand { Open, Save, Cut, Copy, Paste, Undo, Redo, Font, Count };

// The body of the current message: a plain-text editor bound to BODY under a tool bar that
// opens a text file into it, saves it to one, works the clipboard, undoes one step and picks
// the editor's font, which is kept in the settings. Its controls are children of `owner`.
class MailBodyPanel : public QObject {
    Q_OBJECT

public:
    MailBodyPanel(const QString &settingsKeyPath, QWidget *owner);

    void bind(DataSource *source);
    QToolBar *toolBar() const { return m_toolBar; }
    DBMemo *editor() const { return m_editor; }
    const CommandSet &commands() const { return m_commands; }
    QFileDialog &openDialog() const { return *m_openDialog; }
    QFileDialog &saveDialog() const { return *m_saveDialog; }
    QFontDialog &fontDialog() const { return *m_fontDialog; }

    // Outgoing messages are edited; others are read and their tool bar is hidden.
    void setEditable(bool on);

public slots:
    void MailMemoOpenButtonClick();
    void MailMemoSaveButtonClick();
    void MailMemoCutButtonClick();
    void MailMemoCopyButtonClick();
    void MailMemoPasteButtonClick();
    void MailMemoUndoButtonClick();
    void MailMemoRedoButtonClick();
    void MailMemoFontButtonClick();

private:
    void buildToolBar(QWidget *owner);
    void buildDialogs(QWidget *owner);
    void loadFont();
    void storeFont();
    void textChanged();
    void selectionRule();

    QString m_keyPath;
    Commands<MailBodyCommand> m_commands;
    QToolBar *m_toolBar = nullptr;
    DBMemo *m_editor = nullptr;
    QFileDialog *m_openDialog = nullptr;
    QFileDialog *m_saveDialog = nullptr;
    QFontDialog *m_fontDialog = nullptr;
    int m_charset = 1;
};

} // namespace qb
