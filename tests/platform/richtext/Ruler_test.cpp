/*
 * Tests a ruler widget with three indent markers (first, left, right) and two margins. Values set
 * by the program emit no signal, and the right margin follows the widget's width until it is set.
 * A left-button drag moves only the grabbed part, shows the change live, clamps it to the widget
 * and emits one indentChanged or marginChanged on release. Painting copes with any size. The
 * fixture sizes the ruler 400 px wide, sets starting values, shows it and spies on both signals.
 * Helpers dispatch over a variant of Indent and Margin, so one loop can drive every part.
 */
#include "QtPrinters.h"

#include "platform/richtext/Ruler.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <variant>

using qb::Ruler;
using Indent = qb::Ruler::Indent;
using Margin = qb::Ruler::Margin;

namespace {

using Part = std::variant<Indent, Margin>;

struct RulerFixture : ::testing::Test {
    RulerFixture()
    {
        // A width of 400 is why the right margin, which follows the edge, starts at 400. The
        // values set here (first 40, left 60, right 300, left margin 20) are the ones later tests
        // count from.
        ruler.resize(400, ruler.sizeHint().height());
        ruler.setIndent(Indent::First, 40);
        ruler.setIndent(Indent::Left, 60);
        ruler.setIndent(Indent::Right, 300);
        ruler.setMargin(Margin::Left, 20);
        ruler.show();
    }

    QPoint grab(Part part) const
    {
        // std::visit instantiates the lambda once for Indent and once for Margin, each calling the
        // matching grabPoint overload.
        return std::visit([this](auto which) { return ruler.grabPoint(which); }, part);
    }
    int value(Part part) const
    {
        return std::visit(
            [this](auto which) {
                // if constexpr keeps each instantiation to the one getter that fits its type. Both
                // getters return int, so the lambda's return type agrees across the two
                // alternatives.
                if constexpr (std::is_same_v<decltype(which), Indent>)
                    return ruler.indent(which);
                else
                    return ruler.margin(which);
            },
            part);
    }
    // A snapshot of all five positions. The defaulted == lets EXPECT_EQ compare two snapshots
    // field by field.
    struct Values {
        int first, left, right, leftMargin, rightMargin;
        bool operator==(const Values &) const = default;
    };
    Values values() const
    {
        return {ruler.firstIndent(), ruler.leftIndent(), ruler.rightIndent(), ruler.margin(Margin::Left),
                ruler.margin(Margin::Right)};
    }

    // Presses at `from`, moves through `via` and releases at the last point.
    void drag(QPoint from, const QList<QPoint> &via, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&ruler, button, {}, from);
        for (const QPoint &p : via)
            QTest::mouseMove(&ruler, p);
        // With no moves the release lands where the press did, making a plain click.
        QTest::mouseRelease(&ruler, button, {}, via.isEmpty() ? from : via.last());
    }

    Ruler ruler;
    // The spies are members built before the constructor body runs, so they would record any
    // signal that the constructor's set calls emitted. The zero counts in the first test therefore
    // cover those calls too.
    QSignalSpy indents{&ruler, &Ruler::indentChanged};
    QSignalSpy margins{&ruler, &Ruler::marginChanged};
};

TEST_F(RulerFixture, ValuesSetByTheProgramRaiseNoEvent)
{
    EXPECT_EQ(values(), (Values{40, 60, 300, 20, 400}));
    ruler.setIndent(Indent::First, 10);
    ruler.setIndent(Indent::Left, 11);
    ruler.setIndent(Indent::Right, 12);
    ruler.setMargin(Margin::Left, 13);
    ruler.setMargin(Margin::Right, 14);
    EXPECT_EQ(values(), (Values{10, 11, 12, 13, 14}));
    EXPECT_EQ(indents.count(), 0);
    EXPECT_EQ(margins.count(), 0);
}

TEST_F(RulerFixture, RightMarginFollowsTheEdgeUntilSet)
{
    EXPECT_EQ(ruler.margin(Margin::Right), 400);
    ruler.resize(500, ruler.height());
    EXPECT_EQ(ruler.margin(Margin::Right), 500);
    ruler.setMargin(Margin::Right, 350);
    ruler.resize(600, ruler.height());
    EXPECT_EQ(ruler.margin(Margin::Right), 350);
    EXPECT_EQ(margins.count(), 0);
}

struct DragCase {
    Part part;
    int dx;
};

TEST_F(RulerFixture, DroppingAPartAtANewPlaceMovesItAndTellsWhichOne)
{
    // The right margin is set first, so its case drags a margin that no longer follows the edge.
    ruler.setMargin(Margin::Right, 380);
    const QList<DragCase> cases{{Indent::First, 25}, {Indent::Left, -30}, {Indent::Right, 17},
                                {Margin::Left, 9}, {Margin::Right, -50}};
    for (const DragCase &c : cases) {
        indents.clear();
        margins.clear();
        const Values before = values();
        const int start = value(c.part);
        const QPoint from = grab(c.part);
        const QPoint to = from + QPoint(c.dx, 0);
        // The midpoint, with integer-halved dx, is also one pixel lower, so vertical motion during
        // a drag must not change the result.
        drag(from, {from + QPoint(c.dx / 2, 1), to});
        EXPECT_EQ(value(c.part), start + c.dx);

        // Only the dragged part moved, and only its own event fired, once.
        Values expected = before;
        if (std::holds_alternative<Indent>(c.part)) {
            ASSERT_EQ(indents.count(), 1);
            // The first argument of the single emission must name the dragged part.
            EXPECT_EQ(indents.at(0).at(0).value<Indent>(), std::get<Indent>(c.part));
            EXPECT_EQ(margins.count(), 0);
            (std::get<Indent>(c.part) == Indent::First  ? expected.first
             : std::get<Indent>(c.part) == Indent::Left ? expected.left
                                                        : expected.right) = start + c.dx;
        } else {
            ASSERT_EQ(margins.count(), 1);
            EXPECT_EQ(margins.at(0).at(0).value<Margin>(), std::get<Margin>(c.part));
            EXPECT_EQ(indents.count(), 0);
            (std::get<Margin>(c.part) == Margin::Left ? expected.leftMargin : expected.rightMargin) = start + c.dx;
        }
        EXPECT_EQ(values(), expected);
    }
}

// Left starts at 60. Moving by 20 shows 80 and moving by 40 shows 100 while the button is held,
// yet the signal comes only with the release.
TEST_F(RulerFixture, AMarkerFollowsThePointerButTellsOnlyOnTheDrop)
{
    const QPoint from = ruler.grabPoint(Indent::Left);
    QTest::mousePress(&ruler, Qt::LeftButton, {}, from);
    QTest::mouseMove(&ruler, from + QPoint(20, 0));
    EXPECT_EQ(ruler.leftIndent(), 80);
    QTest::mouseMove(&ruler, from + QPoint(40, 0));
    EXPECT_EQ(ruler.leftIndent(), 100);
    EXPECT_EQ(indents.count(), 0);
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_EQ(ruler.leftIndent(), 100);
    EXPECT_EQ(indents.count(), 1);
}

// Dragging away and back, or just clicking, ends where the part began, so nothing is emitted. The
// right margin is never set here, which is why it still follows a resize to 450.
TEST_F(RulerFixture, DroppingAPartWhereItWasRaisesNoEvent)
{
    const Values before = values();
    for (Part part : {Part(Indent::First), Part(Indent::Left), Part(Indent::Right), Part(Margin::Left), Part(Margin::Right)}) {
        const QPoint from = grab(part);
        // Away and back again.
        drag(from, {from + QPoint(30, 0), from - QPoint(10, 0), from});
        // A plain click on it.
        drag(from, {});
    }
    EXPECT_EQ(values(), before);
    EXPECT_EQ(indents.count(), 0);
    EXPECT_EQ(margins.count(), 0);
    // The right margin still follows the edge: nobody set it.
    ruler.resize(450, ruler.height());
    EXPECT_EQ(ruler.margin(Margin::Right), 450);
}

// A press 3 px to either side of a marker, still within its grab area, must not snap the marker to
// the pointer.
TEST_F(RulerFixture, AClickBesideAMarkerInsideItsGrabAreaDoesNotMoveIt)
{
    const Values before = values();
    for (Part part : {Part(Indent::First), Part(Indent::Left), Part(Indent::Right)}) {
        for (int offset : {-3, 3}) {
            const QPoint at = grab(part) + QPoint(offset, 0);
            drag(at, {});
        }
    }
    EXPECT_EQ(values(), before);
    EXPECT_EQ(indents.count(), 0);
}

// Grabbed 4 px off its grab point and dragged 30, the first indent goes from 40 to 70, not 74: the
// offset at the press is kept.
TEST_F(RulerFixture, AMarkerGrabbedOffItsCentreMovesByTheDistanceDragged)
{
    const QPoint from = ruler.grabPoint(Indent::First) + QPoint(4, 0);
    drag(from, {from + QPoint(30, 0)});
    EXPECT_EQ(ruler.firstIndent(), 70);
    EXPECT_EQ(indents.count(), 1);
}

// A drop at x 1000 clamps the right indent to width - 1, which is 399, and a drop at -200 clamps
// the left indent to 0. Both are real changes, so two signals are emitted.
TEST_F(RulerFixture, DropsBeyondTheEdgesStayOnTheRuler)
{
    QPoint from = ruler.grabPoint(Indent::Right);
    drag(from, {QPoint(1000, from.y())});
    EXPECT_EQ(ruler.rightIndent(), ruler.width() - 1);
    from = ruler.grabPoint(Indent::Left);
    drag(from, {QPoint(-200, from.y())});
    EXPECT_EQ(ruler.leftIndent(), 0);
    EXPECT_EQ(indents.count(), 2);
}

// Right and middle button drags on real parts must move nothing. Left-button drags from x 200 to
// 250, between left (60) and right (300), must also move nothing, at both heights.
TEST_F(RulerFixture, OtherButtonsAndEmptyPlacesDragNothing)
{
    const Values before = values();
    for (Part part : {Part(Indent::First), Part(Indent::Left), Part(Margin::Left)}) {
        const QPoint from = grab(part);
        drag(from, {from + QPoint(40, 0)}, Qt::RightButton);
        drag(from, {from + QPoint(40, 0)}, Qt::MiddleButton);
    }
    // Between the markers, well away from all of them.
    drag(QPoint(200, 24), {QPoint(250, 24)});
    drag(QPoint(200, 2), {QPoint(250, 2)});
    EXPECT_EQ(values(), before);
    EXPECT_EQ(indents.count(), 0);
    EXPECT_EQ(margins.count(), 0);
}

// Each test starts from fresh fixture values, so these setIndent calls put markers on the same
// spot. Both cases show that a shared spot still lets each marker be grabbed alone.
TEST_F(RulerFixture, MarkersOnOneSpotCanBePulledApart)
{
    // The first-line marker hangs above the left one: each is grabbed by its own point.
    ruler.setIndent(Indent::First, 60);
    drag(ruler.grabPoint(Indent::First), {ruler.grabPoint(Indent::First) + QPoint(20, 0)});
    EXPECT_EQ(ruler.firstIndent(), 80);
    EXPECT_EQ(ruler.leftIndent(), 60);

    // Left and right on one spot: the pointer takes the nearer, then the other is free.
    ruler.setIndent(Indent::Right, 60);
    QPoint from = ruler.grabPoint(Indent::Left);
    drag(from, {from - QPoint(30, 0)});
    EXPECT_EQ(ruler.leftIndent(), 30);
    EXPECT_EQ(ruler.rightIndent(), 60);
    from = ruler.grabPoint(Indent::Right);
    drag(from, {from + QPoint(30, 0)});
    EXPECT_EQ(ruler.rightIndent(), 90);
    EXPECT_EQ(ruler.leftIndent(), 30);
    // Three emissions in order: first, then left, then right.
    ASSERT_EQ(indents.count(), 3);
    EXPECT_EQ(indents.at(1).at(0).value<Indent>(), Indent::Left);
    EXPECT_EQ(indents.at(2).at(0).value<Indent>(), Indent::Right);
}

TEST_F(RulerFixture, PaintsAtAnySize)
{
    // Painting must cope with markers outside the ruler and a ruler narrower than its margins.
    ruler.setIndent(Indent::Right, 5000);
    ruler.setMargin(Margin::Left, 300);
    ruler.setMargin(Margin::Right, 100);
    for (int width : {400, 41, 1}) {
        ruler.resize(width, ruler.height());
        const QPixmap picture = ruler.grab();
        EXPECT_EQ(picture.width(), width);
    }
}

} // namespace
