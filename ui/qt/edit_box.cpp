#include "ui/qt/edit_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

// Margins inside the frame, as the toolkit's own line edit keeps them.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// Text laid out at a time: enough to fill the widest box with narrow
// characters; a stretch that falls short is doubled until it fills the box.
constexpr int kStretch = 256;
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

}  // namespace

EditBox::EditBox(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout_.setCacheEnabled(true);
}

// ------------------------------------------------------------ text and caret

void EditBox::setText(const QString& text) {
    const QString old = text_;
    text_ = text;
    cursor_ = anchor_ = 0;
    TextReplacedWholesale();
    NotifyTextChanged(0, old, text_);
}

void EditBox::Append(const QString& text) {
    const int end = static_cast<int>(text_.size());
    text_ += text;
    cursor_ = anchor_ = static_cast<int>(text_.size());
    TextReplacedWholesale();
    NotifyTextChanged(end, QString(), text);
}

void EditBox::TextReplacedWholesale() {
    history_.clear();
    undoneFrom_ = 0;
    scroll_ = 0;
    InvalidateLayout();
    EnsureCursorVisible();
    RestartBlink();
    update();
    updateMicroFocus();
}

void EditBox::setCursorPosition(int position) {
    MoveCursor(position, false);
}

QString EditBox::selectedText() const {
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void EditBox::setSelection(int start, int length) {
    const int size = static_cast<int>(text_.size());
    start = std::clamp(start, 0, size);
    anchor_ = start;
    MoveCursor(std::clamp(start + length, 0, size), true);
}

void EditBox::selectAll() {
    anchor_ = 0;
    MoveCursor(static_cast<int>(text_.size()), true);
}

void EditBox::deselect() {
    if (!hasSelectedText())
        return;
    anchor_ = cursor_;
    update();
    NotifyCursorMoved();
}

void EditBox::MoveCursor(int position, bool keepAnchor) {
    position = std::clamp(position, 0, static_cast<int>(text_.size()));
    const bool selectionChanged = keepAnchor ? position != cursor_ : hasSelectedText();
    cursor_ = position;
    if (!keepAnchor)
        anchor_ = position;
    EnsureCursorVisible();
    RestartBlink();
    update();
    updateMicroFocus();
    NotifyCursorMoved();
    if (selectionChanged && hasSelectedText() && !selecting_)
        CopyToSelectionClipboard();  // a drag hands its selection over once, when it ends
}

void EditBox::insert(const QString& text) {
    Replace(selectionStart(), selectionEnd(), text, false);
}

void EditBox::Remove(int start, int end) {
    Replace(start, end, QString(), false);
}

void EditBox::RemoveSelectionOr(int start, int end) {
    if (hasSelectedText())
        Remove(selectionStart(), selectionEnd());
    else
        Remove(start, end);
}

void EditBox::Replace(int start, int end, const QString& text, bool typing) {
    const int size = static_cast<int>(text_.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (start == end && text.isEmpty())
        return;
    Edit edit{start, text_.mid(start, end - start), text, cursor_, anchor_, typing};
    history_.resize(static_cast<size_t>(undoneFrom_));
    Edit* last = history_.empty() ? nullptr : &history_.back();
    if (typing && last && last->typing && edit.removed.isEmpty()
        && last->position + static_cast<int>(last->inserted.size()) == start)
        last->inserted += text;  // one run of typing is undone at once
    else
        history_.push_back(std::move(edit));
    undoneFrom_ = static_cast<int>(history_.size());
    ApplyWithoutHistory(start, end, text);
}

void EditBox::ApplyWithoutHistory(int start, int end, const QString& text) {
    const QString removed = text_.mid(start, end - start);
    text_.replace(start, end - start, text);
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    if (scroll_ > start)
        scroll_ = start;
    InvalidateLayout();
    EnsureCursorVisible();
    RestartBlink();
    update();
    updateMicroFocus();
    NotifyTextChanged(start, removed, text);
}

void EditBox::undo() {
    if (!isUndoAvailable())
        return;
    const Edit& edit = history_[static_cast<size_t>(--undoneFrom_)];
    ApplyWithoutHistory(edit.position, edit.position + static_cast<int>(edit.inserted.size()), edit.removed);
    anchor_ = edit.anchorBefore;
    MoveCursor(edit.cursorBefore, true);
    history_[static_cast<size_t>(undoneFrom_)].typing = false;  // typing after an undo starts a new run
}

void EditBox::redo() {
    if (!isRedoAvailable())
        return;
    const Edit& edit = history_[static_cast<size_t>(undoneFrom_++)];
    ApplyWithoutHistory(edit.position, edit.position + static_cast<int>(edit.removed.size()), edit.inserted);
}

void EditBox::cut() {
    if (!hasSelectedText())
        return;
    copy();
    Remove(selectionStart(), selectionEnd());
}

void EditBox::copy() const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void EditBox::paste() {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!text.isEmpty())
        insert(text);
}

void EditBox::CopyToSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// ------------------------------------------------------------ layout in view

// The sunken frame of a line edit, as the style draws and measures it.
QStyleOptionFrame EditBox::FrameOption() const {
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return option;
}

// One line that never wraps, in the box's direction.
QTextOption EditBox::LineOption() const {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    return option;
}

QRect EditBox::ContentRect() const {
    const QStyleOptionFrame option = FrameOption();
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

int EditBox::TextTop() const {
    const QRect content = ContentRect();
    return content.y() + (content.height() - fontMetrics().height() + 1) / 2;
}

void EditBox::InvalidateLayout() {
    layoutValid_ = false;
}

const QTextLayout& EditBox::ViewLayout() const {
    if (layoutValid_)
        return layout_;
    const int size = static_cast<int>(text_.size());
    const qreal width = ContentRect().width();
    int length = kStretch;
    for (;;) {
        int end = std::min(size, scroll_ + length);
        if (end < size && text_.at(end).isLowSurrogate())
            ++end;  // never split a surrogate pair
        layoutStart_ = scroll_;
        layoutLength_ = end - scroll_;
        layout_.setText(DisplayText(text_.mid(layoutStart_, layoutLength_)));
        layout_.setFont(font());
        layout_.setTextOption(LineOption());
        if (!preedit_.isEmpty() && cursor_ >= layoutStart_ && cursor_ <= end) {
            layout_.setPreeditArea(cursor_ - layoutStart_, preedit_);
            QList<QTextLayout::FormatRange> formats;
            for (const QInputMethodEvent::Attribute& attribute : preeditAttributes_) {
                if (attribute.type != QInputMethodEvent::TextFormat)
                    continue;
                const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
                if (format.isValid())
                    formats.append({cursor_ - layoutStart_ + attribute.start, attribute.length, format});
            }
            layout_.setFormats(formats);
        } else {
            layout_.setPreeditArea(-1, QString());
            layout_.setFormats({});
        }
        layout_.beginLayout();
        QTextLine line = layout_.createLine();
        layout_.endLayout();
        if (end >= size || line.naturalTextWidth() > width * 2 || length >= size)
            break;
        length *= 2;  // narrow characters: lay out a longer stretch
    }
    layoutValid_ = true;
    return layout_;
}

qreal EditBox::CursorX(int position) const {
    const QTextLayout& layout = ViewLayout();
    int inLayout = position - layoutStart_;
    if (!preedit_.isEmpty() && position == cursor_)
        inLayout += preeditCursor_;
    return layout.lineAt(0).cursorToX(inLayout);
}

int EditBox::StartForWidth(int end, qreal width) const {
    // Lay out a stretch that ends at `end`, longer until it is wide enough,
    // then find where `width` pixels before its end falls.
    int length = kStretch;
    for (;;) {
        int start = std::max(0, end - length);
        if (start > 0 && text_.at(start).isLowSurrogate())
            --start;
        QTextLayout layout(DisplayText(text_.mid(start, end - start)), font());
        layout.setTextOption(LineOption());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal total = line.naturalTextWidth();
        if (total > width || start == 0) {
            if (total <= width)
                return 0;
            int offset = line.xToCursor(total - width, QTextLine::CursorOnCharacter);
            offset = layout.nextCursorPosition(offset);  // whole characters only
            return start + offset;
        }
        length *= 2;
    }
}

void EditBox::EnsureCursorVisible() {
    const qreal width = ContentRect().width();
    if (width <= 0)
        return;
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (cursor_ < scroll_) {
        // Leftwards out of view: a third of the box's text comes back into view.
        scroll_ = cursor_ > 0 ? StartForWidth(cursor_, width / 3) : 0;
        InvalidateLayout();
        return;
    }
    const QTextLayout& layout = ViewLayout();
    const bool inStretch = cursor_ <= layoutStart_ + layoutLength_;
    if (inStretch && CursorX(cursor_) + caretWidth <= width) {
        // In view. Text deleted at the end may leave room on the right: bring
        // text from the left back into view, as a box does when its text ends.
        if (scroll_ > 0 && layoutStart_ + layoutLength_ == static_cast<int>(text_.size())
            && layout.lineAt(0).naturalTextWidth() + caretWidth < width) {
            scroll_ = StartForWidth(static_cast<int>(text_.size()), width - caretWidth);
            InvalidateLayout();
        }
        return;
    }
    // Rightwards out of view: the caret comes to the right edge.
    scroll_ = StartForWidth(cursor_, width - caretWidth);
    InvalidateLayout();
}

void EditBox::ScrollTo(int start) {
    scroll_ = std::clamp(start, 0, static_cast<int>(text_.size()));
    if (scroll_ > 0 && scroll_ < text_.size() && text_.at(scroll_).isLowSurrogate())
        --scroll_;
    InvalidateLayout();
    update();
}

QRect EditBox::CursorRect() const {
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const QRect content = ContentRect();
    const int x = content.x() + qRound(CursorX(cursor_));
    return QRect(x - 1, TextTop(), caretWidth + 2, fontMetrics().height());
}

QRect EditBox::CharacterRect(int offset) const {
    const QTextLayout& layout = ViewLayout();
    if (offset < layoutStart_ || offset >= layoutStart_ + layoutLength_)
        return {};
    const QTextLine line = layout.lineAt(0);
    const qreal left = line.cursorToX(offset - layoutStart_);
    const qreal right = line.cursorToX(layout.nextCursorPosition(offset - layoutStart_));
    const QRect content = ContentRect();
    const QRect rect(content.x() + qRound(std::min(left, right)), TextTop(), qRound(std::abs(right - left)),
                     fontMetrics().height());
    return rect.intersects(content) ? rect : QRect();
}

int EditBox::OffsetAt(QPoint point) const {
    const QRect content = ContentRect();
    if (!content.contains(point))
        return -1;
    const QTextLayout& layout = ViewLayout();
    return layoutStart_ + layout.lineAt(0).xToCursor(point.x() - content.x(), QTextLine::CursorOnCharacter);
}

// ------------------------------------------------------------ characters and words

int EditBox::NextGrapheme(int position) const {
    const int size = static_cast<int>(text_.size());
    if (position >= size)
        return size;
    const int from = std::max(0, position - 8);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.mid(from, std::min(size - from, 64)));
    finder.setPosition(position - from);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? std::min(size, position + 1) : from + static_cast<int>(next);
}

int EditBox::PreviousGrapheme(int position) const {
    if (position <= 0)
        return 0;
    const int from = std::max(0, position - 64);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.mid(from, position - from + 8));
    finder.setPosition(position - from);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? std::max(0, position - 1) : from + static_cast<int>(previous);
}

int EditBox::PreviousCharacter(int position) const {
    if (position <= 0)
        return 0;
    if (position >= 2 && text_.at(position - 1).isLowSurrogate() && text_.at(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

int EditBox::NextWordStart(int position) const {
    const int size = static_cast<int>(text_.size());
    for (int length = kStretch; position < size; length *= 4) {
        const int end = std::min(size, position + length);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_.mid(position, end - position));
        while (finder.toNextBoundary() > 0) {
            if (finder.position() >= end - position)
                break;
            if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                return position + static_cast<int>(finder.position());
        }
        if (end == size)
            return size;
    }
    return size;
}

int EditBox::PreviousWordStart(int position) const {
    for (int length = kStretch; position > 0; length *= 4) {
        const int start = std::max(0, position - length);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_.mid(start, position - start));
        finder.toEnd();
        while (finder.toPreviousBoundary() >= 0) {
            if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                return start + static_cast<int>(finder.position());
            if (finder.position() == 0)
                break;
        }
        if (start == 0)
            return 0;
    }
    return 0;
}

void EditBox::SelectWordAt(int position) {
    const int size = static_cast<int>(text_.size());
    const int from = std::max(0, position - kStretch);
    const int to = std::min(size, position + kStretch);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_.mid(from, to - from));
    finder.setPosition(position - from);
    int start = position - from;
    if (!finder.isAtBoundary() || !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
        const qsizetype previous = finder.toPreviousBoundary();
        start = previous < 0 ? 0 : static_cast<int>(previous);
    }
    finder.setPosition(start);
    const qsizetype next = finder.toNextBoundary();
    const int end = next < 0 ? to - from : static_cast<int>(next);
    anchor_ = from + start;
    MoveCursor(from + end, true);
}

// ------------------------------------------------------------ painting

void EditBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame panel = FrameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect content = ContentRect();
    painter.setClipRect(content);
    const QTextLayout& layout = ViewLayout();
    QList<QTextLayout::FormatRange> selections;
    // The selection shows only while the box has the focus.
    if (hasFocus() && hasSelectedText()) {
        const int start = std::max(selectionStart(), layoutStart_) - layoutStart_;
        const int end = std::min(selectionEnd(), layoutStart_ + layoutLength_) - layoutStart_;
        if (end > start) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = end - start;
            if (!preedit_.isEmpty() && cursor_ <= layoutStart_ + start)
                range.start += static_cast<int>(preedit_.size());
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    const QPointF origin(content.x(), TextTop());
    layout.draw(&painter, origin, selections, content);
    if (hasFocus() && caretShown_ && cursor_ >= layoutStart_ && cursor_ <= layoutStart_ + layoutLength_) {
        int inLayout = cursor_ - layoutStart_;
        if (!preedit_.isEmpty())
            inLayout += preeditCursor_;
        layout.drawCursor(&painter, origin, inLayout, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void EditBox::RestartBlink() {
    if (!hasFocus())
        return;
    caretShown_ = true;
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    if (period > 0)
        blink_.start(period / 2, this);
    else
        blink_.stop();
}

void EditBox::UpdateCaret() {
    update(CursorRect());
}

void EditBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        UpdateCaret();  // only the caret's few pixels are painted again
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
        InvalidateLayout();
        update();
    }
}

void EditBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    InvalidateLayout();
    EnsureCursorVisible();
}

QSize EditBox::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const QStyleOptionFrame option = FrameOption();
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
    } else if (matches(QKeySequence::MoveToNextChar)) {
        MoveCursor(hasSelectedText() ? selectionEnd() : NextGrapheme(cursor_), false);
    } else if (matches(QKeySequence::MoveToPreviousChar)) {
        MoveCursor(hasSelectedText() ? selectionStart() : PreviousGrapheme(cursor_), false);
    } else if (matches(QKeySequence::SelectNextChar)) {
        MoveCursor(NextGrapheme(cursor_), true);
    } else if (matches(QKeySequence::SelectPreviousChar)) {
        MoveCursor(PreviousGrapheme(cursor_), true);
    } else if (matches(QKeySequence::MoveToNextWord)) {
        MoveCursor(NextWordStart(cursor_), false);
    } else if (matches(QKeySequence::MoveToPreviousWord)) {
        MoveCursor(PreviousWordStart(cursor_), false);
    } else if (matches(QKeySequence::SelectNextWord)) {
        MoveCursor(NextWordStart(cursor_), true);
    } else if (matches(QKeySequence::SelectPreviousWord)) {
        MoveCursor(PreviousWordStart(cursor_), true);
    } else if (matches(QKeySequence::MoveToStartOfLine) || matches(QKeySequence::MoveToStartOfBlock)
               || matches(QKeySequence::MoveToStartOfDocument)) {
        MoveCursor(0, false);
    } else if (matches(QKeySequence::MoveToEndOfLine) || matches(QKeySequence::MoveToEndOfBlock)
               || matches(QKeySequence::MoveToEndOfDocument)) {
        MoveCursor(static_cast<int>(text_.size()), false);
    } else if (matches(QKeySequence::SelectStartOfLine) || matches(QKeySequence::SelectStartOfBlock)
               || matches(QKeySequence::SelectStartOfDocument)) {
        MoveCursor(0, true);
    } else if (matches(QKeySequence::SelectEndOfLine) || matches(QKeySequence::SelectEndOfBlock)
               || matches(QKeySequence::SelectEndOfDocument)) {
        MoveCursor(static_cast<int>(text_.size()), true);
    } else if (matches(QKeySequence::DeleteStartOfWord)) {
        RemoveSelectionOr(PreviousWordStart(cursor_), cursor_);
    } else if (matches(QKeySequence::DeleteEndOfWord)) {
        RemoveSelectionOr(cursor_, NextWordStart(cursor_));
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        RemoveSelectionOr(PreviousCharacter(cursor_), cursor_);
    } else if (matches(QKeySequence::Delete)) {
        RemoveSelectionOr(cursor_, NextGrapheme(cursor_));
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && IsTypedText(event->text())) {
        Replace(selectionStart(), selectionEnd(), event->text(), true);
    } else {
        // Enter, Esc, Up, Down and the rest are not the box's: the window
        // may use them (Esc closes it), nothing else does.
        event->ignore();
        return;
    }
    event->accept();
}

// ------------------------------------------------------------ input methods

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    // Composing over a selection replaces it, as typing does.
    if (!event->preeditString().isEmpty() && event->commitString().isEmpty() && event->replacementLength() == 0
        && hasSelectedText())
        Remove(selectionStart(), selectionEnd());
    int start = selectionStart();
    int end = selectionEnd();
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        start = std::clamp(cursor_ + event->replacementStart(), 0, static_cast<int>(text_.size()));
        end = std::clamp(start + event->replacementLength(), start, static_cast<int>(text_.size()));
    }
    preedit_ = event->preeditString();
    preeditAttributes_ = event->attributes();
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : preeditAttributes_) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = attribute.start;
    }
    if (!event->commitString().isEmpty() || end > start)
        Replace(start, end, event->commitString(), true);
    for (const QInputMethodEvent::Attribute& attribute : preeditAttributes_) {
        if (attribute.type == QInputMethodEvent::Selection) {
            anchor_ = std::clamp(attribute.start, 0, static_cast<int>(text_.size()));
            MoveCursor(std::clamp(attribute.start + attribute.length, 0, static_cast<int>(text_.size())), true);
        }
    }
    InvalidateLayout();
    EnsureCursorVisible();
    update();
    updateMicroFocus();
    event->accept();
}

QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    // An input method is told of the text around the caret, not of all of it.
    const int from = std::max(0, cursor_ - kSurrounding);
    const int to = std::min(static_cast<int>(text_.size()), cursor_ + kSurrounding);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return CursorRect();
    case Qt::ImAnchorRectangle:
        return CursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor_ - from;
    case Qt::ImAnchorPosition:
        return std::clamp(anchor_, from, to) - from;
    case Qt::ImSurroundingText:
        return text_.mid(from, to - from);
    case Qt::ImCurrentSelection:
        return text_.mid(std::max(selectionStart(), from), std::min(selectionEnd(), to) - std::max(selectionStart(), from));
    case Qt::ImAbsolutePosition:
        return cursor_;
    case Qt::ImTextBeforeCursor:
        return text_.mid(from, cursor_ - from);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, to - cursor_);
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNone);
    case Qt::ImReadOnly:
        return false;
    case Qt::ImInputItemClipRectangle:
        return ContentRect();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// ------------------------------------------------------------ pointer

void EditBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QRect content = ContentRect();
    const int offset = layoutStart_ + ViewLayout().lineAt(0).xToCursor(at.x() - content.x(), QTextLine::CursorBetweenCharacters);
    if (event->button() == Qt::LeftButton) {
        if (tripleClick_.isActive() && (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
            selectAll();
            tripleClick_.stop();
            return;
        }
        MoveCursor(offset, event->modifiers() & Qt::ShiftModifier);
        selecting_ = true;
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            MoveCursor(offset, false);
            const QString text = clipboard->text(QClipboard::Selection);
            if (!text.isEmpty())
                insert(text);
        }
    }
}

void EditBox::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const QRect content = ContentRect();
    int offset;
    if (at.x() < content.left())
        offset = PreviousGrapheme(scroll_);  // dragged past the left edge: scroll on
    else
        offset = layoutStart_ + ViewLayout().lineAt(0).xToCursor(at.x() - content.x(), QTextLine::CursorBetweenCharacters);
    MoveCursor(offset, true);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    if (hasSelectedText())
        CopyToSelectionClipboard();
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int offset = OffsetAt(at);
    selecting_ = false;
    SelectWordAt(offset < 0 ? cursor_ : offset);
    tripleClickAt_ = at;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
    // The toolkit's own edit menu, in its own words, so that its Chinese
    // catalogue names the items.
    const auto text = [](const char* source, QKeySequence::StandardKey key) {
        QString caption = QCoreApplication::translate("QLineEdit", source);
        const QKeySequence shortcut(key);
        if (!shortcut.isEmpty())
            caption += QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
        return caption;
    };
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(text("&Undo", QKeySequence::Undo), this, &EditBox::undo)->setEnabled(isUndoAvailable());
    menu->addAction(text("&Redo", QKeySequence::Redo), this, &EditBox::redo)->setEnabled(isRedoAvailable());
    menu->addSeparator();
    menu->addAction(text("Cu&t", QKeySequence::Cut), this, &EditBox::cut)->setEnabled(hasSelectedText());
    menu->addAction(text("&Copy", QKeySequence::Copy), this, &EditBox::copy)->setEnabled(hasSelectedText());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    menu->addAction(text("&Paste", QKeySequence::Paste), this, &EditBox::paste)
        ->setEnabled(clipboard && clipboard->hasText());
    menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"), this, [this] {
        Remove(selectionStart(), selectionEnd());
    })->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(text("Select All", QKeySequence::SelectAll), this, &EditBox::selectAll)
        ->setEnabled(!text_.isEmpty());
    menu->popup(event->globalPos());
}

// ------------------------------------------------------------ focus

void EditBox::focusInEvent(QFocusEvent* event) {
    // Arriving by Tab selects the whole text, as edit boxes in a form do.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && !hasSelectedText()) {
        anchor_ = 0;
        cursor_ = static_cast<int>(text_.size());
        EnsureCursorVisible();
        NotifyCursorMoved();
    }
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void EditBox::focusOutEvent(QFocusEvent* event) {
    // Leaving for another control drops the selection; leaving with the
    // window or for a popup keeps it for when the focus comes back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    blink_.stop();
    caretShown_ = false;
    selecting_ = false;
    update();
    QWidget::focusOutEvent(event);
}

// ------------------------------------------------------------ notifications

void EditBox::NotifyTextChanged(int position, const QString& removed, const QString& inserted) {
    if (QAccessible::isActive()) {
        if (!removed.isEmpty() && !inserted.isEmpty()) {
            QAccessibleTextUpdateEvent update(this, position, removed, inserted);
            QAccessible::updateAccessibility(&update);
        } else if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent remove(this, position, removed);
            QAccessible::updateAccessibility(&remove);
        } else if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent insert(this, position, inserted);
            QAccessible::updateAccessibility(&insert);
        }
    }
}

void EditBox::NotifyCursorMoved() {
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(this, cursor_);
    QAccessible::updateAccessibility(&moved);
    if (hasSelectedText()) {
        QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionEnd());
        QAccessible::updateAccessibility(&selected);
    }
}

}  // namespace ui
