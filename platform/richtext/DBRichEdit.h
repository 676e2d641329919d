#pragma once

#include "platform/db/Table.h"

#include <QByteArray>
#include <QTextEdit>

namespace qb {

class DataSource;
class FieldLink;

namespace richtext {
class LinkHighlighter;
}

// A rich-text editor of one RTF field of the current record. Typing puts the table into edit
// state; the document is written into the field as RTF when the record is posted, and only when
// it was changed. Web addresses show as links; a left click on one hands it to the desktop.
// Blank and read-only while there is no record to show or the source is disabled.
class DBRichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit DBRichEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString dataField() const;

    // The wish of the window; the editor is read-only when wished or when there is no record.
    void setReadOnly(bool on);
    bool readOnlyWanted() const { return m_readOnly; }

    // Whether the selection stays visible while another control has the focus.
    void setKeepSelection(bool on);
    bool keepSelection() const { return m_keepSelection; }
    // Whether the Tab key types a tab (otherwise it moves the focus on).
    void setTabTypesTab(bool on) { setTabChangesFocus(!on); }
    bool tabTypesTab() const { return !tabChangesFocus(); }

    // Replaces the whole content by a file's bytes (RTF, else plain text), as the user's own
    // change: the table goes into edit state and the next post stores it. Returns false when
    // there is no record to edit.
    bool replaceContent(QByteArrayView bytes);

    // Whether the clipboard data holds something this editor pastes, whatever its read-only
    // state: the Paste controls follow the clipboard, not the record.
    bool canPasteFrom(const QMimeData *data) const { return data && canInsertFromMimeData(data); }

signals:
    // A link was clicked (pressed and released on it without dragging) with `button`.
    void linkClicked(const QString &linkText, Qt::MouseButton button);
    // The field of a record was loaded: the document and its undo history are new.
    void contentLoaded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void refresh();
    void load(const QByteArray &bytes);
    void userChanged();
    void storeIntoField();
    QString linkAtPoint(const QPoint &viewportPos) const;
    void applySelectionPalette();

    FieldLink *m_link;
    richtext::LinkHighlighter *m_links;
    bool m_readOnly = false;
    bool m_keepSelection = true;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_postingNew = false;   // a new record is being posted
    QByteArray m_shown;          // the field value the document was loaded from
    Bookmark m_shownRecord;
    QString m_pressedLink;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    QPoint m_pressPos;
};

} // namespace qb
