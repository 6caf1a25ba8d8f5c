// The editing state of a single-line box and the one owner of it: the text,
// the caret and the selection, what an input method is composing at the
// caret, and the undo history. Every operation on the box (a key, an input
// method's event from the first composition to the commit, a click or drag,
// a paste, undo and redo, a program's setText or append) is applied here and
// returns one record of what it changed, as the toolkit's line control ends
// every edit in one step; the widget turns that record into painting and
// notifications. Nothing here paints or knows the widget.
//
// The rules are the toolkit's line edit's (Qt's QWidgetLineControl), undo
// history included, but for a few keys where the box does what the other
// fields of the user's desktops do (see EditForKey).
#pragma once

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace ui {

// The span [from, to) of `text` that reaches `before` characters back from
// `position` and `after` on, within the text and never splitting a surrogate
// pair: the text looked at around a position.
[[nodiscard]] std::pair<int, int> SpanAround(const QString& text, int position, int before, int after);

// The code point that starts at `position` of `text`: a surrogate pair's, the
// code unit's own, or U+FFFD for half a pair alone, as the toolkit reads text.
[[nodiscard]] char32_t CodePointAt(QStringView text, qsizetype position);

// One change of the text: `removed` taken out at `position`, then `inserted`
// put in its place.
struct TextChange {
    int position = 0;
    QString removed;
    QString inserted;
};

// What one operation changed: the text (one span covering all it touched),
// the caret and the anchor before and after it, and what is composed.
struct LineChange {
    std::optional<TextChange> text;
    int cursorBefore = 0;
    int anchorBefore = 0;
    int cursorAfter = 0;
    int anchorAfter = 0;
    // What an input method composes, its caret or its formats changed.
    bool composition = false;
    // The box committed a composition the input method still holds, which
    // the method must now forget.
    bool compositionTakenOver = false;
    // The program replaced the whole text, which is then seen from its start.
    bool replaced = false;
    // The user's own key left what is selected: it becomes the desktop's
    // primary selection, as in every X11 program.
    bool offersSelection = false;

    [[nodiscard]] bool hadSelection() const { return cursorBefore != anchorBefore; }
    [[nodiscard]] bool hasSelection() const { return cursorAfter != anchorAfter; }
    [[nodiscard]] bool selectionChanged() const;
    [[nodiscard]] bool cursorMoved() const { return cursorBefore != cursorAfter; }
};

// What an input method is composing at the caret: its text, its own caret in
// it and whether it shows one, and the formats it asks for (their starts
// counted from the start of what is composed).
struct Composition {
    QString text;
    int cursor = 0;
    bool cursorShown = true;
    QList<QTextLayout::FormatRange> formats;

    friend bool operator==(const Composition&, const Composition&) = default;
};

// What a key does to a single-line box: worked out by EditForKey from the
// key and the editing state alone, carried out by LineEditing::apply.
struct KeyEdit {
    enum class Action {
        None,          // not the box's key: the window may use it
        Undo,
        Redo,
        Cut,           // the selection, which goes to the clipboard
        Copy,
        Paste,         // `text`, from the clipboard
        PastePrimary,  // `text`, from the primary selection
        SelectAll,
        MoveTo,        // the caret to `to`, nothing selected
        SelectTo,      // the caret to `to`, the anchor where it is
        Backspace,     // the selection, or the code point before the caret
        Delete,        // the selection, or the character after the caret
        DeleteWordTo,  // the selection, or from the caret to `to` as if selected so
        CutToEnd,      // from the caret to the end, which goes to the clipboard
        CutLine,       // the whole line, which goes to the clipboard
        Type,          // `text` in place of the selection
    };
    KeyEdit() = default;
    KeyEdit(Action action, int to = 0, QString text = {}) : action(action), to(to), text(std::move(text)) {}

    Action action = Action::None;
    int to = 0;
    QString text;

    // Whether what the edit removes is what goes to the clipboard.
    [[nodiscard]] bool cuts() const {
        return action == Action::Cut || action == Action::CutToEnd || action == Action::CutLine;
    }
    friend bool operator==(const KeyEdit&, const KeyEdit&) = default;
};

// Where cut and copied text goes and pasted text comes from: the desktop's
// clipboard and primary selection.
class Clipboard {
public:
    [[nodiscard]] virtual QString text(QClipboard::Mode mode) const = 0;
    virtual void setText(const QString& text, QClipboard::Mode mode) = 0;

protected:
    ~Clipboard() = default;
};

class DesktopClipboard final : public Clipboard {
public:
    [[nodiscard]] QString text(QClipboard::Mode mode) const override;
    void setText(const QString& text, QClipboard::Mode mode) override;
};

class KeyBindings;

class LineEditing {
public:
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
    [[nodiscard]] const Composition& composition() const { return composition_; }
    [[nodiscard]] bool composing() const { return !composition_.text.isEmpty(); }
    // Whether the text reads from right to left: its first letter of a strong
    // direction does, as the toolkit's line edit decides how to lay it out.
    [[nodiscard]] bool isRightToLeft() const;

    // Replaces the whole text, the caret at `cursor`, nothing selected or
    // composed. Not undoable: the history is cleared.
    [[nodiscard]] LineChange setText(const QString& text, int cursor);
    // Adds text at the end with the caret after it. Not undoable either.
    [[nodiscard]] LineChange append(const QString& text);
    // Sets text[start, end) to `text`, as a screen reader sets text, with the
    // caret after it. Not undoable either, as the toolkit's line edit and the
    // Windows program's edit control take such a text as set, not typed.
    [[nodiscard]] LineChange setSpan(int start, int end, const QString& text);

    // The caret and the selection. Each ends a composition first, keeping
    // what was composed where it was typed.
    [[nodiscard]] LineChange moveCursor(int position, bool keepAnchor);
    [[nodiscard]] LineChange select(int anchor, int cursor);
    [[nodiscard]] LineChange selectAll();
    [[nodiscard]] LineChange deselect();
    // The word a double-click selects, [start, end) of wordAt.
    [[nodiscard]] LineChange selectWordAt(int position);
    // A drag after a double-click, which selected `word`: the selection grows
    // by whole words to the one at `position`.
    [[nodiscard]] LineChange selectWordsTo(std::pair<int, int> word, int position);

    // Edits the user can undo. `paste` puts text in place of the selection as
    // a step of its own, and nothing when the text is empty; `pasteAtCaret`
    // puts it at the caret, leaving what was selected, as a middle click
    // does; `deleteSelection` takes the selection out as a step of its own.
    [[nodiscard]] LineChange paste(const QString& text);
    [[nodiscard]] LineChange pasteAtCaret(const QString& text);
    [[nodiscard]] LineChange deleteSelection();
    // Carries out what a key does.
    [[nodiscard]] LineChange apply(const KeyEdit& edit);
    // A key press on a desktop with `bindings`, the clipboard's text going
    // and coming through `clipboard`; nothing when the key is not the box's.
    [[nodiscard]] std::optional<LineChange> press(const QKeyEvent& key, const KeyBindings& bindings,
                                                  Clipboard& clipboard);

    [[nodiscard]] bool isUndoAvailable() const { return undoState_ > 0; }
    [[nodiscard]] bool isRedoAvailable() const { return undoState_ < history_.size(); }
    [[nodiscard]] LineChange undo();
    [[nodiscard]] LineChange redo();
    // Characters the history holds, for its bound.
    [[nodiscard]] qsizetype historySize() const { return historySize_; }

    // An input method's event: what it commits, what it replaces, and what
    // it now composes at the caret.
    [[nodiscard]] LineChange inputMethod(const QInputMethodEvent& event);
    // Ends a composition the input method did not commit: what was composed
    // stays where it was typed.
    [[nodiscard]] LineChange commitComposition();
    // The answer to an input method's question about the text: the text
    // around the caret, not all of it, with the caret, the anchor and the
    // selection in it. Nothing for a question about the widget (its place, its font).
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const;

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
    // The toolkit's undo commands, each standing for a run of its
    // one-character commands: the text typed at a place, taken off before a
    // place (Backspace) or after it (Delete), a selection taken out with the
    // caret at its end or at its start, the selection before an edit, and the
    // caret and selection where one run of edits ended and the next began.
    // Undo and redo walk them by the toolkit's rules, which decide where a
    // step ends from the kinds of two neighbouring commands.
    enum class Command { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
    struct Step {
        Command command;
        int position = 0;  // text commands: where the text was
        QString text;
        int cursor = 0;  // selections: the caret and the anchor
        int anchor = 0;
    };

    // ---- one operation, begun and ended
    void begin();
    [[nodiscard]] LineChange end();
    // Every change of the text passes here: it is applied, and the span it
    // touched joins what the operation has changed.
    void replaceText(int start, int end, const QString& text);

    // ---- the toolkit's steps, which an operation is made of
    void separate() { separator_ = true; }
    void addStep(Step step);
    void removeSelectedText();
    void insertAtCursor(const QString& text);
    void backspace();
    void deleteForward();
    void moveTo(int position, bool keepAnchor);
    void selectEverything();
    void pasteText(const QString& text);
    void undoStep();
    void redoStep();
    void endComposition();
    void clearHistory();
    void trimHistory();

    [[nodiscard]] int clamp(int position) const;

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    Composition composition_;

    std::vector<Step> history_;
    size_t undoState_ = 0;  // history_[undoState_...] have been undone
    bool separator_ = false;
    qsizetype historySize_ = 0;

    // Where the first letter of a strong direction is (-1 for none), once found.
    mutable std::optional<int> firstStrong_;
    mutable bool rightToLeft_ = false;

    // The operation under way: the caret, anchor and composition it began
    // with, and the span of the text it has changed so far, [from, to) in the
    // text as it now is, with what that span held before.
    struct Pending {
        int cursor = 0;
        int anchor = 0;
        Composition composition;
        bool changed = false;
        int from = 0;
        int to = 0;
        QString removed;
        int edits = 0;
        QString inserted;  // by the last edit
        bool takenOver = false;
    } pending_;
};

// The keys a desktop binds to the toolkit's standard editing actions, and
// whether they are Windows' or X11's (whose family takes in KDE's and GNOME's).
class KeyBindings {
public:
    enum class Scheme { Windows, X11 };
    using Binding = std::pair<QKeySequence::StandardKey, QKeyCombination>;

    // The bindings of the desktop the program runs on, which the toolkit's
    // own line edit follows.
    static KeyBindings Desktop();
    // A desktop given by its bindings, for a desktop other than this one.
    KeyBindings(Scheme scheme, std::vector<Binding> bindings)
        : scheme_(scheme), bindings_(std::move(bindings)) {}

    [[nodiscard]] Scheme scheme() const { return scheme_; }
    [[nodiscard]] bool matches(const QKeyEvent& key, QKeySequence::StandardKey standard) const;

private:
    KeyBindings(Scheme scheme) : scheme_(scheme) {}

    Scheme scheme_;
    std::optional<std::vector<Binding>> bindings_;  // none: the desktop's own
};

// The edit `key` makes in `editing` on a desktop with `bindings`, as the
// toolkit's line edit maps its keys: the bindings first, then Backspace with
// Ctrl, then typed text. The box parts from the line edit where the line edit
// does what no other field of the user's desktops does, and the Windows
// program's edit control and the desktops' own fields agree:
// - Ctrl+Home, Ctrl+End and their Shift forms move and select, as Home and End;
// - Ctrl+Backspace, Ctrl+Shift+Backspace and Ctrl+Delete delete the
//   selection when there is one, and nothing at the end they would go to;
// - Super with a letter types nothing.
[[nodiscard]] KeyEdit EditForKey(const QKeyEvent& key, const LineEditing& editing, const KeyBindings& bindings);

}  // namespace ui
