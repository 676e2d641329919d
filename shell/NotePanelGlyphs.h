#pragma once

#include <QIcon>

namespace qb {

// The pictures of a note panel's tool buttons, drawn at 16 x 16.
enum class NotePanelGlyph { Open, Save, Print, Cut, Copy, Paste, Undo, Redo, Font, AlignLeft, AlignCenter, AlignRight, Bullets };

QIcon notePanelGlyph(NotePanelGlyph glyph);

} // namespace qb
