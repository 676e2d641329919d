#pragma once

#include "platform/richtext/Ruler.h"
#include "shell/NotePanelVariant.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace qb {

class DataSource;
class DBRichEdit;
class SharedDialogs;
class Table;

// The rich-text note panel of a module window: a tool bar, a ruler and an editor bound to one
// rich-text field, with a pop-up menu. The panel creates its controls as children of `owner`
// (so they are found by name there); the window lays out toolBar() and body() where it wants.
class RichNotePanel : public QObject {
    Q_OBJECT

public:
    RichNotePanel(NotePanelVariant variant, SharedDialogs &dialogs, QWidget *owner);

    void bind(DataSource *source, const QString &fieldName);
    // The tables Open puts into edit state and posts afterwards; by default the bound table.
    void setOpenTables(std::function<QList<Table *>()> tables) { m_openTables = std::move(tables); }

    const NotePanelVariant &variant() const { return m_variant; }
    QToolBar *toolBar() const { return m_toolBar; }
    Ruler *ruler() const { return m_ruler; }
    DBRichEdit *editor() const { return m_editor; }
    QMenu *popupMenu() const { return m_popup; }
    QWidget *body() const { return m_body; }   // the ruler above the editor

    // Enables Paste (button and pop-up item) exactly when the editor can paste the clipboard.
    void clipboardChanged();

public slots:
    void LoadButtonClick();
    void SaveButtonClick();
    void PrintButtonClick();
    void CutButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();
    void UndoButtonClick();
    void RedoButtonClick();
    void FontButtonClick();
    void LeftAlignClick();
    void CenterAlignClick();
    void RightAlignClick();
    void BulletsButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Button { Load, Save, Print, Cut, Copy, Paste, Undo, Redo, Font, LeftAlign, CenterAlign, RightAlign, Bullets, Count };

    void buildToolBar(QWidget *owner);
    void buildPopupMenu(QWidget *owner);
    QToolButton *button(Button which) const { return m_buttons[int(which)]; }
    void setEnabled(Button which, bool on);

    void editorTextChanged();
    void editorSelectionChanged();
    void popupAboutToShow();
    void showPopup(const QPoint &pos);
    void showParagraphOnRuler();
    void rulerIndentMoved(Ruler::Indent which);
    void rulerMarginMoved(Ruler::Margin which);
    void updateClipboardButtons();
    void showAlignment(Qt::Alignment alignment);
    void alignParagraphs(Qt::Alignment alignment);
    QList<Table *> openTables() const;
    QWidget *dialogParent() const;

    NotePanelVariant m_variant;
    SharedDialogs &m_dialogs;
    QToolBar *m_toolBar = nullptr;
    Ruler *m_ruler = nullptr;
    DBRichEdit *m_editor = nullptr;
    QWidget *m_body = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_cutItem = nullptr;
    QAction *m_copyItem = nullptr;
    QAction *m_pasteItem = nullptr;
    QAction *m_fontItem = nullptr;
    QToolButton *m_buttons[int(Button::Count)] = {};
    std::function<QList<Table *>()> m_openTables;
};

} // namespace qb
