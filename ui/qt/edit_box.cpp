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

#include "ui/qt/text_codec.h"

namespace ui {

namespace {

using EditKind = LineEditing::EditKind;

// Margins inside the frame, as the toolkit's own line edit keeps them.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// What an input method is told of the text around the caret.
constexpr int kSurrounding = 256;

}  // namespace

EditBox::EditBox(const QString& text, QWidget* parent) : QWidget(parent) {
    editing_.setText(text, 0);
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
    const CaretAndAnchor before = caretAndAnchor();
    const LineEditing::TextChange change = editing_.setText(text, cursor);
    view_.reset();  // a new text is seen from its start
    changed(before, change);
}

void EditBox::append(const QString& text) {
    const CaretAndAnchor before = caretAndAnchor();
    changed(before, editing_.append(text));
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
    moveCursor(position, false);
}

void EditBox::setSelection(int start, int length) {
    commitPreedit();
    const CaretAndAnchor before = caretAndAnchor();
    editing_.setSelection(start, start + length);
    changed(before, std::nullopt);
}

void EditBox::selectAll() {
    commitPreedit();
    const CaretAndAnchor before = caretAndAnchor();
    editing_.setSelection(0, editing_.size());
    changed(before, std::nullopt);
}

void EditBox::deselect() {
    if (!hasSelectedText())
        return;
    const CaretAndAnchor before = caretAndAnchor();
    editing_.moveCursor(editing_.cursor(), false);
    changed(before, std::nullopt);
}

void EditBox::moveCursor(int position, bool keepAnchor) {
    commitPreedit();
    const CaretAndAnchor before = caretAndAnchor();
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
    const CaretAndAnchor before = caretAndAnchor();
    const Change change = editing_.replace(start, end, text, kind);
    changed(before, change);
}

void EditBox::removeAsSelected(int anchor, int cursor) {
    const CaretAndAnchor before = caretAndAnchor();
    const Change change = editing_.replace(std::min(anchor, cursor), std::max(anchor, cursor), QString(),
                                           EditKind::Other, LineEditing::Selection{anchor, cursor});
    changed(before, change);
}

void EditBox::undo() {
    commitPreedit();
    const CaretAndAnchor before = caretAndAnchor();
    const Change change = editing_.undo();
    changed(before, change);
}

void EditBox::redo() {
    commitPreedit();
    const CaretAndAnchor before = caretAndAnchor();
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
    if (view_.preedit().isEmpty())
        return;
    // The method commits what it composed, through inputMethodEvent; one that
    // does not answer leaves it to the box, which keeps what the user saw.
    if (askInputMethod)
        QGuiApplication::inputMethod()->commit();
    if (view_.preedit().isEmpty())
        return;
    const QString composed = view_.preedit();
    view_.clearPreedit();
    QGuiApplication::inputMethod()->reset();
    edit(selectionStart(), selectionEnd(), composed, EditKind::Typing);
}

// ------------------------------------------------------------ the one step after every change

void EditBox::changed(const CaretAndAnchor& before, const Change& change) {
    if (change)
        view_.followEdit(*change);
    view_.ensureCursorVisible();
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

void EditBox::setFrame(bool frame) {
    frame_ = frame;
    updateViewMetrics();
    update();
}

void EditBox::updateViewMetrics() {
    view_.setFont(font());
    view_.setTextDirection(layoutDirection());
    view_.setWidth(contentRect().width(), style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

int EditBox::laidOutEnd() const {
    return view_.end();
}

void EditBox::scrollTo(int offset) {
    view_.scrollTo(offset);
    update();
}

int EditBox::offsetAtX(qreal x) const {
    return view_.offsetAtX(x);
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
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int x = contentRect().x() + qRound(view_.cursorX() - view_.scroll());
    return QRect(x - 1, textTop(), caretWidth + 2, fontMetrics().height());
}

QRect EditBox::characterRect(int offset) const {
    const auto span = view_.characterSpan(offset);
    if (!span)
        return {};
    // Where the character is drawn, or would be were it scrolled into view.
    const auto [left, right] = *span;
    return QRect(contentRect().x() + qRound(left - view_.scroll()), textTop(), qRound(right - left),
                 fontMetrics().height());
}

int EditBox::offsetAt(QPoint point) const {
    const QRect content = contentRect();
    if (!content.contains(point))
        return -1;
    return std::min(offsetAtX(point.x() - content.x() + view_.scroll()), editing_.size());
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
    const QPointF origin(content.x() - view_.scroll(), textTop());
    layout.draw(&painter, origin, selections, content);
    if (hasFocus() && caretShown_) {
        if (const std::optional<int> at = view_.cursorLayoutPosition())
            layout.drawCursor(&painter, origin, *at, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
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
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (EditForKey(*key, editing_, DesktopHasWindowsKeys()).action != KeyEdit::Action::None) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    using Action = KeyEdit::Action;
    const KeyEdit edit = EditForKey(*event, editing_, DesktopHasWindowsKeys());
    switch (edit.action) {
    case Action::None:
        // Enter, Esc, Up, Down and the rest are not the box's: the window
        // may use them (Esc closes it), nothing else does.
        event->ignore();
        return;
    case Action::Undo: undo(); break;
    case Action::Redo: redo(); break;
    case Action::Cut: cut(); break;
    case Action::Copy: copy(); break;
    case Action::Paste: paste(); break;
    case Action::SelectAll:
        selectAll();
        offerPrimarySelection();
        break;
    case Action::MoveTo: moveCursor(edit.to, false); break;
    case Action::SelectTo:
        moveCursor(edit.to, true);
        offerPrimarySelection();
        break;
    case Action::Replace: this->edit(edit.from, edit.to, edit.text, edit.kind); break;
    case Action::RemoveAsSelected: removeAsSelected(edit.from, edit.to); break;
    case Action::CutToEnd:
        QGuiApplication::clipboard()->setText(editing_.text().mid(edit.from, edit.to - edit.from));
        removeAsSelected(edit.from, edit.to);
        break;
    }
    event->accept();
}

// ------------------------------------------------------------ input methods

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    const CaretAndAnchor before = caretAndAnchor();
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
    // What is committed takes the selection's place, or the place the
    // method names; removing a selection above leaves nothing for it.
    if (!event->commitString().isEmpty() || end > start)
        change = editing_.replace(start, end, event->commitString(), EditKind::Typing);
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Selection)
            editing_.setSelection(attribute.start, attribute.start + attribute.length);
    }
    // What is still being composed, its formats and its caret, goes to the
    // view, which draws it at the caret.
    view_.setPreedit(event->preeditString(), event->attributes());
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
    const int composed = static_cast<int>(view_.preedit().size());
    int offset = offsetAtX(at.x() - content.x() + view_.scroll());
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
    qreal x = event->position().x() - content.x() + view_.scroll();
    if (x < 0 && view_.start() > 0) {
        // Dragged past the left edge, beyond the text laid out: take in the
        // text before, then go on as with any point left of the edge.
        x += view_.extendBack();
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
    const CaretAndAnchor before = caretAndAnchor();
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
    const int offset = offsetAtX(at.x() - contentRect().x() + view_.scroll());
    const auto [start, end] = editing_.wordAt(offset);
    const CaretAndAnchor before = caretAndAnchor();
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
        const CaretAndAnchor before = caretAndAnchor();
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
