#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>

#include <optional>

class QFileDialog;
class QFontDialog;
class QWidget;

namespace qb {

// The open, save and font dialogs the main window keeps for all note panels, so every panel
// starts in the folder, with the filter and with the font used last.
class SharedDialogs : public QObject {
    Q_OBJECT

public:
    explicit SharedDialogs(QWidget *dialogParent);

    QFileDialog &openDialog() const { return *m_open; }    // "MainOpenDialog"
    QFileDialog &saveDialog() const { return *m_save; }    // "MainSaveDialog"
    QFontDialog &fontDialog() const { return *m_font; }    // "MainFontDialog"

    // Runs a dialog modally. Nothing is returned when it was cancelled.
    std::optional<QString> chooseFileToOpen();
    struct SaveChoice {
        QString path;
        bool richText = true;   // the first filter was selected
    };
    std::optional<SaveChoice> chooseFileToSave();
    std::optional<QFont> chooseFont();   // opens with the font chosen last

    // "Rich Text documents (*.rtf)", "Text documents (*.txt)": the first one means RTF.
    static QStringList documentFilters();
    static constexpr const char *DefaultSuffix = "txt";

private:
    QFileDialog *m_open;
    QFileDialog *m_save;
    QFontDialog *m_font;
    QFont m_lastFont;
};

} // namespace qb
