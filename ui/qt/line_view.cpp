#include "ui/qt/line_view.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>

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

void LineView::setTextDirection(Qt::LayoutDirection direction) {
    direction_ = direction;
    invalidate();
}

void LineView::setWidth(qreal width, qreal caretWidth) {
    width_ = width;
    caretWidth_ = caretWidth;
    invalidate();
}

void LineView::setPreedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes) {
    preedit_ = text;
    preeditAttributes_ = attributes;
    preeditCursor_ = static_cast<int>(text.size());
    for (const QInputMethodEvent::Attribute& attribute : attributes) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(text.size()));
    }
    invalidate();
}

void LineView::reset() {
    start_ = end_ = 0;
    scroll_ = 0;
    invalidate();
}

// One line that never wraps, left to right whatever it holds: the box is
// left-aligned, and runs of right-to-left text are ordered within it.
QTextOption LineView::lineOption() const {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction_);
    return option;
}

// ------------------------------------------------------------ where a stretch may be cut

bool LineView::isStretchEdge(int position) const {
    const QString& text = editing_.text();
    const int size = editing_.size();
    if (position <= 0 || position >= size)
        return true;
    if (text.at(position).isLowSurrogate())
        return false;
    // Inside a right-to-left run? Its direction is that of the nearest
    // strong character before the position.
    for (int at = position; at > std::max(0, position - kBidiReach);) {
        const auto [code, start] = CodePointBefore(text, at);
        at = start;
        const QChar::Direction direction = QChar::direction(code);
        if (direction == QChar::DirL)
            break;
        if (direction != QChar::DirEN && direction != QChar::DirES && direction != QChar::DirET
            && direction != QChar::DirAN && direction != QChar::DirCS && direction != QChar::DirNSM
            && direction != QChar::DirBN && direction != QChar::DirB && direction != QChar::DirS
            && direction != QChar::DirWS && direction != QChar::DirON)
            return false;  // right-to-left, or an explicit embedding
    }
    // Never inside a grapheme: a letter and its marks, an emoji sequence.
    const int from = std::max(0, position - 8);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.mid(from, std::min(size, position + 8) - from));
    graphemes.setPosition(position - from);
    return graphemes.isAtBoundary();
}

int LineView::stretchEdgeAtOrBefore(int position) const {
    const int floor = std::max(0, position - kLongestStretch);
    for (int at = position; at > floor; --at) {
        if (isStretchEdge(at))
            return at;
    }
    // A right-to-left run longer than any stretch: it is cut here, between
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
    return wordEdgeNear(to, -1);  // within a right-to-left run: between words
}

int LineView::stretchEdgeAtOrAfter(int position) const {
    const int size = editing_.size();
    const int ceiling = std::min(size, position + kLongestStretch);
    for (int at = position; at < ceiling; ++at) {
        if (isStretchEdge(at))
            return at;
    }
    // Inside a right-to-left run: cut between words near `position`, so that
    // a stretch grows a little at a time there too.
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
        if (!preedit_.isEmpty() && cursor >= start_ && cursor <= end) {
            const int at = layoutPosition(cursor);
            layout_.setPreeditArea(at, preedit_);
            QList<QTextLayout::FormatRange> formats;
            for (const QInputMethodEvent::Attribute& attribute : preeditAttributes_) {
                if (attribute.type != QInputMethodEvent::TextFormat)
                    continue;
                const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
                if (format.isValid())
                    formats.append({at + attribute.start, attribute.length, format});
            }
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
    // What lies between the old start and the new one keeps its place on
    // screen: the scroll moves by its width.
    const int from = std::min(start, start_);
    const int to = std::max(start, start_);
    const qreal width = textWidth(from, to);
    scroll_ += start < start_ ? width : -width;
    start_ = start;
    end_ = std::max(end_, start);
    invalidate();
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

void LineView::followEdit(const LineEditing::TextChange& change) {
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
        return *composed + preeditCursor_;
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
        const int composedSize = static_cast<int>(preedit_.size());
        if (*composed <= start)
            start += composedSize;
        if (*composed < end)
            end += composedSize;
    }
    return std::pair{start, end};
}

qreal LineView::cursorX() const {
    const QTextLayout& laidOut = layout();
    const int at = cursorLayoutPosition().value_or(layoutPosition(editing_.cursor()));
    return laidOut.lineAt(0).cursorToX(at);
}

int LineView::offsetAtX(qreal x) const {
    return start_ + layout().lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

std::optional<std::pair<qreal, qreal>> LineView::characterSpan(int offset) const {
    const QTextLayout& laidOut = layout();
    if (offset < start_ || offset >= end_)
        return std::nullopt;
    const QTextLine line = laidOut.lineAt(0);
    const int at = layoutPosition(offset);
    const qreal left = line.cursorToX(at);
    const qreal right = line.cursorToX(laidOut.nextCursorPosition(at));
    return std::pair{std::min(left, right), std::max(left, right)};
}

void LineView::ensureCursorVisible() {
    const qreal width = width_;
    if (width <= 0)
        return;
    const int cursor = editing_.cursor();
    const int size = editing_.size();

    // A caret outside the stretch gets a stretch of its own: one that starts
    // at it when it went left, one that ends at it when it went right.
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

    // Then the caret is kept in view as the toolkit's line edit keeps it:
    // at the right edge when it goes out on the right, at the left edge when
    // it goes out on the left; and text that ends left of the right edge
    // comes back into view from the left.
    for (int pass = 0;; ++pass) {
        const QTextLayout& laidOut = layout();
        const qreal used = laidOut.lineAt(0).naturalTextWidth() + caretWidth_;
        const bool wholeText = start_ == 0 && end_ == size;
        const qreal left = cursorX();
        qreal right = left;
        if (const std::optional<int> composed = preeditLayoutPosition()) {
            // All of what is being composed, as far as it fits with the caret.
            const int composedEnd = *composed + static_cast<int>(preedit_.size());
            right = std::clamp(laidOut.lineAt(0).cursorToX(composedEnd), left, left + width - caretWidth_);
        }
        if (wholeText && used <= width)
            scroll_ = 0;
        else if (right - scroll_ + caretWidth_ > width)
            scroll_ = right - width + caretWidth_;
        else if (left - scroll_ < 0)
            scroll_ = left;
        else if (end_ == size && used - scroll_ < width)
            scroll_ = used - width;
        if (scroll_ >= 0 || start_ == 0 || end_ - start_ >= kLongestStretch || pass == 4) {
            scroll_ = std::max(scroll_, qreal{0});
            break;
        }
        // The view reaches left of the stretch: lay out text from further
        // back, twice as much each time, but never so far back that the
        // stretch, which is at most the longest, would leave the caret out.
        const int start = stretchEdgeAtOrBefore(std::max(0, start_ - std::max(kStretch, end_ - start_)));
        if (cursor - start > kLongestStretch - kStretch) {
            scroll_ = std::max(scroll_, qreal{0});
            break;
        }
        rebase(start);
    }
    if (end_ < size && layout_.lineAt(0).naturalTextWidth() < scroll_ + width)
        invalidate();  // the stretch reaches as far right as the view now needs

    // A stretch that holds much text left of the view starts again nearer it.
    const int firstVisible = offsetAtX(scroll_);
    if (firstVisible - start_ > 2 * kStretch) {
        const int start = stretchEdgeAtOrBefore(firstVisible - kStretch / 2);
        if (start > start_ && isStretchEdge(start))
            rebase(start);
    }
}

void LineView::scrollTo(int offset) {
    offset = std::clamp(offset, 0, editing_.size());
    if (offset < start_ || offset > end()) {
        start_ = end_ = stretchEdgeAtOrBefore(offset);
        scroll_ = 0;
        invalidate();
    }
    const qreal x = layout().lineAt(0).cursorToX(layoutPosition(offset));
    if (x < scroll_ || x >= scroll_ + width_) {
        scroll_ = x;
        invalidate();
    }
}

}  // namespace ui
