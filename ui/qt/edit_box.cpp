#include "ui/qt/edit_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

using EditKind = LineEditing::EditKind;

// Whether the desktop's keys are Windows' rather than X11's: only X11's bind
// a key (Ctrl+K) to deleting to the end of the line. The toolkit's line edit
// ends a selection by the arrows differently under the two.
bool WindowsKeys() {
    return QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
}

// Margins inside the frame, as the toolkit's own line edit keeps them.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// Text laid out at a time: enough to fill the widest box with narrow
// characters; a stretch that falls short grows until it fills the box, up to
// the longest. Text that stays narrower than the box over the longest
// stretch (zero-width characters) is shown only that far.
constexpr int kStretch = 256;
constexpr int kLongestStretch = 4096;
// How far back a position's run is looked for: right-to-left text is never
// cut inside a run, where its letters would change shape and order.
constexpr int kBidiReach = 64;
// What an input method is told of the text around the caret.
constexpr int kSurrounding = 256;

bool IsTypedText(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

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

EditBox::EditBox(const QString& text, QWidget* parent) : QWidget(parent) {
    editing_.setText(text, 0);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout_.setCacheEnabled(true);
}

// ------------------------------------------------------------ operations

void EditBox::setText(const QString& text, int cursor) {
    const Before before = now();
    const LineEditing::TextChange change = editing_.setText(text, cursor);
    viewStart_ = viewEnd_ = 0;  // a new text is seen from its start
    hscroll_ = 0;
    changed(before, change);
}

void EditBox::append(const QString& text) {
    const Before before = now();
    changed(before, editing_.append(text));
}

void EditBox::setCursorPosition(int position) {
    moveCursor(position, false);
}

void EditBox::setSelection(int start, int length) {
    commitPreedit();
    const Before before = now();
    editing_.setSelection(start, start + length);
    changed(before, std::nullopt);
}

void EditBox::selectAll() {
    commitPreedit();
    const Before before = now();
    editing_.setSelection(0, editing_.size());
    changed(before, std::nullopt);
}

void EditBox::deselect() {
    if (!hasSelectedText())
        return;
    const Before before = now();
    editing_.moveCursor(editing_.cursor(), false);
    changed(before, std::nullopt);
}

void EditBox::moveCursor(int position, bool keepAnchor) {
    commitPreedit();
    const Before before = now();
    editing_.moveCursor(position, keepAnchor);
    changed(before, std::nullopt);
}

void EditBox::insert(const QString& text) {
    edit(selectionStart(), selectionEnd(), text, EditKind::Other);
}

void EditBox::remove(int start, int end) {
    edit(start, end, QString(), EditKind::Other);
}

void EditBox::edit(int start, int end, const QString& text, EditKind kind) {
    const Before before = now();
    const Change change = editing_.replace(start, end, text, kind);
    changed(before, change);
}

void EditBox::removeSelectionOr(int start, int end, EditKind kind) {
    if (hasSelectedText())
        edit(selectionStart(), selectionEnd(), QString(), EditKind::Other);
    else
        edit(start, end, QString(), kind);
}

void EditBox::removeAsSelected(int anchor, int cursor) {
    const Before before = now();
    const Change change = editing_.replace(std::min(anchor, cursor), std::max(anchor, cursor), QString(),
                                           EditKind::Other, LineEditing::Selection{anchor, cursor});
    changed(before, change);
}

void EditBox::undo() {
    commitPreedit();
    const Before before = now();
    const Change change = editing_.undo();
    changed(before, change);
}

void EditBox::redo() {
    commitPreedit();
    const Before before = now();
    const Change change = editing_.redo();
    changed(before, change);
}

void EditBox::cut() {
    if (!hasSelectedText())
        return;
    copy();
    remove(selectionStart(), selectionEnd());
}

void EditBox::copy() const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void EditBox::paste() {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;
    editing_.separate();  // a paste is a step of its own
    insert(text);
    editing_.separate();
}

void EditBox::offerPrimarySelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void EditBox::commitPreedit(bool askInputMethod) {
    if (preedit_.isEmpty())
        return;
    // The method commits what it composed, through inputMethodEvent; one that
    // does not answer leaves it to the box, which keeps what the user saw.
    if (askInputMethod)
        QGuiApplication::inputMethod()->commit();
    if (preedit_.isEmpty())
        return;
    const QString composed = preedit_;
    preedit_.clear();
    preeditAttributes_.clear();
    preeditCursor_ = 0;
    QGuiApplication::inputMethod()->reset();
    edit(selectionStart(), selectionEnd(), composed, EditKind::Typing);
}

// ------------------------------------------------------------ the one step after every change

void EditBox::changed(const Before& before, const Change& change) {
    if (change)
        followEdit(*change);
    ensureCursorVisible();
    restartBlink();
    update();
    // The input method hears where the caret is, through whichever control
    // holds the focus for the box (an editable combo box for its field).
    if (QGuiApplication::focusObject() == (focusProxy() ? focusProxy() : this))
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    if (change)
        notifyTextChanged(*change);
    const bool hadSelection = before.cursor != before.anchor;
    const auto [oldStart, oldEnd] = std::minmax(before.cursor, before.anchor);
    if (hadSelection != hasSelectedText()
        || (hasSelectedText() && (oldStart != selectionStart() || oldEnd != selectionEnd())))
        notifySelectionChanged();
    // A caret that moves with a selection is told with the selection, as the
    // toolkit's line edit tells it: a screen reader that heard it twice would
    // speak twice, and one that follows the caret would take a Tab landing
    // (a select-all) for a caret move and never name the box.
    if (before.cursor != cursorPosition() && !hasSelectedText())
        notifyCursorMoved();
}

void EditBox::notifyTextChanged(const LineEditing::TextChange& change) {
    if (!QAccessible::isActive())
        return;
    if (!change.removed.isEmpty() && !change.inserted.isEmpty()) {
        QAccessibleTextUpdateEvent event(this, change.position, change.removed, change.inserted);
        QAccessible::updateAccessibility(&event);
    } else if (!change.removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, change.position, change.removed);
        QAccessible::updateAccessibility(&event);
    } else if (!change.inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(this, change.position, change.inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void EditBox::notifySelectionChanged() {
    if (!QAccessible::isActive())
        return;
    // No selection is told as -1 to -1, as the toolkit's line edit tells it.
    const bool any = hasSelectedText();
    QAccessibleTextSelectionEvent event(this, any ? selectionStart() : -1, any ? selectionEnd() : -1);
    event.setCursorPosition(cursorPosition());
    QAccessible::updateAccessibility(&event);
}

void EditBox::notifyCursorMoved() {
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(this, cursorPosition());
    QAccessible::updateAccessibility(&event);
}

// ------------------------------------------------------------ the stretch in view

// The sunken frame of a line edit, as the style draws and measures it.
QStyleOptionFrame EditBox::frameOption() const {
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = frame_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return option;
}

// One line that never wraps, left to right whatever it holds: the box is
// left-aligned, and runs of right-to-left text are ordered within it.
QTextOption EditBox::lineOption() const {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    return option;
}

void EditBox::setFrame(bool frame) {
    frame_ = frame;
    invalidateLayout();
    update();
}

QRect EditBox::contentRect() const {
    const QStyleOptionFrame option = frameOption();
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

int EditBox::textTop() const {
    const QRect content = contentRect();
    return content.y() + (content.height() - fontMetrics().height() + 1) / 2;
}

bool EditBox::isStretchEdge(int position) const {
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

int EditBox::stretchEdgeAtOrBefore(int position) const {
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

int EditBox::stretchEdgeWithin(int from, int to) const {
    for (int at = to; at >= std::max(0, from); --at) {
        if (isStretchEdge(at))
            return at;
    }
    return wordEdgeNear(to, -1);  // within a right-to-left run: between words
}

int EditBox::stretchEdgeAtOrAfter(int position) const {
    const int size = editing_.size();
    const int ceiling = std::min(size, position + kLongestStretch);
    for (int at = position; at < ceiling; ++at) {
        if (isStretchEdge(at))
            return at;
    }
    return ceiling == size ? size : wordEdgeNear(ceiling, -1);
}

int EditBox::wordEdgeNear(int position, int direction) const {
    const QString& text = editing_.text();
    for (int at = position, steps = 0; at > 0 && at < editing_.size() && steps < kBidiReach; at += direction, ++steps) {
        if (text.at(at - 1).isSpace())
            return at;
    }
    return text.at(position).isLowSurrogate() ? position - 1 : position;
}

int EditBox::laidOutEnd() const {
    viewLayout();
    return viewEnd_;
}

const QTextLayout& EditBox::viewLayout() const {
    if (layoutValid_)
        return layout_;
    const QString& text = editing_.text();
    const int size = editing_.size();
    const int cursor = editing_.cursor();
    // Far enough to fill the box from hscroll_ on, and to hold the caret
    // when it is near: the caret is drawn and measured in this layout.
    const qreal wanted = hscroll_ + 2 * contentRect().width();
    const int caretReach = cursor >= viewStart_ && cursor - viewStart_ <= kLongestStretch ? cursor : viewStart_;
    for (int length = kStretch;; length *= 2) {
        const int end = stretchEdgeAtOrAfter(std::min(size, std::max(viewStart_ + length, caretReach)));
        viewEnd_ = end;
        layout_.setText(DisplayText(text.mid(viewStart_, end - viewStart_)));
        layout_.setFont(font());
        layout_.setTextOption(lineOption());
        if (!preedit_.isEmpty() && cursor >= viewStart_ && cursor <= end) {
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
        if (end >= size || line.naturalTextWidth() >= wanted || end - viewStart_ >= kLongestStretch)
            break;
    }
    layoutValid_ = true;
    return layout_;
}

qreal EditBox::textWidth(int start, int end) const {
    QTextLayout layout(DisplayText(editing_.text().mid(start, end - start)), font());
    layout.setTextOption(lineOption());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();  // lays the line out
    return line.naturalTextWidth();
}

void EditBox::rebase(int start) {
    if (start == viewStart_)
        return;
    // What lies between the old start and the new one keeps its place on
    // screen: the scroll moves by its width.
    const int from = std::min(start, viewStart_);
    const int to = std::max(start, viewStart_);
    const qreal width = textWidth(from, to);
    hscroll_ += start < viewStart_ ? width : -width;
    viewStart_ = start;
    viewEnd_ = std::max(viewEnd_, start);
    invalidateLayout();
}

void EditBox::startStretchBefore(int end, qreal width) {
    for (int length = kStretch;; length *= 2) {
        const int start = stretchEdgeAtOrBefore(std::max(0, end - length));
        if (textWidth(start, end) >= width || start == 0 || end - start >= kLongestStretch) {
            viewStart_ = viewEnd_ = start;
            hscroll_ = 0;
            invalidateLayout();
            return;
        }
    }
}

void EditBox::followEdit(const LineEditing::TextChange& change) {
    // An edit wholly before the stretch moves it with the text; one that
    // reaches into it starts it where the edit was. The end moves with an
    // edit inside: it tells how far the caret may go before the stretch is
    // laid out anew around it.
    const int delta = static_cast<int>(change.inserted.size() - change.removed.size());
    const int removedEnd = change.position + static_cast<int>(change.removed.size());
    if (removedEnd <= viewStart_ && change.position < viewStart_) {
        viewStart_ += delta;
        viewEnd_ += delta;
    } else if (change.position < viewStart_) {
        viewStart_ = viewEnd_ = change.position;
    } else if (change.position <= viewEnd_) {
        viewEnd_ = std::max(change.position, std::min(viewEnd_ + delta, viewStart_ + kLongestStretch));
    }
    viewStart_ = std::clamp(viewStart_, 0, editing_.size());
    viewEnd_ = std::clamp(viewEnd_, viewStart_, editing_.size());
    if (!isStretchEdge(viewStart_))
        viewStart_ = stretchEdgeAtOrBefore(viewStart_);
    invalidateLayout();
}

qreal EditBox::cursorX() const {
    const QTextLayout& layout = viewLayout();
    int at = layoutPosition(editing_.cursor());
    if (!preedit_.isEmpty())
        at += preeditCursor_;
    return layout.lineAt(0).cursorToX(at);
}

void EditBox::ensureCursorVisible() {
    const qreal width = contentRect().width();
    if (width <= 0)
        return;
    const int cursor = editing_.cursor();
    const int size = editing_.size();
    const qreal caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);

    // A caret outside the stretch gets a stretch of its own: one that starts
    // at it when it went left, one that ends at it when it went right.
    if (cursor < viewStart_) {
        viewStart_ = viewEnd_ = stretchEdgeAtOrBefore(cursor);
        hscroll_ = 0;
        invalidateLayout();
    } else if (cursor > viewEnd_ + kStretch) {
        startStretchBefore(cursor, width);
    } else if (cursor - viewStart_ > kLongestStretch) {
        // Typed on past the longest stretch: its start moves up behind the
        // caret, no further back than a stretch from it reaches the caret.
        viewLayout();
        rebase(stretchEdgeWithin(cursor - kLongestStretch + kStretch, cursor - kStretch));
    }
    if (cursor > viewEnd_)
        invalidateLayout();  // laid out anew as far as the caret

    // Then the caret is kept in view as the toolkit's line edit keeps it:
    // at the right edge when it goes out on the right, at the left edge when
    // it goes out on the left; and text that ends left of the right edge
    // comes back into view from the left.
    for (int pass = 0;; ++pass) {
        const QTextLayout& layout = viewLayout();
        const qreal used = layout.lineAt(0).naturalTextWidth() + caretWidth;
        const bool wholeText = viewStart_ == 0 && viewEnd_ == size;
        const qreal left = cursorX();
        qreal right = left;
        if (!preedit_.isEmpty()) {
            // All of what is being composed, as far as it fits with the caret.
            const int composedEnd = layoutPosition(cursor) + static_cast<int>(preedit_.size());
            right = std::clamp(layout.lineAt(0).cursorToX(composedEnd), left, left + width - caretWidth);
        }
        if (wholeText && used <= width)
            hscroll_ = 0;
        else if (right - hscroll_ + caretWidth > width)
            hscroll_ = right - width + caretWidth;
        else if (left - hscroll_ < 0)
            hscroll_ = left;
        else if (viewEnd_ == size && used - hscroll_ < width)
            hscroll_ = used - width;
        if (hscroll_ >= 0 || viewStart_ == 0 || viewEnd_ - viewStart_ >= kLongestStretch || pass == 4) {
            hscroll_ = std::max(hscroll_, qreal{0});
            break;
        }
        // The view reaches left of the stretch: lay out text from further
        // back, twice as much each time, but never so far back that the
        // stretch, which is at most the longest, would leave the caret out.
        const int start = stretchEdgeAtOrBefore(std::max(0, viewStart_ - std::max(kStretch, viewEnd_ - viewStart_)));
        if (cursor - start > kLongestStretch - kStretch) {
            hscroll_ = std::max(hscroll_, qreal{0});
            break;
        }
        rebase(start);
    }
    if (viewEnd_ < size && layout_.lineAt(0).naturalTextWidth() < hscroll_ + width)
        invalidateLayout();  // the stretch reaches as far right as the view now needs

    // A stretch that holds much text left of the view starts again nearer it.
    const int firstVisible = offsetAtX(hscroll_);
    if (firstVisible - viewStart_ > 2 * kStretch) {
        const int start = stretchEdgeAtOrBefore(firstVisible - kStretch / 2);
        if (start > viewStart_ && isStretchEdge(start))
            rebase(start);
    }
}

void EditBox::scrollTo(int offset) {
    offset = std::clamp(offset, 0, editing_.size());
    if (offset < viewStart_ || offset > laidOutEnd()) {
        viewStart_ = viewEnd_ = stretchEdgeAtOrBefore(offset);
        hscroll_ = 0;
        invalidateLayout();
    }
    const qreal x = viewLayout().lineAt(0).cursorToX(layoutPosition(offset));
    const qreal width = contentRect().width();
    if (x < hscroll_ || x >= hscroll_ + width) {
        hscroll_ = x;
        invalidateLayout();
    }
    update();
}

int EditBox::offsetAtX(qreal x) const {
    const QTextLayout& layout = viewLayout();
    const int inLayout = layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    return viewStart_ + inLayout;
}

QRect EditBox::cursorRect() const {
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int x = contentRect().x() + qRound(cursorX() - hscroll_);
    return QRect(x - 1, textTop(), caretWidth + 2, fontMetrics().height());
}

QRect EditBox::characterRect(int offset) const {
    const QTextLayout& layout = viewLayout();
    if (offset < viewStart_ || offset >= viewEnd_)
        return {};
    const QTextLine line = layout.lineAt(0);
    const int at = layoutPosition(offset);
    const qreal left = line.cursorToX(at);
    const qreal right = line.cursorToX(layout.nextCursorPosition(at));
    // Where the character is drawn, or would be were it scrolled into view.
    return QRect(contentRect().x() + qRound(std::min(left, right) - hscroll_), textTop(), qRound(std::abs(right - left)),
                 fontMetrics().height());
}

int EditBox::offsetAt(QPoint point) const {
    const QRect content = contentRect();
    if (!content.contains(point))
        return -1;
    return std::min(offsetAtX(point.x() - content.x() + hscroll_), editing_.size());
}

// ------------------------------------------------------------ painting

void EditBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame panel = frameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect content = contentRect();
    painter.setClipRect(content);
    const QTextLayout& layout = viewLayout();
    QList<QTextLayout::FormatRange> selections;
    // The selection shows only while the box has the focus.
    if (hasFocus() && hasSelectedText()) {
        const int start = std::max(selectionStart(), viewStart_) - viewStart_;
        const int end = std::min(selectionEnd(), viewEnd_) - viewStart_;
        if (end > start) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = end - start;
            if (!preedit_.isEmpty() && layoutPosition(cursorPosition()) <= start)
                range.start += static_cast<int>(preedit_.size());
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    const QPointF origin(content.x() - hscroll_, textTop());
    layout.draw(&painter, origin, selections, content);
    const int cursor = cursorPosition();
    if (hasFocus() && caretShown_ && cursor >= viewStart_ && cursor <= viewEnd_) {
        int at = layoutPosition(cursor);
        if (!preedit_.isEmpty())
            at += preeditCursor_;
        layout.drawCursor(&painter, origin, at, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void EditBox::restartBlink() {
    if (!hasFocus())
        return;
    caretShown_ = true;
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    if (period > 0)
        blink_.start(period / 2, this);
    else
        blink_.stop();
}

void EditBox::updateCaret() {
    update(cursorRect());
}

void EditBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        updateCaret();  // only the caret's few pixels are painted again
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void EditBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange) {
        invalidateLayout();
        ensureCursorVisible();
        update();
    }
}

void EditBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidateLayout();
    ensureCursorVisible();
}

QSize EditBox::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const QStyleOptionFrame option = frameOption();
    const QSize contents(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                         metrics.height() + 2 * kVerticalMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
}

QSize EditBox::minimumSizeHint() const {
    return sizeHint();
}

// ------------------------------------------------------------ keyboard

bool EditBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the box, not to shortcuts of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)
            || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->matches(QKeySequence::SelectAll) || key->key() == Qt::Key_Home || key->key() == Qt::Key_End
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Backspace
            || (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && IsTypedText(key->text()))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    const auto matches = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    const int cursor = cursorPosition();
    const int size = editing_.size();
    bool selecting = false;  // the key is the user's own selecting
    // As in the toolkit's line edit, the arrows follow the way the whole text
    // reads, which its first letter of a strong direction tells: in a text
    // that reads from right to left, Right goes back in the text.
    const auto rightToLeft = [this] { return editing_.text().isRightToLeft(); };
    const auto select = [&](int position) {
        moveCursor(position, true);
        selecting = true;
    };
    if (matches(QKeySequence::Undo)) {
        undo();
    } else if (matches(QKeySequence::Redo)) {
        redo();
    } else if (matches(QKeySequence::Cut)) {
        cut();
    } else if (matches(QKeySequence::Copy)) {
        copy();
    } else if (matches(QKeySequence::Paste)) {
        paste();
    } else if (matches(QKeySequence::SelectAll)) {
        selectAll();
        selecting = true;
    } else if (matches(QKeySequence::MoveToNextChar) || matches(QKeySequence::MoveToPreviousChar)) {
        // Right goes on in the text, back in a text that reads from right to
        // left. A selection ends at its end or start, as Right or Left say,
        // on desktops of X11's keys; with Windows' keys it goes and the caret
        // moves on from where it was.
        const bool next = matches(QKeySequence::MoveToNextChar);
        if (hasSelectedText() && !WindowsKeys())
            moveCursor(next ? selectionEnd() : selectionStart(), false);
        else
            moveCursor(next != rightToLeft() ? editing_.nextCharacter(cursor) : editing_.previousCharacter(cursor), false);
    } else if (matches(QKeySequence::SelectNextChar) || matches(QKeySequence::SelectPreviousChar)) {
        const bool onward = matches(QKeySequence::SelectNextChar) != rightToLeft();
        select(onward ? editing_.nextCharacter(cursor) : editing_.previousCharacter(cursor));
    } else if (matches(QKeySequence::MoveToNextWord) || matches(QKeySequence::MoveToPreviousWord)) {
        const bool onward = matches(QKeySequence::MoveToNextWord) != rightToLeft();
        moveCursor(onward ? editing_.nextWord(cursor) : editing_.previousWord(cursor), false);
    } else if (matches(QKeySequence::SelectNextWord) || matches(QKeySequence::SelectPreviousWord)) {
        const bool onward = matches(QKeySequence::SelectNextWord) != rightToLeft();
        select(onward ? editing_.nextWord(cursor) : editing_.previousWord(cursor));
    } else if (matches(QKeySequence::MoveToStartOfLine) || matches(QKeySequence::MoveToStartOfBlock)
               || matches(QKeySequence::MoveToStartOfDocument)) {
        moveCursor(0, false);
    } else if (matches(QKeySequence::MoveToEndOfLine) || matches(QKeySequence::MoveToEndOfBlock)
               || matches(QKeySequence::MoveToEndOfDocument)) {
        moveCursor(size, false);
    } else if (matches(QKeySequence::SelectStartOfLine) || matches(QKeySequence::SelectStartOfBlock)
               || matches(QKeySequence::SelectStartOfDocument)) {
        select(0);
    } else if (matches(QKeySequence::SelectEndOfLine) || matches(QKeySequence::SelectEndOfBlock)
               || matches(QKeySequence::SelectEndOfDocument)) {
        select(size);
    } else if (matches(QKeySequence::DeleteStartOfWord) || matches(QKeySequence::DeleteEndOfWord)) {
        // A selection is what the user means to delete. Otherwise the word
        // goes as though it had been selected from the caret, so undo brings
        // it back selected, as in the toolkit's line edit.
        if (hasSelectedText())
            edit(selectionStart(), selectionEnd(), QString(), EditKind::Other);
        else
            removeAsSelected(cursor, matches(QKeySequence::DeleteStartOfWord) ? editing_.previousWord(cursor)
                                                                              : editing_.nextWord(cursor));
    } else if (matches(QKeySequence::DeleteEndOfLine)) {
        // Ctrl+K where the desktop binds it: the rest of the line from the
        // caret, whatever is selected, goes to the clipboard and then away.
        if (cursor < size) {
            QGuiApplication::clipboard()->setText(editing_.text().mid(cursor));
            removeAsSelected(cursor, size);
        }
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        removeSelectionOr(editing_.previousCodePoint(cursor), cursor, EditKind::Backspacing);
    } else if (matches(QKeySequence::Delete)) {
        removeSelectionOr(cursor, editing_.nextCharacter(cursor), EditKind::Deleting);
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && IsTypedText(event->text())) {
        edit(selectionStart(), selectionEnd(), event->text(), EditKind::Typing);
    } else {
        // Enter, Esc, Up, Down and the rest are not the box's: the window
        // may use them (Esc closes it), nothing else does.
        event->ignore();
        return;
    }
    if (selecting)
        offerPrimarySelection();
    event->accept();
}

// ------------------------------------------------------------ input methods

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    const Before before = now();
    Change change;
    // Composing over a selection replaces it, as typing does.
    if (!event->preeditString().isEmpty() && event->commitString().isEmpty() && event->replacementLength() == 0
        && hasSelectedText())
        change = editing_.replace(selectionStart(), selectionEnd(), QString(), EditKind::Typing);
    const int size = editing_.size();
    int start = selectionStart();
    int end = selectionEnd();
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        start = std::clamp(cursorPosition() + event->replacementStart(), 0, size);
        end = std::clamp(start + event->replacementLength(), start, size);
    }
    preedit_ = event->preeditString();
    preeditAttributes_ = event->attributes();
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : preeditAttributes_) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
    }
    // What is committed takes the selection's place, or the place the
    // method names; removing a selection above leaves nothing for it.
    if (!event->commitString().isEmpty() || end > start)
        change = editing_.replace(start, end, event->commitString(), EditKind::Typing);
    for (const QInputMethodEvent::Attribute& attribute : preeditAttributes_) {
        if (attribute.type == QInputMethodEvent::Selection)
            editing_.setSelection(attribute.start, attribute.start + attribute.length);
    }
    invalidateLayout();
    changed(before, change);
    event->accept();
}

QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    // An input method is told of the text around the caret, not of all of it.
    const QString& text = editing_.text();
    const int cursor = cursorPosition();
    const int from = std::max(0, cursor - kSurrounding);
    const int to = std::min(editing_.size(), cursor + kSurrounding);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor - from;
    case Qt::ImAnchorPosition:
        return std::clamp(editing_.anchor(), from, to) - from;
    case Qt::ImSurroundingText:
        return text.mid(from, to - from);
    case Qt::ImCurrentSelection: {
        const int start = std::max(selectionStart(), from);
        return text.mid(start, std::min(selectionEnd(), to) - start);
    }
    case Qt::ImAbsolutePosition:
        return cursor;
    case Qt::ImTextBeforeCursor:
        return text.mid(from, cursor - from);
    case Qt::ImTextAfterCursor:
        return text.mid(cursor, to - cursor);
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNone);
    case Qt::ImReadOnly:
        return false;
    case Qt::ImInputItemClipRectangle:
        return contentRect();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// ------------------------------------------------------------ pointer

void EditBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QRect content = contentRect();
    if (event->button() == Qt::LeftButton && tripleClick_.isActive()
        && (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        selectingWords_.reset();
        selectAll();
        selecting_ = true;
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return;
    // Where the pointer is, counted as if what is being composed were the
    // box's text already, as it is once committed.
    const int sizeBefore = editing_.size();
    const int cursorBefore = cursorPosition();
    const int composed = static_cast<int>(preedit_.size());
    int offset = offsetAtX(at.x() - content.x() + hscroll_);
    commitPreedit();
    if (composed > 0 && editing_.size() == sizeBefore && offset > cursorBefore)
        offset = std::max(cursorBefore, offset - composed);  // nothing was committed after all
    selectingWords_.reset();
    if (event->button() == Qt::LeftButton) {
        moveCursor(offset, event->modifiers() & Qt::ShiftModifier);
        selecting_ = true;
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) {
        moveCursor(offset, false);
        const QString text = clipboard->text(QClipboard::Selection);
        if (!text.isEmpty())
            insert(text);
    }
}

void EditBox::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QRect content = contentRect();
    qreal x = event->position().x() - content.x() + hscroll_;
    if (x < 0 && viewStart_ > 0) {
        // Dragged past the left edge, beyond the text laid out: take in the
        // text before, then go on as with any point left of the edge.
        const qreal scrolled = hscroll_;
        rebase(stretchEdgeAtOrBefore(std::max(0, viewStart_ - kStretch)));
        x += hscroll_ - scrolled;
    }
    const int offset = offsetAtX(x);
    if (!selectingWords_) {
        moveCursor(offset, true);
        return;
    }
    // After a double-click the selection grows by whole words, from the far
    // end of the word first selected.
    const auto [first, last] = *selectingWords_;
    const auto [wordStart, wordEnd] = editing_.wordAt(offset);
    const Before before = now();
    if (offset < first)
        editing_.setSelection(last, wordStart);
    else
        editing_.setSelection(first, std::max(wordEnd, last));
    changed(before, std::nullopt);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    selectingWords_.reset();
    offerPrimarySelection();
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    commitPreedit();
    const int offset = offsetAtX(at.x() - contentRect().x() + hscroll_);
    const auto [start, end] = editing_.wordAt(offset);
    const Before before = now();
    editing_.setSelection(start, end);
    changed(before, std::nullopt);
    selecting_ = true;
    selectingWords_ = std::pair{start, end};
    tripleClickAt_ = at;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
    // The toolkit's own edit menu, in its own words, so that its Chinese
    // catalogue names the items.
    const auto caption = [](const char* source, QKeySequence::StandardKey key) {
        QString words = QCoreApplication::translate("QLineEdit", source);
        const QKeySequence shortcut(key);
        if (!shortcut.isEmpty())
            words += QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
        return words;
    };
    commitPreedit();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(caption("&Undo", QKeySequence::Undo), this, &EditBox::undo)->setEnabled(isUndoAvailable());
    menu->addAction(caption("&Redo", QKeySequence::Redo), this, &EditBox::redo)->setEnabled(isRedoAvailable());
    menu->addSeparator();
    menu->addAction(caption("Cu&t", QKeySequence::Cut), this, &EditBox::cut)->setEnabled(hasSelectedText());
    menu->addAction(caption("&Copy", QKeySequence::Copy), this, &EditBox::copy)->setEnabled(hasSelectedText());
    menu->addAction(caption("&Paste", QKeySequence::Paste), this, &EditBox::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());
    menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"), this, [this] {
        remove(selectionStart(), selectionEnd());
    })->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(caption("Select All", QKeySequence::SelectAll), this, &EditBox::selectAll)
        ->setEnabled(!text().isEmpty() && !editing_.allSelected());
    menu->popup(event->globalPos());
}

// ------------------------------------------------------------ focus

void EditBox::focusInEvent(QFocusEvent* event) {
    // Arriving by Tab selects the whole text, as edit boxes in a form do.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && !hasSelectedText()) {
        const Before before = now();
        editing_.setSelection(0, editing_.size());
        changed(before, std::nullopt);
    }
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void EditBox::focusOutEvent(QFocusEvent* event) {
    // Leaving for another control drops the selection; leaving with the
    // window or for a popup keeps it for when the focus comes back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        // The toolkit had the method commit before the focus moved; what is
        // left, the box keeps. The method now serves another control.
        commitPreedit(false);
        deselect();
    }
    blink_.stop();
    caretShown_ = false;
    selecting_ = false;
    selectingWords_.reset();
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace ui
