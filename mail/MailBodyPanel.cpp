/*
 * Puts a mail body editor under a toolbar of eight commands (open and save a text file, clipboard,
 * one level of undo, font), with the editor bound to the BODY field of a data source. The
 * constructor builds the toolbar, the editor and the dialogs, routes each command to its handler,
 * then reads the stored font. Editor signals keep Cut, Copy, Undo and Redo enabled only when they
 * can act. The font, text colour and charset are read from and written back to the settings path
 * given at construction.
 */
#include "mail/MailBodyPanel.h"

#include "mail/MailFont.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/richtext/CodePages.h"
#include "platform/system/MessageBox.h"
#include "shell/NotePanelGlyphs.h"
#include "shell/WindowParts.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringDecoder>
#include <QToolBar>
#include <QToolButton>

namespace qb {

namespace {

// Each button and handler refers to its command by MailBodyCommand, which the command set built
// from these names resolves.
QStringList bodyCommandNames()
{
    return {QStringLiteral("Open"), QStringLiteral("Save"),  QStringLiteral("Cut"),  QStringLiteral("Copy"),
            QStringLiteral("Paste"), QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Font")};
}

// A text file's words: UTF-8 when the bytes are that, else the single-byte code page of old
// Cyrillic texts.
QString decodeTextFile(const QByteArray &bytes)
{
    // Stateless, so hasError() reports only on this one buffer; a lone byte such as 0xC0 is not
    // valid UTF-8 and sends the whole file through 1251.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Drops the partly decoded UTF-8 so the 1251 text is not appended to it.
    text.clear();
    rtf::CodePageDecoder().decodeAppend(1251, bytes, text);
    return text;
}

} // namespace

MailBodyPanel::MailBodyPanel(const QString &settingsKeyPath, QWidget *owner)
    : QObject(owner), m_keyPath(settingsKeyPath), m_commands(QStringLiteral("MailBodyPanel"), bodyCommandNames())
{
    buildToolBar(owner);
    m_editor = new DBMemo(owner);
    m_editor->setObjectName(QStringLiteral("MailDBMemo"));
    // The stored font read by loadFont() at the end of the constructor replaces this one; with
    // nothing stored, this default stays.
    m_editor->setFont(defaultMailFont());
    buildDialogs(owner);

    using C = MailBodyCommand;
    m_commands.onRun(C::Open, this, [this] { MailMemoOpenButtonClick(); });
    m_commands.onRun(C::Save, this, [this] { MailMemoSaveButtonClick(); });
    m_commands.onRun(C::Cut, this, [this] { MailMemoCutButtonClick(); });
    m_commands.onRun(C::Copy, this, [this] { MailMemoCopyButtonClick(); });
    m_commands.onRun(C::Paste, this, [this] { MailMemoPasteButtonClick(); });
    m_commands.onRun(C::Undo, this, [this] { MailMemoUndoButtonClick(); });
    m_commands.onRun(C::Redo, this, [this] { MailMemoRedoButtonClick(); });
    m_commands.onRun(C::Font, this, [this] { MailMemoFontButtonClick(); });
    // Nothing is selected and there is no history yet; textChanged() and selectionRule() switch
    // these on later.
    for (C c : {C::Cut, C::Copy, C::Undo, C::Redo})
        m_commands.setEnabled(c, false);

    connect(m_editor, &QPlainTextEdit::textChanged, this, &MailBodyPanel::textChanged);
    connect(m_editor, &QPlainTextEdit::selectionChanged, this, &MailBodyPanel::selectionRule);
    loadFont();
}

void MailBodyPanel::buildToolBar(QWidget *owner)
{
    m_toolBar = new QToolBar(owner);
    m_toolBar->setObjectName(QStringLiteral("MailMemoToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    struct Button {
        MailBodyCommand command;
        const char *name;
        NotePanelGlyph glyph;
        const char *hint;
    };
    static const Button buttons[] = {
        {MailBodyCommand::Open, "MailMemoOpenButton", NotePanelGlyph::Open, "Open"},
        {MailBodyCommand::Save, "MailMemoSaveButton", NotePanelGlyph::Save, "Save as"},
        {MailBodyCommand::Cut, "MailMemoCutButton", NotePanelGlyph::Cut, "Cut"},
        {MailBodyCommand::Copy, "MailMemoCopyButton", NotePanelGlyph::Copy, "Copy"},
        {MailBodyCommand::Paste, "MailMemoPasteButton", NotePanelGlyph::Paste, "Paste"},
        {MailBodyCommand::Undo, "MailMemoUndoButton", NotePanelGlyph::Undo, "Undo"},
        {MailBodyCommand::Redo, "MailMemoRedoButton", NotePanelGlyph::Redo, "Redo"},
        {MailBodyCommand::Font, "MailMemoFontButton", NotePanelGlyph::Font, "Font"},
    };
    for (const Button &b : buttons) {
        // A separator before Cut, Undo and Font gives the groups Open Save | Cut Copy Paste | Undo
        // Redo | Font.
        if (b.command == MailBodyCommand::Cut || b.command == MailBodyCommand::Undo
            || b.command == MailBodyCommand::Font)
            m_toolBar->addSeparator();
        m_commands.bind(b.command, parts::addToolButton(m_toolBar, b.name, notePanelGlyph(b.glyph), b.hint));
    }
}

void MailBodyPanel::buildDialogs(QWidget *owner)
{
    const auto textDialog = [owner](const char *name, QFileDialog::AcceptMode mode) {
        auto *dialog = new QFileDialog(owner);
        dialog->setObjectName(QString::fromLatin1(name));
        dialog->setAcceptMode(mode);
        // Opening needs a file that exists, while saving may name a new one; the default suffix
        // adds ".txt" when the typed name has none.
        dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog->setNameFilter(QStringLiteral("Text documents (*.txt)"));
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        return dialog;
    };
    m_openDialog = textDialog("MailOpenDialog", QFileDialog::AcceptOpen);
    m_saveDialog = textDialog("MailSaveDialog", QFileDialog::AcceptSave);
    m_fontDialog = new QFontDialog(owner);
    m_fontDialog->setObjectName(QStringLiteral("MailFontDialog"));
}

void MailBodyPanel::bind(DataSource *source)
{
    m_editor->bind(source, QStringLiteral("BODY"));
}

void MailBodyPanel::setEditable(bool on)
{
    m_editor->setReadOnly(!on);
    // A read-only body also hides the toolbar, so none of its commands can change the record.
    m_toolBar->setVisible(on);
}

// --- commands -------------------------------------------------------------------------------

void MailBodyPanel::MailMemoOpenButtonClick()
{
    if (m_openDialog->exec() != QDialog::Accepted || m_openDialog->selectedFiles().isEmpty())
        return;
    const QString path = m_openDialog->selectedFiles().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showErrorBox(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()), m_editor);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showErrorBox(QStringLiteral("Read error on \"%1\". %2").arg(path, file.errorString()), m_editor);
        return;
    }
    DataSource *source = m_editor->dataSource();
    Table *table = source ? source->table() : nullptr;
    // The text goes into the current record, so there must be a table with one; otherwise the file
    // read above is dropped without a message.
    if (!table || table->isEmpty())
        return;
    // The record is put in edit mode before the text changes so that the change is written by the
    // post() that follows. If edit() fails, the editor is left as it was.
    if (!dbui::guardedCall(m_editor, [table] { table->edit(); }))
        return;
    m_editor->setPlainText(decodeTextFile(bytes));
    dbui::guardedCall(m_editor, [table] { table->post(); });
}

void MailBodyPanel::MailMemoSaveButtonClick()
{
    if (m_saveDialog->exec() != QDialog::Accepted || m_saveDialog->selectedFiles().isEmpty())
        return;
    // Written beside and put in place whole, so a failed write leaves the old file as it was.
    QSaveFile file(m_saveDialog->selectedFiles().constFirst());
    // Always written as UTF-8, which decodeTextFile() reads back as UTF-8. Text mode lets the
    // platform write its own line ends. Any failure to open, write or commit shows the same
    // message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(m_editor->toPlainText().toUtf8()) < 0
        || !file.commit()) {
        messageBox(QStringLiteral("Quillbook"), QStringLiteral("Unable to open document"), QMessageBox::Critical,
                   QMessageBox::Ok, m_editor);
    }
}

void MailBodyPanel::MailMemoCutButtonClick()
{
    m_editor->cut();
    // Cutting removes the selection and copying may change it, so Cut and Copy are checked again.
    selectionRule();
}

void MailBodyPanel::MailMemoCopyButtonClick()
{
    m_editor->copy();
    selectionRule();
}

void MailBodyPanel::MailMemoPasteButtonClick()
{
    m_editor->paste();
    selectionRule();
}

void MailBodyPanel::MailMemoUndoButtonClick()
{
    m_editor->undo();
    // These come after undo(), which changes the text and so runs textChanged(); set last, they
    // override what textChanged() set.
    m_commands.setEnabled(MailBodyCommand::Undo, false);
    m_commands.setEnabled(MailBodyCommand::Redo, true);
}

void MailBodyPanel::MailMemoRedoButtonClick()
{
    // One level of undo: the second press takes the first one back.
    m_editor->redo();
    m_commands.setEnabled(MailBodyCommand::Undo, true);
    m_commands.setEnabled(MailBodyCommand::Redo, false);
}

void MailBodyPanel::MailMemoFontButtonClick()
{
    m_fontDialog->setCurrentFont(m_editor->font());
    if (m_fontDialog->exec() == QDialog::Accepted)
        m_editor->setFont(m_fontDialog->selectedFont());
    // Kept whether the dialog was confirmed or not.
    storeFont();
}

// --- state ----------------------------------------------------------------------------------

void MailBodyPanel::textChanged()
{
    // Redo is turned off on every change, since new typing discards what could be redone.
    m_commands.setEnabled(MailBodyCommand::Undo, m_editor->document()->isUndoAvailable());
    m_commands.setEnabled(MailBodyCommand::Redo, false);
    selectionRule();
}

void MailBodyPanel::selectionRule()
{
    const bool selected = m_editor->textCursor().hasSelection();
    m_commands.setEnabled(MailBodyCommand::Cut, selected);
    m_commands.setEnabled(MailBodyCommand::Copy, selected);
}

void MailBodyPanel::loadFont()
{
    const std::optional<MailFont> stored = readMailFont(m_keyPath);
    if (!stored)
        return;
    // The charset is only kept here, so that storeFont() writes it back unchanged.
    m_charset = stored->charset;
    m_editor->setFont(stored->font);
    QPalette palette = m_editor->palette();
    // The text colour is carried by the palette's Text role, which storeFont() reads back.
    palette.setColor(QPalette::Text, stored->color);
    m_editor->setPalette(palette);
}

void MailBodyPanel::storeFont()
{
    writeMailFont(m_keyPath, MailFont{m_editor->font(), m_editor->palette().color(QPalette::Text), m_charset});
}

} // namespace qb
