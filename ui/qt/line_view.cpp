#include "ui/qt/line_view.h"

#include <QPainter>
#include <QPalette>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// What the box draws for its text: characters that would end or break the
// line, or draw as boxes, show as spaces. The text itself keeps them.
QString DisplayText(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter)
            c = QLatin1Char(' ');
    }
    return text;
}

// The code point that ends just before `position`, and where it starts.
std::pair<char32_t, int> CodePointBefore(const QString& text, int position) {
    const QChar low = text.at(position - 1);
    if (low.isLowSurrogate() && position >= 2 && text.at(position - 2).isHighSurrogate())
        return {QChar::surrogateToUcs4(text.at(position - 2), low), position - 2};
    return {low.unicode(), position - 1};
}

}  // namespace

LineView::LineView(const LineEditing& editing) : editing_(editing) {
    layout_.setCacheEnabled(true);
}

void LineView::setFont(const QFont& font) {
    font_ = font;
    invalidate();
}

void LineView::setPlace(const QRect& place, int caretWidth) {
    place_ = place;
    width_ = place.width();
    caretWidth_ = caretWidth;
    invalidate();
}

void LineView::draw(QPainter& painter, const QPalette& palette, bool focused, bool caretShown) const {
    const QTextLayout& laidOut = layout();
    QList<QTextLayout::FormatRange> selections;
    // The selection shows only while the box has the focus, where it is
    // drawn: after what is being composed when it follows the caret.
    if (const auto span = layoutSpan(editing_.selectionStart(), editing_.selectionEnd()); focused && span) {
        QTextLayout::FormatRange range{span->first, span->second - span->first, {}};
        range.format.setBackground(palette.brush(QPalette::Highlight));
        range.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    painter.setPen(palette.color(QPalette::Text));
    const QPointF origin(place_.x() + layoutX(), place_.y());
    laidOut.draw(&painter, origin, selections, place_);
    if (focused && caretShown && editing_.composition().cursorShown) {
        if (const std::optional<int> at = cursorLayoutPosition())
            laidOut.drawCursor(&painter, origin, *at, caretWidth_);
    }
}

QRect LineView::cursorRect() const {
    return QRect(place_.x() + qRound(cursorX()) - 1, place_.y(), caretWidth_ + 2, place_.height());
}

QRect LineView::characterRect(int offset) const {
    const auto span = characterSpan(offset);
    if (!span)
        return {};
    const auto [left, right] = *span;
    return QRect(place_.x() + qRound(left), place_.y(), qRound(right - left), place_.height());
}

void LineView::follow(const LineChange& change) {
    if (change.replaced || editing_.isRightToLeft() != rightToLeft_)
        reset();
    else if (change.text)
        followEdit(*change.text);
    else if (change.composition)
        invalidate();
    ensureCursorVisible();
}

void LineView::reset() {
    rightToLeft_ = editing_.isRightToLeft();
    start_ = end_ = 0;
    scroll_ = 0;
    invalidate();
}

// One line that never wraps, in the way the text reads, its trailing spaces
// counted, as the toolkit's line edit lays it out.
QTextOption LineView::lineOption() const {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
    return option;
}

// A line that reads from right to left starts at the right end of its
// layout: distances along it run leftwards from there.
qreal LineView::along(qreal x) const {
    return rightToLeft_ ? layout().lineAt(0).naturalTextWidth() - x : x;
}

qreal LineView::layoutXAlong(qreal distance) const {
    return rightToLeft_ ? layout().lineAt(0).naturalTextWidth() - distance : distance;
}

qreal LineView::layoutX() const {
    // The view shows [scroll_, scroll_ + width_) along the line: from the
    // left edge on, or from the right edge leftwards.
    return rightToLeft_ ? width_ - layout().lineAt(0).naturalTextWidth() + scroll_ : -scroll_;
}

// ------------------------------------------------------------ where a stretch may be cut

bool LineView::isStretchEdge(int position) const {
    const QString& text = editing_.text();
    const int size = editing_.size();
    if (position <= 0 || position >= size)
        return true;
    if (text.at(position).isLowSurrogate())
        return false;
    // Never between two letters that join (Arabic's), whose shapes depend on
    // each other.
    const auto joins = [](char32_t code) {
        const QChar::JoiningType type = QChar::joiningType(code);
        return type != QChar::Joining_None && type != QChar::Joining_Transparent;
    };
    if (joins(CodePointBefore(text, position).first) && joins(CodePointAt(text, position)))
        return false;
    // Inside a run against the way the text reads? Its direction is that of
    // the nearest character before the position that has one: in a text
    // that reads from left to right the nearest strong one (numbers follow
    // it); in one that reads from right to left numbers are laid out from
    // left to right too.
    for (int at = position; at > std::max(0, position - kBidiReach);) {
        const auto [code, start] = CodePointBefore(text, at);
        at = start;
        const QChar::Direction direction = QChar::direction(code);
        const bool number = direction == QChar::DirEN || direction == QChar::DirAN;
        if (direction == QChar::DirES || direction == QChar::DirET || direction == QChar::DirCS
            || direction == QChar::DirNSM || direction == QChar::DirBN || direction == QChar::DirB
            || direction == QChar::DirS || direction == QChar::DirWS || direction == QChar::DirON
            || (number && !rightToLeft_))
            continue;
        if (direction == (rightToLeft_ ? QChar::DirR : QChar::DirL) || (rightToLeft_ && direction == QChar::DirAL))
            break;
        return false;  // against the way the text reads, or an explicit embedding
    }
    // Never inside a grapheme: a letter and its marks, an emoji sequence.
    const int from = std::max(0, position - 8);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.mid(from, std::min(size, position + 8) - from));
    graphemes.setPosition(position - from);
    return graphemes.isAtBoundary();
}

int LineView::stretchEdgeAtOrBefore(int position) const {
    const int floor = std::max(0, position - kLongestStretch);
    for (int at = position; at >= floor; --at) {
        if (isStretchEdge(at))
            return at;
    }
    // A run against the way the text reads, longer than any stretch: it is
    // cut here, between
    // words, which keeps every letter's shape. Cut further back, a stretch
    // from the cut would not reach `position`, and the caret there, or what
    // was just typed there, would not be laid out.
    return wordEdgeNear(position, -1);
}

int LineView::stretchEdgeWithin(int from, int to) const {
    for (int at = to; at >= std::max(0, from); --at) {
        if (isStretchEdge(at))
            return at;
    }
    return wordEdgeNear(to, -1);  // within a run against the way the text reads: between words
}

int LineView::stretchEdgeAtOrAfter(int position) const {
    const int size = editing_.size();
    const int ceiling = std::min(size, position + kLongestStretch);
    for (int at = position; at < ceiling; ++at) {
        if (isStretchEdge(at))
            return at;
    }
    // Inside a run against the way the text reads: cut between words near
    // `position`, so that a stretch grows a little at a time there too.
    return ceiling == size ? size : wordEdgeNear(position, +1);
}

int LineView::wordEdgeNear(int position, int direction) const {
    const QString& text = editing_.text();
    for (int at = position, steps = 0; at > 0 && at < editing_.size() && steps < kBidiReach; at += direction, ++steps) {
        if (text.at(at - 1).isSpace())
            return at;
    }
    return position < editing_.size() && text.at(position).isLowSurrogate() ? position - 1 : position;
}

// ------------------------------------------------------------ the stretch laid out

int LineView::end() const {
    (void)layout();  // lays the stretch out, which settles where it ends
    return end_;
}

const QTextLayout& LineView::layout() const {
    if (valid_)
        return layout_;
    const QString& text = editing_.text();
    const int size = editing_.size();
    const int cursor = editing_.cursor();
    // Far enough to fill the box from scroll_ on, and to hold the caret
    // when it is near: the caret is drawn and measured in this layout.
    const qreal wanted = scroll_ + 2 * width_;
    const int caretReach = cursor >= start_ && cursor - start_ <= kLongestStretch ? cursor : start_;
    for (int length = kStretch;; length *= 2) {
        const int end = stretchEdgeAtOrAfter(std::min(size, std::max(start_ + length, caretReach)));
        end_ = end;
        layout_.setText(DisplayText(text.mid(start_, end - start_)));
        layout_.setFont(font_);
        layout_.setTextOption(lineOption());
        const Composition& composed = editing_.composition();
        if (!composed.text.isEmpty() && cursor >= start_ && cursor <= end) {
            const int at = layoutPosition(cursor);
            layout_.setPreeditArea(at, composed.text);
            QList<QTextLayout::FormatRange> formats = composed.formats;
            for (QTextLayout::FormatRange& format : formats)
                format.start += at;
            layout_.setFormats(formats);
        } else {
            layout_.setPreeditArea(-1, QString());
            layout_.setFormats({});
        }
        layout_.beginLayout();
        const QTextLine line = layout_.createLine();
        layout_.endLayout();
        if (end >= size || line.naturalTextWidth() >= wanted || end - start_ >= kLongestStretch)
            break;
    }
    valid_ = true;
    return layout_;
}

qreal LineView::textWidth(int start, int end) const {
    QTextLayout layout(DisplayText(editing_.text().mid(start, end - start)), font_);
    layout.setTextOption(lineOption());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();  // lays the line out
    return line.naturalTextWidth();
}

void LineView::rebase(int start) {
    if (start == start_)
        return;
    // What is on screen keeps its place: the scroll moves by how far along
    // the line one start lies from the other, in the layout that holds both.
    const auto along = [this](int offset) { return this->along(layout().lineAt(0).cursorToX(layoutPosition(offset))); };
    if (start > start_ && start <= end()) {
        scroll_ -= along(start);
        start_ = start;
        invalidate();
        return;
    }
    const int old = start_;
    start_ = start;
    end_ = std::max(end_, start);
    invalidate();
    if (start > old)
        scroll_ -= textWidth(old, start);
    else
        scroll_ += old <= end() ? along(old) : textWidth(start, old);
}

int LineView::offsetAtExtending(int x) {
    // Past the leading edge, beyond the text laid out: take in the text
    // before, which keeps what is on screen where it is.
    if (along(x - place_.x() - layoutX()) < 0 && start_ > 0)
        extendBack();
    return offsetAt(x);
}

qreal LineView::extendBack() {
    const qreal before = scroll_;
    rebase(stretchEdgeAtOrBefore(std::max(0, start_ - kStretch)));
    return scroll_ - before;
}

void LineView::startStretchBefore(int end, qreal width) {
    for (int length = kStretch;; length *= 2) {
        const int start = stretchEdgeAtOrBefore(std::max(0, end - length));
        if (textWidth(start, end) >= width || start == 0 || end - start >= kLongestStretch) {
            start_ = end_ = start;
            scroll_ = 0;
            invalidate();
            return;
        }
    }
}

void LineView::followEdit(const TextChange& change) {
    // An edit wholly before the stretch moves it with the text; one that
    // reaches into it starts it where the edit was. The end moves with an
    // edit inside: it tells how far the caret may go before the stretch is
    // laid out anew around it.
    const int delta = static_cast<int>(change.inserted.size() - change.removed.size());
    const int removedEnd = change.position + static_cast<int>(change.removed.size());
    if (removedEnd <= start_ && change.position < start_) {
        start_ += delta;
        end_ += delta;
    } else if (change.position < start_) {
        start_ = end_ = change.position;
    } else if (change.position <= end_) {
        end_ = std::max(change.position, std::min(end_ + delta, start_ + kLongestStretch));
    }
    start_ = std::clamp(start_, 0, editing_.size());
    end_ = std::clamp(end_, start_, editing_.size());
    if (!isStretchEdge(start_))
        start_ = stretchEdgeAtOrBefore(start_);
    invalidate();
}

// ------------------------------------------------------------ the view over it

std::optional<int> LineView::preeditLayoutPosition() const {
    // The layout holds what is composed only where it was drawn.
    const int at = layout().preeditAreaPosition();
    if (at < 0)
        return std::nullopt;
    return at;
}

std::optional<int> LineView::cursorLayoutPosition() const {
    if (const std::optional<int> composed = preeditLayoutPosition())
        return *composed + editing_.composition().cursor;
    const int cursor = editing_.cursor();
    if (cursor < start_ || cursor > end())
        return std::nullopt;
    return layoutPosition(cursor);
}

std::optional<std::pair<int, int>> LineView::layoutSpan(int from, int to) const {
    const int first = std::max(from, start_);
    const int last = std::min(to, end());
    if (last <= first)
        return std::nullopt;
    int start = layoutPosition(first);
    int end = layoutPosition(last);
    if (const std::optional<int> composed = preeditLayoutPosition()) {
        const int composedSize = static_cast<int>(editing_.composition().text.size());
        if (*composed <= start)
            start += composedSize;
        if (*composed < end)
            end += composedSize;
    }
    return std::pair{start, end};
}

qreal LineView::cursorAlong() const {
    const QTextLayout& laidOut = layout();
    const int at = cursorLayoutPosition().value_or(layoutPosition(editing_.cursor()));
    return along(laidOut.lineAt(0).cursorToX(at));
}

qreal LineView::cursorX() const {
    const int at = cursorLayoutPosition().value_or(layoutPosition(editing_.cursor()));
    return layoutX() + layout().lineAt(0).cursorToX(at);
}

int LineView::offsetAlong(qreal distance) const {
    return start_ + layout().lineAt(0).xToCursor(layoutXAlong(distance), QTextLine::CursorBetweenCharacters);
}

int LineView::offsetAt(int x) const {
    const int offset = layout().lineAt(0).xToCursor(x - place_.x() - layoutX(), QTextLine::CursorBetweenCharacters);
    return std::min(start_ + offset, editing_.size());
}

std::optional<std::pair<qreal, qreal>> LineView::characterSpan(int offset) const {
    const QTextLayout& laidOut = layout();
    if (offset < start_ || offset >= end_)
        return std::nullopt;
    const QTextLine line = laidOut.lineAt(0);
    const int at = layoutPosition(offset);
    const qreal left = layoutX() + line.cursorToX(at);
    const qreal right = layoutX() + line.cursorToX(laidOut.nextCursorPosition(at));
    return std::pair{std::min(left, right), std::max(left, right)};
}

void LineView::ensureCursorVisible() {
    const qreal width = width_;
    if (width <= 0)
        return;
    const int cursor = editing_.cursor();
    const int size = editing_.size();

    // A caret outside the stretch gets a stretch of its own: one that starts
    // at it when it went back in the text, one that ends at it when it went on.
    if (cursor < start_) {
        start_ = end_ = stretchEdgeAtOrBefore(cursor);
        scroll_ = 0;
        invalidate();
    } else if (cursor > end_ + kStretch) {
        startStretchBefore(cursor, width);
    } else if (cursor - start_ > kLongestStretch) {
        // Typed on past the longest stretch: its start moves up behind the
        // caret, no further back than a stretch from it reaches the caret.
        (void)layout();
        rebase(stretchEdgeWithin(cursor - kLongestStretch + kStretch, cursor - kStretch));
    }
    if (cursor > end_)
        invalidate();  // laid out anew as far as the caret
    keepCaretInView();
    if (end_ < size && layout().lineAt(0).naturalTextWidth() < scroll_ + width) {
        // The stretch reaches as far on as the view now needs. Laid out that
        // far, a stretch cut inside a run against the way the text reads
        // places the run anew, which may move the caret: it is kept in view
        // again.
        invalidate();
        keepCaretInView();
    }

    // A stretch that holds much text before the view starts again nearer it.
    const int firstVisible = offsetAlong(scroll_);
    if (firstVisible - start_ > 2 * kStretch) {
        const int start = stretchEdgeAtOrBefore(firstVisible - kStretch / 2);
        if (start > start_ && isStretchEdge(start))
            rebase(start);
    }
}

void LineView::keepCaretInView() {
    const qreal width = width_;
    const int cursor = editing_.cursor();
    const int size = editing_.size();
    // The caret is kept in view as the toolkit's line edit keeps it; where
    // the view would reach before the stretch, the stretch takes in more.
    for (int pass = 0;; ++pass) {
        const QTextLayout& laidOut = layout();
        const qreal used = laidOut.lineAt(0).naturalTextWidth() + caretWidth_;
        const bool wholeText = start_ == 0 && end_ == size;
        if (wholeText && used <= width) {
            // A text that fits starts at the left edge, or, reading from
            // right to left, ends at the right one, where the toolkit's line
            // edit aligns it: its width rounded, two pixels in.
            const qreal natural = laidOut.lineAt(0).naturalTextWidth();
            scroll_ = rightToLeft_ ? natural - qRound(natural) - 2 : 0;
            return;
        }
        const qreal left = cursorAlong();
        qreal right = left;
        if (const std::optional<int> composed = preeditLayoutPosition()) {
            // All of what is being composed, as far as it fits with the caret.
            const int composedEnd = *composed + static_cast<int>(editing_.composition().text.size());
            right = std::clamp(along(laidOut.lineAt(0).cursorToX(composedEnd)), left, left + width - caretWidth_);
        }
        scroll_ = scrollAsTheLineEdit(left, right);
        if (scroll_ >= 0 || start_ == 0 || end_ - start_ >= kLongestStretch || pass == 4) {
            if (start_ > 0)
                scroll_ = std::max(scroll_, qreal{0});
            break;
        }
        // The view reaches before the stretch: lay out text from further
        // back, twice as much each time, but never so far back that the
        // stretch, which is at most the longest, would leave the caret out.
        const int start = stretchEdgeAtOrBefore(std::max(0, start_ - std::max(kStretch, end_ - start_)));
        if (cursor - start > kLongestStretch - kStretch) {
            scroll_ = std::max(scroll_, qreal{0});
            break;
        }
        rebase(start);
    }
}

qreal LineView::scrollAsTheLineEdit(qreal caret, qreal composedEnd) const {
    // The toolkit's line edit keeps its caret in view by rules written from
    // the left edge in whole pixels, whichever way the text reads; here they
    // are on the layout's origin in the view: the caret a pixel in from the
    // right edge when it goes out there, at the left edge when it goes out
    // there (what is composed too, on the side it goes on to), the text's
    // right end two pixels in from the right edge when it would leave room
    // there, and its left end at the left edge when it would leave room there.
    const qreal natural = layout().lineAt(0).naturalTextWidth();
    const int width = qRound(width_);
    const int atCaret = qRound(layoutXAlong(caret));
    const int atComposedEnd = qRound(layoutXAlong(composedEnd));
    const int rightmost = rightToLeft_ ? atCaret : atComposedEnd;
    const int leftmost = rightToLeft_ ? atComposedEnd : atCaret;
    // The ends of the line in view are the text's own where the stretch
    // reaches them.
    const bool rightEndIsTheText = rightToLeft_ ? start_ == 0 : end_ == editing_.size();
    const bool leftEndIsTheText = rightToLeft_ ? end_ == editing_.size() : start_ == 0;
    int origin = qRound(layoutX());
    if (rightmost + origin >= width)
        origin = width - 1 - rightmost;
    else if (leftmost + origin < 0)
        origin = -leftmost;
    else if (rightEndIsTheText && qRound(natural) + 1 + origin < width)
        origin = width - qRound(natural) - 2;
    else if (leftEndIsTheText)
        origin = std::min(origin, 0);
    // The scroll that puts the layout there.
    return rightToLeft_ ? origin - width_ + natural : -origin;
}

void LineView::scrollTo(int offset) {
    offset = std::clamp(offset, 0, editing_.size());
    if (offset < start_ || offset > end()) {
        start_ = end_ = stretchEdgeAtOrBefore(offset);
        scroll_ = 0;
        invalidate();
    }
    const qreal distance = along(layout().lineAt(0).cursorToX(layoutPosition(offset)));
    if (distance < scroll_ || distance >= scroll_ + width_) {
        scroll_ = distance;
        invalidate();
    }
}

}  // namespace ui
