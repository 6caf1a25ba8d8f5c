// The single-line edit box of the form. It holds text of any length and stays
// responsive whatever it holds: only a stretch of text around what is in view
// is laid out and shaped, so a key press, a caret blink or a screen reader's
// request costs the same with a megabyte in the box as with a word.
//
// LineEditing owns the text, the caret, the selection, what an input method
// composes and the undo history, and applies every operation; LineView lays
// out the stretch in view. This widget turns keys, the pointer, the input
// method and the program's calls into operations, and the record each
// operation returns into painting and notifications, in one step (finish),
// which tells the screen, the input method, assistive technology and the
// desktop's primary selection what changed.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QStyleOptionFrame>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/qt/line_editing.h"
#include "ui/qt/line_view.h"
#include "ui/written_text.h"

namespace ui {

class EditBox : public QWidget {
    Q_OBJECT

public:
    EditBox(const QString& text, QWidget* parent);

    [[nodiscard]] const QString& text() const { return editing_.text(); }
    // Replaces the whole text; the caret goes to `cursor` (the start unless
    // told), nothing is selected, and the undo history is cleared.
    void setText(const QString& text, int cursor = 0) { finish(editing_.setText(text, cursor)); }
    // Adds text at the end, with the caret moved there and in view. Not
    // recorded for undo: like replacing the whole text, it clears the history.
    void append(const QString& text) { finish(editing_.append(text)); }
    // Replaces text[start, end) as a screen reader does, with the caret after
    // what was put in. As when the whole text is set, it is not undone: the
    // toolkit's line edit and the Windows program's edit control take such a
    // text as set, not typed.
    void replace(int start, int end, const QString& text) { finish(editing_.setSpan(start, end, text)); }

    [[nodiscard]] int cursorPosition() const { return editing_.cursor(); }
    void setCursorPosition(int position) {
        askToCommit();
        finish(editing_.moveCursor(position, false));
    }
    [[nodiscard]] bool hasSelectedText() const { return editing_.hasSelection(); }
    [[nodiscard]] QString selectedText() const { return editing_.selectedText(); }
    [[nodiscard]] int selectionStart() const { return editing_.selectionStart(); }
    [[nodiscard]] int selectionEnd() const { return editing_.selectionEnd(); }
    // Selects `length` characters from `start`; the caret ends at the far end.
    void setSelection(int start, int length) {
        askToCommit();
        finish(editing_.select(start, start + length));
    }
    void selectAll() {
        askToCommit();
        finish(editing_.selectAll());
    }
    void deselect() { finish(editing_.deselect()); }

    // The text as the program writes and reads it, in GBK bytes, read back
    // byte for byte while the box still shows what was written.
    [[nodiscard]] std::string bytes() const;
    void setBytes(std::string bytes);  // the caret at the start
    void appendBytes(std::string_view bytes);

    void undo() {
        askToCommit();
        finish(editing_.undo());
    }
    void redo() {
        askToCommit();
        finish(editing_.redo());
    }
    [[nodiscard]] bool isUndoAvailable() const { return editing_.isUndoAvailable(); }
    [[nodiscard]] bool isRedoAvailable() const { return editing_.isRedoAvailable(); }
    [[nodiscard]] qsizetype undoHistorySize() const { return editing_.historySize(); }

    void cut();
    void copy() const;
    void paste();

    // Whether the box draws its sunken frame; a combo box's field does not.
    void setFrame(bool frame);

    // What an input method is composing at the caret, not yet the box's text.
    [[nodiscard]] const QString& preeditText() const { return editing_.composition().text; }

    // The caret's rectangle in widget coordinates (inside the text being
    // composed while there is some), the rectangle of the character at
    // `offset` (where it would be drawn when it is scrolled out of view;
    // empty beyond the stretch laid out around the caret), and the offset
    // under a point (-1 where the point is outside the text in view).
    [[nodiscard]] QRect cursorRect() const { return view_.cursorRect(); }
    [[nodiscard]] QRect characterRect(int offset) const { return view_.characterRect(offset); }
    [[nodiscard]] int offsetAt(QPoint point) const;
    // Scrolls so that the character at `offset` comes into view.
    void scrollTo(int offset) {
        view_.scrollTo(offset);
        update();
    }

    // The stretch of text laid out, [start, end): what is in view lies in it.
    [[nodiscard]] int laidOutStart() const { return view_.start(); }
    [[nodiscard]] int laidOutEnd() const { return view_.end(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The one step after every operation: the view follows the text and the
    // caret and is painted again, and the input method and assistive
    // technology hear what changed.
    void finish(const LineChange& change);
    // Before the caret moves, the input method is asked to commit what it
    // composes; what it leaves, the operation that follows commits.
    void askToCommit() const;
    // What the user's own selecting leaves selected becomes the primary
    // selection of the desktop, as in every X11 program.
    void offerPrimarySelection() const;

    [[nodiscard]] QStyleOptionFrame frameOption() const;
    [[nodiscard]] QRect contentRect() const;
    // Tells the view the font and where the line goes, and keeps the caret
    // in view there.
    void updateViewMetrics();
    void restartBlink();

    LineEditing editing_;
    LineView view_{editing_};

    bool frame_ = true;
    QBasicTimer blink_;
    bool caretShown_ = false;
    bool selecting_ = false;  // a drag with the left button is selecting
    std::optional<std::pair<int, int>> selectingWords_;  // a double-click's word while its drag goes on
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;

    WrittenText<QString> written_;
};

}  // namespace ui
