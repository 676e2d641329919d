#pragma once

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextOption>

#include <vector>

namespace qb::rtf {

// Group-state parser: keeps a stack of character, paragraph and destination states, one per
// open group, and hands text, pictures and paragraph marks to the document builder.
class RtfReader {
public:
    RtfReader(QByteArrayView input, RtfDocumentBuilder &builder);
    void run();

    // Deeper groups still balance their braces but share the state of the deepest kept one.
    static constexpr int kMaxDepth = 256;

private:
    enum class Destination : quint8 {
        Text, Skip, FontTable, ColorTable, Picture, ListTable, List, ListLevel,
        ListOverrideTable, ListOverride, OldList,
    };

    struct CharState {
        int font = -1;
        int halfPoints = 24;
        int foreground = 0;
        int background = 0;
        quint8 underline = 0;    // QTextCharFormat::UnderlineStyle
        quint8 vertical = 0;     // 0 normal, 1 superscript, 2 subscript
        bool bold = false;
        bool italic = false;
        bool strike = false;
        bool hidden = false;
        bool operator==(const CharState &) const = default;
    };

    struct ParaState {
        int firstIndent = 0, leftIndent = 0, rightIndent = 0;
        int spaceBefore = 0, spaceAfter = 0, lineSpacing = 0;
        bool lineMultiple = false;
        quint8 alignment = 0;    // 0 left, 1 right, 2 centre, 3 justified
        int listOverride = 0;    // \lsN
        int listLevel = 0;       // \ilvlN
        int oldListStyle = 0;    // QTextListFormat::Style from \pn, 0 when none
        QTextOption::TabType pendingTabType = QTextOption::LeftTab;
        QList<QTextOption::Tab> tabs;
    };

    struct GroupState {
        CharState chars;
        ParaState para;
        Destination destination = Destination::Text;
        int unicodeSkip = 1;
    };

    struct FontEntry {
        QString name;
        int charset = -1;
    };

    struct PictureState {
        enum Kind { Unsupported, Png, Jpeg } kind = Unsupported;
        QByteArray data;
        int pendingNibble = -1;
        int widthPixels = 0, heightPixels = 0;
        int goalWidth = 0, goalHeight = 0;   // twips
        int scaleX = 100, scaleY = 100;      // percent
    };

    struct ListDefinition {
        int id = 0;
        QList<int> levelFormats;             // \levelnfc of each level
    };

    void handleToken(const RtfToken &token);
    void pushGroup();
    void popGroup();
    void handleControlWord(QByteArrayView word, bool hasValue, int value);
    void handleSymbol(char symbol);
    void handleText(QByteArrayView bytes);
    void handleByte(unsigned char byte);
    void handleUnicode(int value);
    void handleBinary(QByteArrayView bytes);
    bool startDestination(QByteArrayView word);

    void appendChar(char16_t ch);
    void beginRun();
    void flushBytes();
    void flushRun();
    void endParagraph();
    void finishPicture(const PictureState &picture);
    void finishFontEntry();
    void appendFontNameBytes(QByteArrayView bytes);
    void appendFontNameChar(QChar ch);
    void decodeFontNameBytes();
    bool fontNameHasRoom() const;

    int codePageOf(const CharState &chars) const;
    QTextCharFormat charFormat(const CharState &chars);
    QTextBlockFormat blockFormat(const ParaState &para) const;
    ListMembership listMembership(const ParaState &para) const;
    QColor colorAt(int index) const;

    GroupState &top() { return m_stack.back(); }

    RtfTokenizer m_tokenizer;
    RtfDocumentBuilder &m_builder;
    std::vector<GroupState> m_stack;
    int m_excessDepth = 0;
    bool m_ignorableNext = false;   // \* seen: an unknown destination word skips its group
    int m_skipCount = 0;            // fallback characters still to drop after \uN

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;          // files without \deff mean their first font
    QHash<int, FontEntry> m_fonts;
    int m_fontEntryNumber = -1;
    int m_fontEntryCharset = -1;
    QByteArray m_fontNameBytes;
    QString m_fontName;

    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    PictureState m_picture;
    QList<ListDefinition> m_listDefinitions;
    ListDefinition m_currentList;
    QHash<int, int> m_listOverrides;  // \ls -> \listid
    int m_overrideListId = 0, m_overrideNumber = 0;
    int m_oldListStyle = 0;           // style collected inside {\*\pn ...}

    // The current run: text of one character state.
    CodePageDecoder m_decoder;
    QString m_runText;
    QByteArray m_runBytes;
    CharState m_runState;
    bool m_runOpen = false;
    CharState m_formatCacheState;
    QTextCharFormat m_formatCache;
    bool m_formatCacheValid = false;
    ParaState m_lastContentPara;
    bool m_paragraphHasContent = false;
};

} // namespace qb::rtf
