// What an edit box shows of its single line: the stretch of text around what
// is in view, laid out and shaped, and how far the view is scrolled over it.
// Only the stretch is laid out, so whatever the line holds, a key press, a
// caret blink or a screen reader's request lays out at most the longest
// stretch. It knows the text, the caret and what an input method composes,
// and nothing of the widget that draws it: the box tells it its font, its
// width and its caret's width.
#pragma once

#include <QFont>
#include <QInputMethodEvent>
#include <QList>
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
    // How far back a position's run is looked for: right-to-left text is
    // never cut inside a run, where its letters would change shape and order.
    static constexpr int kBidiReach = 64;

    explicit LineView(const LineEditing& editing);

    // What the line is drawn with, and how wide the view and the caret are.
    void setFont(const QFont& font);
    void setTextDirection(Qt::LayoutDirection direction);
    void setWidth(qreal width, qreal caretWidth);
    // What an input method composes at the caret, not yet the line's text,
    // with the method's attributes: its formats, and where its own caret is
    // in it (at its end unless they tell). The view is the one keeper of it:
    // the box asks the view what is composed, and where it is drawn.
    void setPreedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes);
    void clearPreedit() { setPreedit(QString(), {}); }
    [[nodiscard]] const QString& preedit() const { return preedit_; }
    [[nodiscard]] int preeditCursor() const { return preeditCursor_; }

    // A new text, seen from its start.
    void reset();
    // The stretch follows an edit of the text.
    void followEdit(const LineEditing::TextChange& change);
    // Scrolls, and lays out anew, so that the caret, and what is composed at
    // it, is in view: as the toolkit's line edit keeps its caret in view.
    void ensureCursorVisible();
    // Scrolls so that the character at `offset` comes into view.
    void scrollTo(int offset);
    // Takes in text before the stretch, keeping what is on screen where it
    // is: for a drag past the left edge. Returns by how much the scroll moved.
    qreal extendBack();
    // Lays the stretch out anew when it is next asked for.
    void invalidate() { valid_ = false; }

    // The layout of text[start(), end()), laid out on first use after a
    // change, far enough to the right to fill the view from scroll() on.
    [[nodiscard]] const QTextLayout& layout() const;
    [[nodiscard]] int start() const { return start_; }
    [[nodiscard]] int end() const;
    // How many pixels of the layout are scrolled out on the left.
    [[nodiscard]] qreal scroll() const { return scroll_; }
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

    // The caret's x in the layout: after the composed text's own caret while
    // there is some.
    [[nodiscard]] qreal cursorX() const;
    // The offset of the text at x in the layout.
    [[nodiscard]] int offsetAtX(qreal x) const;
    // Where the character at `offset` lies in the layout, left and right
    // edges; nothing beyond the stretch.
    [[nodiscard]] std::optional<std::pair<qreal, qreal>> characterSpan(int offset) const;

    // Whether a stretch may begin or end at `position`: not inside a
    // grapheme, and not inside a right-to-left run, where cutting would change
    // the letters' shapes and order.
    [[nodiscard]] bool isStretchEdge(int position) const;
    [[nodiscard]] int stretchEdgeAtOrBefore(int position) const;
    [[nodiscard]] int stretchEdgeAtOrAfter(int position) const;
    // The last stretch edge in [from, to], or, inside a right-to-left run
    // that fills it, a cut between words near `to`.
    [[nodiscard]] int stretchEdgeWithin(int from, int to) const;

private:
    [[nodiscard]] QTextOption lineOption() const;
    // A position next to `position`, going in `direction`, that follows a
    // space: where a run of right-to-left text may be cut, if it must be.
    [[nodiscard]] int wordEdgeNear(int position, int direction) const;
    // The width of text[start, end) laid out on its own.
    [[nodiscard]] qreal textWidth(int start, int end) const;
    // Starts the stretch at `start` (a stretch edge), keeping what is on
    // screen where it is when the old stretch holds `start`.
    void rebase(int start);
    // Starts the stretch at least `width` pixels of text before `end`.
    void startStretchBefore(int end, qreal width);

    const LineEditing& editing_;
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    qreal width_ = 0;
    qreal caretWidth_ = 1;

    QString preedit_;
    int preeditCursor_ = 0;
    QList<QInputMethodEvent::Attribute> preeditAttributes_;

    // The stretch laid out starts at start_; the view shows its layout from
    // scroll_ pixels on.
    int start_ = 0;
    qreal scroll_ = 0;
    mutable QTextLayout layout_;
    mutable int end_ = 0;
    mutable bool valid_ = false;
};

}  // namespace ui
