#include "ui/qt/line_editing.h"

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

}  // namespace ui
