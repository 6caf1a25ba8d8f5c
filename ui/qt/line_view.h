// What an edit box shows of its single line: the stretch of text around what
// is in view, laid out and shaped, and how far the view is scrolled over it.
// Only the stretch is laid out, so whatever the line holds, a key press, a
// caret blink or a screen reader's request lays out at most the longest
// stretch. It reads the text, the caret and what an input method composes
// from the editing state, and draws them, with the selection and the caret,
// as the toolkit's line control draws for its line edit; it knows nothing of
// the widget it draws in: the box tells it its font, where in the widget the
// line goes and how wide the caret is.
//
// A text reads from left to right or, when its first letter of a strong
// direction is Hebrew or Arabic, from right to left, and is laid out and
// aligned so, as the toolkit's line edit lays it out: starting at the left
// edge, or ending at the right one. Inside, the view measures along the
// reading direction, from the leading edge of the stretch (the left one, or
// the right one of a text that reads from right to left), so that the same
// scrolling serves both; what it tells the box is in pixels from the left
// edge of the view.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <optional>
#include <utility>

#include "ui/qt/line_editing.h"

namespace ui {

class LineView {
public:
    // Text laid out at a time: enough to fill the widest box with narrow
    // characters; a stretch that falls short grows until it fills the box, up
    // to the longest. Text that stays narrower than the box over the longest
    // stretch (zero-width characters) is shown only that far.
    static constexpr int kStretch = 256;
    static constexpr int kLongestStretch = 4096;
    // How far back a position's run is looked for: a run against the way the
    // text reads is never cut, where its letters would change shape and order.
    static constexpr int kBidiReach = 64;

    explicit LineView(const LineEditing& editing);

    // What the line is drawn with, where in the widget (the rectangle of
    // the view, as high as a line of the font), and how wide the caret is.
    void setFont(const QFont& font);
    void setPlace(const QRect& place, int caretWidth);

    // Draws the line, the selection (while `focused`) and the caret (while
    // also `caretShown`, and the input method's caret shows) in the view.
    void draw(QPainter& painter, const QPalette& palette, bool focused, bool caretShown) const;

    // The stretch follows a change of the editing state, and the view keeps
    // the caret, and what is composed at it, in view: as the toolkit's line
    // edit keeps its caret in view. A text the program replaced is seen from
    // its start.
    void follow(const LineChange& change);
    // Scrolls, and lays out anew, so that the caret is in view.
    void ensureCursorVisible();
    // Scrolls so that the character at `offset` comes into view.
    void scrollTo(int offset);

    // The stretch laid out, [start, end): what is in view lies in it.
    [[nodiscard]] int start() const { return start_; }
    [[nodiscard]] int end() const;
    // How many pixels of the stretch are scrolled out at its leading edge;
    // below 0 where the view leaves room before it (a right-aligned text).
    [[nodiscard]] qreal scroll() const { return scroll_; }

    // The caret's place in the view, in pixels from its left edge, after the
    // composed text's own caret while there is some.
    [[nodiscard]] qreal cursorX() const;
    // In the widget: the caret's rectangle, and the rectangle of the
    // character at `offset` (where it would be drawn when it is scrolled out
    // of view; empty beyond the stretch).
    [[nodiscard]] QRect cursorRect() const;
    [[nodiscard]] QRect characterRect(int offset) const;
    // The offset of the text at x in the widget; with extending, a point
    // before the stretch's leading edge takes in the text before it, for a
    // drag past that edge.
    [[nodiscard]] int offsetAt(int x) const;
    [[nodiscard]] int offsetAtExtending(int x);

    // Whether a stretch may begin or end at `position`: not inside a
    // grapheme, and not inside a run against the way the text reads, where
    // cutting would change the letters' shapes and order.
    [[nodiscard]] bool isStretchEdge(int position) const;
    [[nodiscard]] int stretchEdgeAtOrBefore(int position) const;
    [[nodiscard]] int stretchEdgeAtOrAfter(int position) const;
    // The last stretch edge in [from, to], or, inside a run against the way
    // the text reads that fills it, a cut between words near `to`.
    [[nodiscard]] int stretchEdgeWithin(int from, int to) const;

private:
    // The layout of text[start(), end()), laid out on first use after a
    // change, far enough to fill the view from where it is scrolled to.
    [[nodiscard]] const QTextLayout& layout() const;
    // Where the layout is drawn: the x of its left edge in the view.
    [[nodiscard]] qreal layoutX() const;
    // The position in the layout of an offset of the text.
    [[nodiscard]] int layoutPosition(int offset) const { return offset - start_; }
    // Where in the layout what is composed is drawn: at the caret, when the
    // caret lies in the stretch; nothing when there is none, or when the
    // view shows text away from the caret.
    [[nodiscard]] std::optional<int> preeditLayoutPosition() const;
    // The caret's position in the layout, at the composed text's own caret
    // while there is some drawn; nothing when the caret is outside the stretch.
    [[nodiscard]] std::optional<int> cursorLayoutPosition() const;
    // Where text[from, to) is drawn in the layout, as far as the stretch
    // holds it, [start, end): what follows the caret is drawn after what is
    // composed there. Nothing when none of it is laid out.
    [[nodiscard]] std::optional<std::pair<int, int>> layoutSpan(int from, int to) const;
    // The left and right edges in the view of the character at `offset`,
    // nothing beyond the stretch.
    [[nodiscard]] std::optional<std::pair<qreal, qreal>> characterSpan(int offset) const;
    [[nodiscard]] QTextOption lineOption() const;
    // Distances along the reading direction from the stretch's leading edge,
    // from and to x in the layout.
    [[nodiscard]] qreal along(qreal x) const;
    [[nodiscard]] qreal layoutXAlong(qreal distance) const;
    [[nodiscard]] qreal cursorAlong() const;
    [[nodiscard]] int offsetAlong(qreal distance) const;
    // Where the view scrolls to keep the caret, and what is composed up to
    // `composedEnd`, in view, as the toolkit's line edit scrolls.
    [[nodiscard]] qreal scrollAsTheLineEdit(qreal caret, qreal composedEnd) const;
    // A position next to `position`, going in `direction`, that follows a
    // space: where a run may be cut, if it must be.
    [[nodiscard]] int wordEdgeNear(int position, int direction) const;
    // The width of text[start, end) laid out on its own.
    [[nodiscard]] qreal textWidth(int start, int end) const;
    // A new text, seen from its start.
    void reset();
    // The stretch follows an edit of the text.
    void followEdit(const TextChange& change);
    // Starts the stretch at `start` (a stretch edge), keeping what is on
    // screen where it is when the old stretch holds `start`.
    void rebase(int start);
    // Takes in text before the stretch, keeping what is on screen where it
    // is. Returns by how much the scroll moved.
    qreal extendBack();
    // Scrolls, laying out text from further back when the view reaches
    // before the stretch, until the caret is in view.
    void keepCaretInView();
    // Starts the stretch at least `width` pixels of text before `end`.
    void startStretchBefore(int end, qreal width);
    void invalidate() { valid_ = false; }

    const LineEditing& editing_;
    QFont font_;
    QRect place_;
    qreal width_ = 0;
    int caretWidth_ = 1;
    bool rightToLeft_ = false;  // the way the text read when it was last laid out

    // The stretch laid out starts at start_; the view shows it from scroll_
    // pixels on along the reading direction.
    int start_ = 0;
    qreal scroll_ = 0;
    mutable QTextLayout layout_;
    mutable int end_ = 0;
    mutable bool valid_ = false;
};

}  // namespace ui
