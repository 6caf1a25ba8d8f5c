#include "ui/qt/edit_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>

#include <algorithm>

#include "ui/qt/text_codec.h"

namespace ui {

namespace {

// Margins inside the frame, as the toolkit's own line edit keeps them.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// What an input method is told of the text around the caret.
constexpr int kSurrounding = 256;

class DesktopClipboard final : public Clipboard {
public:
    QString text(QClipboard::Mode mode) const override { return QGuiApplication::clipboard()->text(mode); }
    void setText(const QString& text, QClipboard::Mode mode) override {
        QGuiApplication::clipboard()->setText(text, mode);
    }
};

}  // namespace

EditBox::EditBox(const QString& text, QWidget* parent) : QWidget(parent) {
    (void)editing_.setText(text, 0);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateViewMetrics();
}

// ------------------------------------------------------------ operations

void EditBox::setText(const QString& text, int cursor) {
    finish(editing_.setText(text, cursor));
}

void EditBox::append(const QString& text) {
    finish(editing_.append(text));
}

void EditBox::replace(int start, int end, const QString& text) {
    start = std::clamp(start, 0, editing_.size());
    end = std::clamp(end, start, editing_.size());
    QString replaced = editing_.text();
    replaced.replace(start, end - start, text);
    finish(editing_.setText(replaced, start + static_cast<int>(text.size())));
}

std::string EditBox::bytes() const {
    return written_.Read(text(), [](const QString& shown) { return EncodeText(shown).toStdString(); });
}

void EditBox::setBytes(std::string bytes) {
    setText(DecodeText(bytes));
    written_.Record(std::move(bytes), text());
}

void EditBox::appendBytes(std::string_view bytes) {
    std::string all = this->bytes();
    all += bytes;
    append(DecodeText(bytes));
    written_.Record(std::move(all), text());
}

void EditBox::setCursorPosition(int position) {
    askToCommit();
    finish(editing_.moveCursor(position, false));
}

void EditBox::setSelection(int start, int length) {
    askToCommit();
    finish(editing_.select(start, start + length));
}

void EditBox::selectAll() {
    askToCommit();
    finish(editing_.selectAll());
}

void EditBox::deselect() {
    finish(editing_.deselect());
}

void EditBox::undo() {
    askToCommit();
    finish(editing_.undo());
}

void EditBox::redo() {
    askToCommit();
    finish(editing_.redo());
}

void EditBox::cut() {
    copy();
    finish(editing_.apply({KeyEdit::Action::Cut}));
}

void EditBox::copy() const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void EditBox::paste() {
    finish(editing_.paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)));
}

void EditBox::askToCommit() const {
    // The method commits through inputMethodEvent; one that does not answer
    // leaves the composition to the box, which keeps what the user saw.
    if (editing_.composing())
        QGuiApplication::inputMethod()->commit();
}

void EditBox::offerPrimarySelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// ------------------------------------------------------------ the one step after every operation

void EditBox::finish(const LineChange& change) {
    view_.follow(change);
    restartBlink();
    update();
    // The method forgets what the box committed for it; then it hears where
    // the caret is, through whichever control holds the focus for the box
    // (an editable combo box for its field).
    if (change.compositionTakenOver)
        QGuiApplication::inputMethod()->reset();
    if (QGuiApplication::focusObject() == (focusProxy() ? focusProxy() : this))
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    notifyAccessibility(change);
    if (change.offersSelection)
        offerPrimarySelection();
}

void EditBox::notifyAccessibility(const LineChange& change) {
    if (!QAccessible::isActive())
        return;
    if (const std::optional<TextChange>& text = change.text) {
        if (!text->removed.isEmpty() && !text->inserted.isEmpty()) {
            QAccessibleTextUpdateEvent event(this, text->position, text->removed, text->inserted);
            QAccessible::updateAccessibility(&event);
        } else if (!text->removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, text->position, text->removed);
            QAccessible::updateAccessibility(&event);
        } else if (!text->inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, text->position, text->inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (change.selectionChanged()) {
        // No selection is told as -1 to -1, as the toolkit's line edit tells it.
        const bool any = hasSelectedText();
        QAccessibleTextSelectionEvent event(this, any ? selectionStart() : -1, any ? selectionEnd() : -1);
        event.setCursorPosition(cursorPosition());
        QAccessible::updateAccessibility(&event);
    }
    // A caret that moves with a selection is told with the selection, as the
    // toolkit's line edit tells it: a screen reader that heard it twice would
    // speak twice, and one that follows the caret would take a Tab landing
    // (a select-all) for a caret move and never name the box.
    if (change.cursorMoved() && !change.hasSelection()) {
        QAccessibleTextCursorEvent event(this, cursorPosition());
        QAccessible::updateAccessibility(&event);
    }
}

// ------------------------------------------------------------ where things are drawn

// The sunken frame of a line edit, as the style draws and measures it.
QStyleOptionFrame EditBox::frameOption() const {
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = frame_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return option;
}

void EditBox::setFrame(bool frame) {
    frame_ = frame;
    updateViewMetrics();
    update();
}

void EditBox::updateViewMetrics() {
    view_.setFont(font());
    view_.setWidth(contentRect().width(), caretWidth());
}

int EditBox::caretWidth() const {
    return style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
}

void EditBox::scrollTo(int offset) {
    view_.scrollTo(offset);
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

QRect EditBox::cursorRect() const {
    const int x = contentRect().x() + qRound(view_.cursorX());
    return QRect(x - 1, textTop(), caretWidth() + 2, fontMetrics().height());
}

QRect EditBox::characterRect(int offset) const {
    const auto span = view_.characterSpan(offset);
    if (!span)
        return {};
    // Where the character is drawn, or would be were it scrolled into view.
    const auto [left, right] = *span;
    return QRect(contentRect().x() + qRound(left), textTop(), qRound(right - left), fontMetrics().height());
}

int EditBox::offsetAt(QPoint point) const {
    const QRect content = contentRect();
    if (!content.contains(point))
        return -1;
    return std::min(view_.offsetAt(point.x() - content.x()), editing_.size());
}

QSize EditBox::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const QStyleOptionFrame option = frameOption();
    const QSize contents(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                         metrics.height() + 2 * kVerticalMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
}

// ------------------------------------------------------------ painting

void EditBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame panel = frameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect content = contentRect();
    painter.setClipRect(content);
    const QTextLayout& layout = view_.layout();
    QList<QTextLayout::FormatRange> selections;
    // The selection shows only while the box has the focus, where the view
    // draws it: after what is being composed when it follows the caret.
    if (hasFocus() && hasSelectedText()) {
        if (const auto span = view_.layoutSpan(selectionStart(), selectionEnd())) {
            QTextLayout::FormatRange range;
            range.start = span->first;
            range.length = span->second - span->first;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    const QPointF origin(content.x() + view_.layoutX(), textTop());
    layout.draw(&painter, origin, selections, content);
    if (hasFocus() && caretShown_ && editing_.composition().cursorShown) {
        if (const std::optional<int> at = view_.cursorLayoutPosition())
            layout.drawCursor(&painter, origin, *at, caretWidth());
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

void EditBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        update(cursorRect());  // only the caret's few pixels are painted again
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void EditBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateViewMetrics();
        view_.ensureCursorVisible();
        update();
    }
}

void EditBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateViewMetrics();
    view_.ensureCursorVisible();
}

// ------------------------------------------------------------ keyboard and input methods

bool EditBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the box, not to shortcuts of the window.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (EditForKey(*key, editing_, KeyBindings::Desktop()).action != KeyEdit::Action::None) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    DesktopClipboard clipboard;
    const std::optional<LineChange> change = editing_.press(*event, KeyBindings::Desktop(), clipboard);
    // Enter, Esc, Up, Down and the rest are not the box's: the window may
    // use them (Esc closes it), nothing else does.
    event->setAccepted(change.has_value());
    if (change)
        finish(*change);
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    finish(editing_.inputMethod(*event));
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
    // box's text already, as it is once committed; unless the method, asked
    // to commit, dropped it.
    const int sizeBefore = editing_.size();
    const int cursorBefore = cursorPosition();
    const int composed = static_cast<int>(editing_.composition().text.size());
    int offset = view_.offsetAt(at.x() - contentRect().x());
    askToCommit();
    if (composed > 0 && !editing_.composing() && editing_.size() == sizeBefore && offset > cursorBefore)
        offset = std::max(cursorBefore, offset - composed);
    selectingWords_.reset();
    finish(editing_.moveCursor(offset, event->modifiers() & Qt::ShiftModifier));
    selecting_ = event->button() == Qt::LeftButton;
}

void EditBox::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragged past the edge where the text laid out begins, the view takes
    // in the text before it.
    const int offset = view_.offsetAtExtending(event->position().x() - contentRect().x());
    // After a double-click the selection grows by whole words.
    finish(selectingWords_ ? editing_.selectWordsTo(*selectingWords_, offset) : editing_.moveCursor(offset, true));
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        selectingWords_.reset();
        offerPrimarySelection();
    } else if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        finish(editing_.pasteAtCaret(clipboard->text(QClipboard::Selection)));
    }
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    askToCommit();
    const LineChange change = editing_.selectWordAt(view_.offsetAt(at.x() - contentRect().x()));
    selectingWords_ = std::pair{selectionStart(), selectionEnd()};
    finish(change);
    selecting_ = true;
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
    askToCommit();
    finish(editing_.commitComposition());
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
        finish(editing_.deleteSelection());
    })->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(caption("Select All", QKeySequence::SelectAll), this, &EditBox::selectAll)
        ->setEnabled(!text().isEmpty() && !editing_.allSelected());
    menu->popup(event->globalPos());
}

// ------------------------------------------------------------ focus

void EditBox::focusInEvent(QFocusEvent* event) {
    // Arriving by Tab selects the whole text, as edit boxes in a form do.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && !hasSelectedText())
        finish(editing_.selectAll());
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void EditBox::focusOutEvent(QFocusEvent* event) {
    // Leaving for another control drops the selection; leaving with the
    // window or for a popup keeps it for when the focus comes back. The
    // toolkit had the method commit before the focus moved; what is left,
    // the box keeps.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    blink_.stop();
    caretShown_ = false;
    selecting_ = false;
    selectingWords_.reset();
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace ui
