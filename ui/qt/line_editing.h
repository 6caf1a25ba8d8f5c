// The editing state of a single-line box: its text, the caret and the
// selection, the undo history, and where the caret moves by character or by
// word. It knows nothing of painting or of the widget that shows it; every
// operation that changes the text reports what it changed, and the box tells
// the screen, the input method and assistive technology.
#pragma once

#include <QString>

class QKeyEvent;

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

// The span [from, to) of `text` that reaches `before` characters back from
// `position` and `after` on, within the text and never splitting a surrogate
// pair: the text looked at around a position.
[[nodiscard]] std::pair<int, int> SpanAround(const QString& text, int position, int before, int after);

class LineEditing {
public:
    // What kind of edit a change is. Consecutive edits of one kind that
    // continue each other (typing on at the caret, Backspace after Backspace,
    // Delete after Delete) form one run, undone at once.
    enum class EditKind { Typing, Backspacing, Deleting, Other };

    // One change of the text: `removed` taken out at `position`, then
    // `inserted` put in its place.
    struct TextChange {
        int position = 0;
        QString removed;
        QString inserted;
    };

    // The undo history keeps at most this many characters of removed and
    // inserted text; the oldest steps go first, the newest always stays.
    static constexpr qsizetype kHistoryBudget = qsizetype{1} << 20;

    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] int size() const { return static_cast<int>(text_.size()); }
    [[nodiscard]] int cursor() const { return cursor_; }
    [[nodiscard]] int anchor() const { return anchor_; }
    [[nodiscard]] bool hasSelection() const { return cursor_ != anchor_; }
    [[nodiscard]] int selectionStart() const { return std::min(cursor_, anchor_); }
    [[nodiscard]] int selectionEnd() const { return std::max(cursor_, anchor_); }
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] bool allSelected() const { return selectionStart() == 0 && selectionEnd() == size(); }

    // Replaces the whole text and puts the caret at `cursor`, nothing
    // selected. Not undoable: the history is cleared.
    TextChange setText(const QString& text, int cursor);
    // Adds text at the end with the caret after it. Not undoable either.
    TextChange append(const QString& text);
    // The caret and selection an undo brings back, the anchor first.
    using Selection = std::pair<int, int>;

    // Replaces text[start, end) by `text` as an edit the user can undo; the
    // caret ends after the inserted text. Undo brings back `undoSelection`, or
    // the caret and selection of the moment. Nothing when it would change nothing.
    std::optional<TextChange> replace(int start, int end, const QString& text, EditKind kind,
                                      std::optional<Selection> undoSelection = std::nullopt);

    // Moves the caret; with `keepAnchor` the selection stretches from the
    // anchor to it, otherwise nothing is selected. A move ends the current run
    // of edits.
    void moveCursor(int position, bool keepAnchor);
    // Selects from `anchor` to `cursor`.
    void setSelection(int anchor, int cursor);

    [[nodiscard]] bool isUndoAvailable() const { return undoneFrom_ > 0; }
    [[nodiscard]] bool isRedoAvailable() const { return undoneFrom_ < history_.size(); }
    std::optional<TextChange> undo();
    std::optional<TextChange> redo();
    // Ends the current run: the next edit starts a step of its own.
    void separate() { separated_ = true; }
    // Characters the history holds, for its bound.
    [[nodiscard]] qsizetype historySize() const;

    // Where the caret goes by one character (a whole grapheme: a letter with
    // its marks, an emoji) and by one word, as the toolkit's own line edit
    // finds them. Only the text around `position` is examined.
    [[nodiscard]] int nextCharacter(int position) const;
    [[nodiscard]] int previousCharacter(int position) const;
    [[nodiscard]] int nextWord(int position) const;
    [[nodiscard]] int previousWord(int position) const;
    // The code point before `position`, for Backspace, which takes a mark
    // off its letter rather than the whole letter.
    [[nodiscard]] int previousCodePoint(int position) const;
    // The word around `position` that a double-click selects: [start, end).
    [[nodiscard]] std::pair<int, int> wordAt(int position) const;

private:
    struct Step {
        int position = 0;
        QString removed;
        QString inserted;
        int cursorBefore = 0;
        int anchorBefore = 0;
        EditKind kind = EditKind::Other;
    };

    [[nodiscard]] int clamp(int position) const;
    void clearHistory();
    void record(Step step);
    [[nodiscard]] bool continues(const Step& last, const Step& step) const;
    void trimHistory();
    TextChange apply(int start, int end, const QString& text);

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    std::vector<Step> history_;
    size_t undoneFrom_ = 0;  // history_[undoneFrom_...] have been undone
    bool separated_ = true;  // the next edit starts a step of its own
};

// What a key does to a single-line box, as the toolkit's line edit maps its
// keys: the desktop's bindings (QKeySequence) first, then Backspace, then
// typed text. Worked out from the editing state alone; the box carries it out.
struct KeyEdit {
    enum class Action {
        None,              // not the box's key: the window may use it
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        SelectAll,
        MoveTo,            // the caret to `to`, nothing selected
        SelectTo,          // the caret to `to`, the anchor where it is
        Replace,           // [from, to) replaced by `text`, an edit of `kind`
        RemoveAsSelected,  // [from, to) removed; undo selects it, anchor at `from`
        CutToEnd,          // [from, to) to the clipboard, then removed as selected
    };
    Action action = Action::None;
    int from = 0;
    int to = 0;
    QString text;
    LineEditing::EditKind kind = LineEditing::EditKind::Other;

    friend bool operator==(const KeyEdit&, const KeyEdit&) = default;
};

// The edit `key` makes in `editing`. With `windowsKeys` (a desktop whose
// keys are Windows', which bind nothing to deleting to the end of the line)
// Left and Right drop a selection and move the caret on from where it was;
// with X11's they put the caret at the selection's start or end.
[[nodiscard]] KeyEdit EditForKey(const QKeyEvent& key, const LineEditing& editing, bool windowsKeys);

// Whether this desktop's keys are Windows' rather than X11's: only X11's bind
// a key (Ctrl+K) to deleting to the end of the line.
[[nodiscard]] bool DesktopHasWindowsKeys();

}  // namespace ui
