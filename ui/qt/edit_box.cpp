#include "ui/qt/edit_box.h"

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

#include "ui/qt/text_codec.h"
#include "ui/qt/text_items.h"

namespace ui {

namespace {

// Margins inside the frame, as the toolkit's own line edit keeps them.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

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
    NotifyAccessibility(this, change);
    if (change.offersSelection)
        offerPrimarySelection();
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
    // The line vertically centred in the contents, as the line edit puts it.
    const QRect content = contentRect();
    const int height = fontMetrics().height();
    const QRect line(content.x(), content.y() + (content.height() - height + 1) / 2, content.width(), height);
    view_.setFont(font());
    view_.setPlace(line, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    view_.ensureCursorVisible();
    update();
}

QRect EditBox::contentRect() const {
    const QStyleOptionFrame option = frameOption();
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

int EditBox::offsetAt(QPoint point) const {
    return contentRect().contains(point) ? view_.offsetAt(point.x()) : -1;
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

    painter.setClipRect(contentRect());
    view_.draw(painter, palette(), hasFocus(), caretShown_);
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
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateViewMetrics();
}

void EditBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateViewMetrics();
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
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImInputItemClipRectangle:
        return contentRect();
    default: {
        const QVariant answer = editing_.inputMethodQuery(query);
        return answer.isValid() ? answer : QWidget::inputMethodQuery(query);
    }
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
    // Where the pointer is once what is composed is committed, by the method
    // or, after it, as the box lays it out now, by the box.
    askToCommit();
    selectingWords_.reset();
    finish(editing_.moveCursor(view_.offsetAt(at.x()), event->modifiers() & Qt::ShiftModifier));
    selecting_ = event->button() == Qt::LeftButton;
}

void EditBox::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragged past the edge where the text laid out begins, the view takes
    // in the text before it.
    const int offset = view_.offsetAtExtending(qRound(event->position().x()));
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
    const LineChange change = editing_.selectWordAt(view_.offsetAt(at.x()));
    selectingWords_ = std::pair{selectionStart(), selectionEnd()};
    finish(change);
    selecting_ = true;
    tripleClickAt_ = at;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
    // The toolkit's own edit menu, in its own words, so that its Chinese
    // catalogue names the items.
    askToCommit();
    finish(editing_.commitComposition());
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const char* source, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString words = QCoreApplication::translate("QLineEdit", source);
        if (const QKeySequence shortcut(key); !shortcut.isEmpty())
            words += QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
        menu->addAction(words, this, slot)->setEnabled(enabled);
    };
    add("&Undo", QKeySequence::Undo, isUndoAvailable(), &EditBox::undo);
    add("&Redo", QKeySequence::Redo, isRedoAvailable(), &EditBox::redo);
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, hasSelectedText(), &EditBox::cut);
    add("&Copy", QKeySequence::Copy, hasSelectedText(), &EditBox::copy);
    add("&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), &EditBox::paste);
    add("Delete", QKeySequence::UnknownKey, hasSelectedText(), [this] { finish(editing_.deleteSelection()); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !text().isEmpty() && !editing_.allSelected(), &EditBox::selectAll);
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
