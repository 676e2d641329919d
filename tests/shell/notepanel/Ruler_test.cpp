#include "NotePanelFixture.h"

#include "shell/NoteRulerMath.h"

#include <QTextBlock>

using qb::noteruler::ParagraphIndents;
using qb::noteruler::RulerMarkers;

// The arithmetic between paragraph indents (points) and ruler markers (pixels).

TEST(NoteRulerMath, RoundsHalvesToTheEvenNeighbour)
{
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(qb::noteruler::roundHalfEven(value), rounded) << value;
}

TEST(NoteRulerMath, MarkersOfAParagraph)
{
    struct Case {
        ParagraphIndents indents;
        int width;
        RulerMarkers markers;
    };
    const Case cases[] = {
        {{0, 0, 0}, 400, {2, 2, 386}},       // both left markers at pixel 2
        {{9, 0, 0}, 400, {14, 14, 386}},      // 9 * 4/3 = 12
        {{0, 18, 12}, 400, {2, 26, 370}},     // right: 400 - 6 - 18 * 4/3
        {{-9, 27, 0}, 300, {-10, 26, 286}},   // hanging first line
        {{3, 3, 3}, 300, {6, 10, 282}},       // 3*4/3 = 4 exactly; right 300-6-12 = 282
        {{1, 0, 0}, 300, {3, 3, 286}},        // 1.333 - 4 + 6 = 3.33 -> 3
    };
    for (const Case &c : cases)
        EXPECT_EQ(qb::noteruler::markersFor(c.indents, c.width), c.markers)
            << c.indents.first << ' ' << c.indents.left << ' ' << c.indents.right;
}

TEST(NoteRulerMath, IndentsFromDroppedMarkers)
{
    // First marker at 12: F = 9; left marker at 30: L = 22.5 - 9 = 13.5 -> 14 (even).
    EXPECT_EQ(qb::noteruler::afterFirstMarkerMoved({12, 30, 0}), (ParagraphIndents{9, 14, 0}));
    // 2 px / (4/3) = 1.5 -> 2, then 1.5 - 2 = -0.5 -> 0.
    EXPECT_EQ(qb::noteruler::afterFirstMarkerMoved({2, 2, 0}), (ParagraphIndents{2, 0, 0}));
    EXPECT_EQ(qb::noteruler::leftIndentFor(40, 6), 24);
    EXPECT_EQ(qb::noteruler::rightIndentFor(370, 400), 15);   // (400 - 370 - 10) * 3/4
}

TEST(NoteRulerMath, ARightMarkerDroppedWhereShownGainsThreePoints)
{
    for (int right : {0, 3, 12, 30, 72}) {
        const int shown = qb::noteruler::markersFor({0, 0, right}, 400).right;
        EXPECT_EQ(qb::noteruler::rightIndentFor(shown, 400), right + 3) << right;
    }
    // A marker dropped at M comes back at M - 4.
    const int dropped = 362;   // (400 - 362 - 10) * 3/4 = 21 exactly
    const int indent = qb::noteruler::rightIndentFor(dropped, 400);
    EXPECT_EQ(qb::noteruler::markersFor({0, 0, indent}, 400).right, dropped - 4);
}

// The ruler of a panel follows the paragraph and moves it.

namespace {

class PanelRuler : public ::testing::Test {
protected:
    NotePanelFixture f{qb::contactsNotePanel()};
    qb::Ruler *ruler() { return f.panel->ruler(); }

    // Drags a marker by `dx` pixels as the mouse would.
    template <typename Part>
    void drag(Part which, int dx)
    {
        const QPoint from = ruler()->grabPoint(which);
        QTest::mousePress(ruler(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(dx, 0), ruler()->mapToGlobal(from + QPoint(dx, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ruler(), &move);
        QTest::mouseRelease(ruler(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }

    QTextBlockFormat paragraph() { return f.editor()->textCursor().blockFormat(); }
};

} // namespace

TEST_F(PanelRuler, PlainParagraphPutsBothLeftMarkersAtPixelTwo)
{
    f.editor()->moveCursor(QTextCursor::End);
    EXPECT_EQ(ruler()->firstIndent(), 2);
    EXPECT_EQ(ruler()->leftIndent(), 2);
    EXPECT_EQ(ruler()->rightIndent(), qb::noteruler::roundHalfEven(ruler()->width() - 6 - 8.0));
}

TEST_F(PanelRuler, DraggingMarkersSetsTheParagraphsIndents)
{
    f.editor()->moveCursor(QTextCursor::End);
    drag(qb::Ruler::Indent::Left, 28);   // left marker 2 -> 30: L = round(22.5 - 0) = 22
    EXPECT_NEAR(paragraph().leftMargin(), 22 * 4.0 / 3.0, 0.01);
    EXPECT_TRUE(f.table->isEditing());

    // The right marker, dropped where it is shown, gains three points each time.
    f.editor()->moveCursor(QTextCursor::Start);
    f.editor()->moveCursor(QTextCursor::End);
    const int before = qRound(paragraph().rightMargin() * 3 / 4);
    drag(qb::Ruler::Indent::Right, -8);
    drag(qb::Ruler::Indent::Right, 8);
    EXPECT_EQ(qRound(paragraph().rightMargin() * 3 / 4), before + 3);
}

TEST_F(PanelRuler, MarginsActAsTheFirstLineAndRightMarkers)
{
    f.editor()->moveCursor(QTextCursor::End);
    // The first-line marker stays at 2: F = round(2 * 3/4) = 2, L = round(1.5 - 2) = 0.
    drag(qb::Ruler::Margin::Left, 10);
    EXPECT_NEAR(paragraph().textIndent(), 2 * 4.0 / 3.0, 0.01);
    EXPECT_NEAR(paragraph().leftMargin(), 0, 0.01);
    // The right marker stays 14 pixels in from the edge: R = round((14 - 10) * 3/4) = 3.
    drag(qb::Ruler::Margin::Right, -20);
    EXPECT_NEAR(paragraph().rightMargin(), 3 * 4.0 / 3.0, 0.01);
}
