#pragma once

#include <QIcon>

namespace qb {

// The pictures of the Notes window's buttons, drawn at 16 x 16.
enum class NotesGlyph {
    NewFolder,
    DeleteFolder,
    NewNote,
    DeleteNote,
    Move,
    SortAscending,
    SortDescending,
    NewBookmark,
    GotoBookmark,
};

QIcon notesGlyph(NotesGlyph glyph);

} // namespace qb
