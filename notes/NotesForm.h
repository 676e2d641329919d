#pragma once

#include "shell/FolderListWindow.h"

class QFrame;

namespace qb {

class DBEdit;
class RichNotePanel;

inline const QString NotesSubjectIndex = QStringLiteral("INDEX_SUBJECT");
inline const QString NotesSubjectDescIndex = QStringLiteral("INDEX_SUBJECTDESC");

// The notes window: the notes in a folder tree and a one-column list; on the right the subject
// of the current note and its rich-text body.
class TNotesForm : public FolderListWindow {
    Q_OBJECT

public:
    explicit TNotesForm(ModuleContext &context);
    ~TNotesForm() override;

    void clipboardChanged() override;

    DBEdit *subjectEdit() const { return m_subjectEdit; }
    RichNotePanel &notesPanel() const { return *m_notesPanel; }
    // Whether the band holding the note tool bar is shown.
    bool isMemoToolBarShown() const;

protected:
    void focusNewRecord() override;
    void editingChanged(bool editable) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildNotePanel();
    // The list's only column fills the list but for a scroll bar.
    void fitListColumn();
    void placeSubjectEdit();

    DBEdit *m_subjectEdit = nullptr;
    QWidget *m_subjectBar = nullptr;
    QFrame *m_memoBand = nullptr;
    RichNotePanel *m_notesPanel = nullptr;
    int m_scrollBarWidth = 0;
};

} // namespace qb
