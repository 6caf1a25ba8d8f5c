#include "ui/qt/line_editing.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextLayout>

#include <algorithm>

namespace ui {

namespace {

// Text examined around a position to move by characters or words; doubled
// until the move ends inside it.
constexpr int kWindow = 256;

// The toolkit finds graphemes and words in a layout's text; nothing is laid
// out or shaped for it. `from` is where the window starts in the whole text.
struct TextWindow {
    TextWindow(const QString& text, int from, int to) : layout(text.mid(from, to - from)), from(from) {}
    QTextLayout layout;
    int from;
};

// Moves from `position` with the toolkit's rule for `mode`, in a window that
// grows until the move ends inside it, so that only the text around the
// caret is looked at.
int NextPosition(const QString& text, int position, QTextLayout::CursorMode mode) {
    const int size = static_cast<int>(text.size());
    for (int reach = kWindow;; reach *= 4) {
        const auto [from, to] = SpanAround(text, position, 8, reach);
        TextWindow window(text, from, to);
        const int next = from + window.layout.nextCursorPosition(position - from, mode);
        if (next < to || to == size)
            return next;
    }
}

int PreviousPosition(const QString& text, int position, QTextLayout::CursorMode mode) {
    for (int reach = kWindow;; reach *= 4) {
        const auto [from, to] = SpanAround(text, position, reach, 8);
        TextWindow window(text, from, to);
        const int previous = from + window.layout.previousCursorPosition(position - from, mode);
        if (previous > from || from == 0)
            return previous;
    }
}

}  // namespace

std::pair<int, int> SpanAround(const QString& text, int position, int before, int after) {
    const int size = static_cast<int>(text.size());
    int from = std::max(0, position - before);
    int to = std::min(size, position + after);
    if (from > 0 && text.at(from).isLowSurrogate())
        --from;
    if (to < size && text.at(to).isLowSurrogate())
        ++to;
    return {from, to};
}

QString LineEditing::selectedText() const {
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

int LineEditing::clamp(int position) const {
    return std::clamp(position, 0, size());
}

LineEditing::TextChange LineEditing::setText(const QString& text, int cursor) {
    TextChange change{0, text_, text};
    text_ = text;
    cursor_ = anchor_ = clamp(cursor);
    clearHistory();
    return change;
}

LineEditing::TextChange LineEditing::append(const QString& text) {
    TextChange change{size(), QString(), text};
    text_ += text;
    cursor_ = anchor_ = size();
    clearHistory();
    return change;
}

std::optional<LineEditing::TextChange> LineEditing::replace(int start, int end, const QString& text, EditKind kind,
                                                            std::optional<Selection> undoSelection) {
    start = clamp(start);
    end = std::clamp(end, start, size());
    if (start == end && text.isEmpty())
        return std::nullopt;
    const auto [anchorBefore, cursorBefore] = undoSelection.value_or(Selection{anchor_, cursor_});
    record(Step{start, text_.mid(start, end - start), text, cursorBefore, anchorBefore, kind});
    return apply(start, end, text);
}

LineEditing::TextChange LineEditing::apply(int start, int end, const QString& text) {
    TextChange change{start, text_.mid(start, end - start), text};
    text_.replace(start, end - start, text);
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    return change;
}

void LineEditing::moveCursor(int position, bool keepAnchor) {
    position = clamp(position);
    if (position != cursor_)
        separate();
    cursor_ = position;
    if (!keepAnchor)
        anchor_ = position;
}

void LineEditing::setSelection(int anchor, int cursor) {
    anchor_ = clamp(anchor);
    cursor_ = clamp(cursor);
    separate();
}

// ------------------------------------------------------------ undo

void LineEditing::clearHistory() {
    history_.clear();
    undoneFrom_ = 0;
    separated_ = true;
}

bool LineEditing::continues(const Step& last, const Step& step) const {
    if (separated_ || last.kind != step.kind)
        return false;
    switch (step.kind) {
    case EditKind::Typing:
        // Typed on at the end of what the run typed.
        return step.removed.isEmpty() && last.position + last.inserted.size() == step.position;
    case EditKind::Backspacing:
        // Taken off just before what the run took off.
        return step.inserted.isEmpty() && last.inserted.isEmpty()
               && step.position + step.removed.size() == last.position;
    case EditKind::Deleting:
        // Taken off just after the caret, where the run left it.
        return step.inserted.isEmpty() && last.inserted.isEmpty() && step.position == last.position;
    case EditKind::Other:
        return false;
    }
    return false;
}

void LineEditing::record(Step step) {
    history_.resize(undoneFrom_);  // what was undone can no longer be redone
    if (!history_.empty() && continues(history_.back(), step)) {
        Step& last = history_.back();
        switch (step.kind) {
        case EditKind::Typing:
            last.inserted += step.inserted;
            break;
        case EditKind::Backspacing:
            last.removed.prepend(step.removed);
            last.position = step.position;
            break;
        case EditKind::Deleting:
            last.removed += step.removed;
            break;
        case EditKind::Other:
            break;
        }
    } else {
        history_.push_back(std::move(step));
    }
    undoneFrom_ = history_.size();
    separated_ = false;
    trimHistory();
}

qsizetype LineEditing::historySize() const {
    qsizetype total = 0;
    for (const Step& step : history_)
        total += step.removed.size() + step.inserted.size();
    return total;
}

void LineEditing::trimHistory() {
    qsizetype total = historySize();
    size_t dropped = 0;
    while (total > kHistoryBudget && history_.size() - dropped > 1) {
        total -= history_[dropped].removed.size() + history_[dropped].inserted.size();
        ++dropped;
    }
    if (dropped == 0)
        return;
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(dropped));
    undoneFrom_ -= std::min(undoneFrom_, dropped);
}

std::optional<LineEditing::TextChange> LineEditing::undo() {
    if (!isUndoAvailable())
        return std::nullopt;
    const Step& step = history_[--undoneFrom_];
    TextChange change = apply(step.position, step.position + static_cast<int>(step.inserted.size()), step.removed);
    anchor_ = clamp(step.anchorBefore);
    cursor_ = clamp(step.cursorBefore);
    separated_ = true;  // typing after an undo starts a new step
    return change;
}

std::optional<LineEditing::TextChange> LineEditing::redo() {
    if (!isRedoAvailable())
        return std::nullopt;
    const Step& step = history_[undoneFrom_++];
    separated_ = true;
    return apply(step.position, step.position + static_cast<int>(step.removed.size()), step.inserted);
}

// ------------------------------------------------------------ characters and words

int LineEditing::nextCharacter(int position) const {
    position = clamp(position);
    return position >= size() ? size() : NextPosition(text_, position, QTextLayout::SkipCharacters);
}

int LineEditing::previousCharacter(int position) const {
    position = clamp(position);
    return position <= 0 ? 0 : PreviousPosition(text_, position, QTextLayout::SkipCharacters);
}

int LineEditing::nextWord(int position) const {
    position = clamp(position);
    return position >= size() ? size() : NextPosition(text_, position, QTextLayout::SkipWords);
}

int LineEditing::previousWord(int position) const {
    position = clamp(position);
    return position <= 0 ? 0 : PreviousPosition(text_, position, QTextLayout::SkipWords);
}

int LineEditing::previousCodePoint(int position) const {
    position = clamp(position);
    if (position <= 0)
        return 0;
    if (position >= 2 && text_.at(position - 1).isLowSurrogate() && text_.at(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

std::pair<int, int> LineEditing::wordAt(int position) const {
    // From the start of the word under the pointer to where the next one
    // starts, without the spaces between them.
    position = clamp(position);
    const int start = previousWord(std::min(position + 1, size()));
    int end = nextWord(start);
    while (end > position && end > start && text_.at(end - 1).isSpace())
        --end;
    return {start, end};
}

// ---------------------------------------------------------------- keys

namespace {

bool IsTypedText(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

}  // namespace

bool DesktopHasWindowsKeys() {
    return QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
}

KeyEdit EditForKey(const QKeyEvent& key, const LineEditing& editing, bool windowsKeys) {
    using Action = KeyEdit::Action;
    using Kind = LineEditing::EditKind;
    const auto matches = [&key](QKeySequence::StandardKey binding) { return key.matches(binding); };
    const auto make = [](Action action, int from, int to, QString text = {}, Kind kind = Kind::Other) {
        return KeyEdit{action, from, to, std::move(text), kind};
    };
    const auto simple = [&](Action action) { return make(action, 0, 0); };
    const auto caretTo = [&](Action action, int to) { return make(action, 0, to); };
    const int cursor = editing.cursor();
    const int size = editing.size();
    // As in the toolkit's line edit, the arrows follow the way the whole text
    // reads, which its first letter of a strong direction tells: in a text
    // that reads from right to left, Right goes back in the text.
    const bool rightToLeft = editing.text().isRightToLeft();
    const auto byCharacter = [&](bool onward) {
        return onward != rightToLeft ? editing.nextCharacter(cursor) : editing.previousCharacter(cursor);
    };
    const auto byWord = [&](bool onward) {
        return onward != rightToLeft ? editing.nextWord(cursor) : editing.previousWord(cursor);
    };
    // What Backspace and Delete take: the selection if there is one.
    const auto removeSelectionOr = [&](int from, int to, Kind kind) {
        if (editing.hasSelection())
            return make(Action::Replace, editing.selectionStart(), editing.selectionEnd());
        return make(Action::Replace, from, to, {}, kind);
    };

    if (matches(QKeySequence::Undo))
        return simple(Action::Undo);
    if (matches(QKeySequence::Redo))
        return simple(Action::Redo);
    if (matches(QKeySequence::Cut))
        return simple(Action::Cut);
    if (matches(QKeySequence::Copy))
        return simple(Action::Copy);
    if (matches(QKeySequence::Paste))
        return simple(Action::Paste);
    if (matches(QKeySequence::SelectAll))
        return simple(Action::SelectAll);
    if (matches(QKeySequence::MoveToNextChar) || matches(QKeySequence::MoveToPreviousChar)) {
        // A selection ends at its end or start, as Right or Left say, on
        // desktops of X11's keys; with Windows' keys it goes and the caret
        // moves on from where it was.
        const bool next = matches(QKeySequence::MoveToNextChar);
        if (editing.hasSelection() && !windowsKeys)
            return caretTo(Action::MoveTo, next ? editing.selectionEnd() : editing.selectionStart());
        return caretTo(Action::MoveTo, byCharacter(next));
    }
    if (matches(QKeySequence::SelectNextChar) || matches(QKeySequence::SelectPreviousChar))
        return caretTo(Action::SelectTo, byCharacter(matches(QKeySequence::SelectNextChar)));
    if (matches(QKeySequence::MoveToNextWord) || matches(QKeySequence::MoveToPreviousWord))
        return caretTo(Action::MoveTo, byWord(matches(QKeySequence::MoveToNextWord)));
    if (matches(QKeySequence::SelectNextWord) || matches(QKeySequence::SelectPreviousWord))
        return caretTo(Action::SelectTo, byWord(matches(QKeySequence::SelectNextWord)));
    if (matches(QKeySequence::MoveToStartOfLine) || matches(QKeySequence::MoveToStartOfBlock)
        || matches(QKeySequence::MoveToStartOfDocument))
        return caretTo(Action::MoveTo, 0);
    if (matches(QKeySequence::MoveToEndOfLine) || matches(QKeySequence::MoveToEndOfBlock)
        || matches(QKeySequence::MoveToEndOfDocument))
        return caretTo(Action::MoveTo, size);
    if (matches(QKeySequence::SelectStartOfLine) || matches(QKeySequence::SelectStartOfBlock)
        || matches(QKeySequence::SelectStartOfDocument))
        return caretTo(Action::SelectTo, 0);
    if (matches(QKeySequence::SelectEndOfLine) || matches(QKeySequence::SelectEndOfBlock)
        || matches(QKeySequence::SelectEndOfDocument))
        return caretTo(Action::SelectTo, size);
    if (matches(QKeySequence::DeleteStartOfWord) || matches(QKeySequence::DeleteEndOfWord)) {
        // A selection is what the user means to delete. Otherwise the word
        // goes as though it had been selected from the caret, so undo brings
        // it back selected.
        if (editing.hasSelection())
            return make(Action::Replace, editing.selectionStart(), editing.selectionEnd());
        const bool back = matches(QKeySequence::DeleteStartOfWord);
        return make(Action::RemoveAsSelected, cursor, back ? editing.previousWord(cursor) : editing.nextWord(cursor));
    }
    if (matches(QKeySequence::DeleteEndOfLine)) {
        // Ctrl+K where the desktop binds it: the rest of the line from the
        // caret, whatever is selected, goes to the clipboard and then away.
        // At the end there is no rest: the selection goes, nothing else.
        return cursor < size ? make(Action::CutToEnd, cursor, size) : caretTo(Action::MoveTo, cursor);
    }
    if (key.key() == Qt::Key_Backspace && !(key.modifiers() & ~Qt::ShiftModifier))
        return removeSelectionOr(editing.previousCodePoint(cursor), cursor, Kind::Backspacing);
    if (matches(QKeySequence::Delete))
        return removeSelectionOr(cursor, editing.nextCharacter(cursor), Kind::Deleting);
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && IsTypedText(key.text()))
        return make(Action::Replace, editing.selectionStart(), editing.selectionEnd(), key.text(), Kind::Typing);
    // Enter, Esc, Up, Down and the rest are not the box's.
    return simple(Action::None);
}

}  // namespace ui
