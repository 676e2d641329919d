/*
 * Builds one open dialog, one save dialog and one font dialog, all owned by the given parent
 * widget, and runs them modally on request. Because the same objects are reused, each run starts
 * where the last one ended. Both file dialogs share the same two name filters and the default
 * suffix. A save result tells rich text from plain text by which filter was selected. The font
 * dialog is set back to the last accepted font before every run.
 */
#include "shell/SharedDialogs.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

namespace qb {

namespace {

// "MS Sans Serif" 10 pt where it is installed, otherwise the font the system puts in its place.
QFont initialFont()
{
    // Where the family is missing, QFontInfo reports the family the system actually resolved, so
    // the dialog opens on a real, listed family.
    const QString wanted = QStringLiteral("MS Sans Serif");
    QFont font(wanted, 10);
    if (!QFontDatabase::hasFamily(wanted))
        font.setFamily(QFontInfo(font).family());
    return font;
}

QFileDialog *documentDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    // Opening requires a file that exists; saving also accepts a new name.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilters(SharedDialogs::documentFilters());
    dialog->setDefaultSuffix(QString::fromLatin1(SharedDialogs::DefaultSuffix));
    return dialog;
}

} // namespace

SharedDialogs::SharedDialogs(QWidget *dialogParent)
    : QObject(dialogParent),
      m_open(documentDialog(dialogParent, "MainOpenDialog", QFileDialog::AcceptOpen)),
      m_save(documentDialog(dialogParent, "MainSaveDialog", QFileDialog::AcceptSave)),
      m_font(new QFontDialog(initialFont(), dialogParent)),
      m_lastFont(m_font->currentFont())
{
    setObjectName(QStringLiteral("SharedDialogs"));
    m_font->setObjectName(QStringLiteral("MainFontDialog"));
}

std::optional<QString> SharedDialogs::chooseFileToOpen()
{
    // An accepted dialog with no selected file counts as cancelled.
    if (m_open->exec() != QDialog::Accepted || m_open->selectedFiles().isEmpty())
        return std::nullopt;
    return m_open->selectedFiles().constFirst();
}

std::optional<SharedDialogs::SaveChoice> SharedDialogs::chooseFileToSave()
{
    if (m_save->exec() != QDialog::Accepted || m_save->selectedFiles().isEmpty())
        return std::nullopt;
    // richText is true only when the selected filter equals the first filter string exactly;
    // choosing "Text documents (*.txt)" gives false.
    return SaveChoice{m_save->selectedFiles().constFirst(), m_save->selectedNameFilter() == documentFilters().constFirst()};
}

std::optional<QFont> SharedDialogs::chooseFont()
{
    // The dialog forgets its choice when it is cancelled or shown again; it reopens on the last one.
    m_font->setCurrentFont(m_lastFont);
    if (m_font->exec() != QDialog::Accepted)
        return std::nullopt;
    // Only an accepted choice replaces m_lastFont, so a cancel leaves the previous font for the
    // next run.
    m_lastFont = m_font->selectedFont();
    return m_lastFont;
}

QStringList SharedDialogs::documentFilters()
{
    return {QStringLiteral("Rich Text documents (*.rtf)"), QStringLiteral("Text documents (*.txt)")};
}

} // namespace qb
