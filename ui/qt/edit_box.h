// The single-line edit box of the form. It holds text of any length and stays
// responsive whatever it holds: only the stretch of text in view is laid out
// and shaped, so a key press, a caret blink or a screen reader's request costs
// the same with a megabyte in the box as with a word.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QStyleOptionFrame>
#include <QTextOption>
#include <QTextLayout>
#include <QWidget>

#include <vector>

namespace ui {

class EditBox : public QWidget {
    Q_OBJECT

public:
    EditBox(const QString& text, QWidget* parent);

    [[nodiscard]] const QString& text() const { return text_; }
    // Replaces the whole text; the caret goes to the start, nothing is
    // selected, and the undo history is cleared.
    void setText(const QString& text);
    // Adds text at the end, with the caret moved there and in view. Not
    // recorded for undo: like replacing the whole text, it clears the history.
    void Append(const QString& text);

    [[nodiscard]] int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    [[nodiscard]] bool hasSelectedText() const { return cursor_ != anchor_; }
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] int selectionStart() const { return std::min(cursor_, anchor_); }
    [[nodiscard]] int selectionEnd() const { return std::max(cursor_, anchor_); }
    // Selects `length` characters from `start`; the caret ends at the far end.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    // Replaces the selection (or inserts at the caret) as typing does.
    void insert(const QString& text);
    // Removes text[start, end) as an edit the user can undo.
    void Remove(int start, int end);

    void undo();
    void redo();
    [[nodiscard]] bool isUndoAvailable() const { return undoneFrom_ > 0; }
    [[nodiscard]] bool isRedoAvailable() const { return undoneFrom_ < static_cast<int>(history_.size()); }

    void cut();
    void copy() const;
    void paste();

    // The caret's rectangle in widget coordinates, and the character offset
    // under a point (-1 where the point is outside the text in view).
    [[nodiscard]] QRect CursorRect() const;
    [[nodiscard]] QRect CharacterRect(int offset) const;
    [[nodiscard]] int OffsetAt(QPoint point) const;
    // Scrolls so that text[start, end) starts in view.
    void ScrollTo(int start);

    // The first character drawn at the left edge.
    [[nodiscard]] int FirstVisible() const { return scroll_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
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
    // One undoable change: `removed` taken out at `position`, then `inserted`
    // put in its place.
    struct Edit {
        int position = 0;
        QString removed;
        QString inserted;
        int cursorBefore = 0;
        int anchorBefore = 0;
        bool typing = false;  // a typed character, merged with the typing before it
    };

    void Replace(int start, int end, const QString& text, bool typing);
    // Removes the selection if there is one, text[start, end) otherwise.
    void RemoveSelectionOr(int start, int end);
    void ApplyWithoutHistory(int start, int end, const QString& text);
    void MoveCursor(int position, bool keepAnchor);
    void TextReplacedWholesale();

    [[nodiscard]] QStyleOptionFrame FrameOption() const;
    [[nodiscard]] QTextOption LineOption() const;
    [[nodiscard]] QRect ContentRect() const;
    [[nodiscard]] int TextTop() const;
    // The layout of the text in view, laid out on first use after a change.
    const QTextLayout& ViewLayout() const;
    void InvalidateLayout();
    void EnsureCursorVisible();
    // The start of a stretch of text that ends at `end` and is about `width`
    // pixels wide.
    [[nodiscard]] int StartForWidth(int end, qreal width) const;
    [[nodiscard]] qreal CursorX(int position) const;

    [[nodiscard]] int NextGrapheme(int position) const;
    [[nodiscard]] int PreviousGrapheme(int position) const;
    [[nodiscard]] int NextWordStart(int position) const;
    [[nodiscard]] int PreviousWordStart(int position) const;
    [[nodiscard]] int PreviousCharacter(int position) const;
    void SelectWordAt(int position);
    void CopyToSelectionClipboard() const;

    void RestartBlink();
    void UpdateCaret();
    void NotifyTextChanged(int position, const QString& removed, const QString& inserted);
    void NotifyCursorMoved();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    int scroll_ = 0;  // index of the first character in view

    QString preedit_;  // what an input method is composing, shown at the caret
    int preeditCursor_ = 0;
    QList<QInputMethodEvent::Attribute> preeditAttributes_;

    mutable QTextLayout layout_;
    mutable int layoutStart_ = 0;
    mutable int layoutLength_ = 0;
    mutable bool layoutValid_ = false;

    std::vector<Edit> history_;
    int undoneFrom_ = 0;  // history_[undoneFrom_...] have been undone

    QBasicTimer blink_;
    bool caretShown_ = false;
    bool selecting_ = false;  // a drag with the left button is selecting
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
};

}  // namespace ui
