#include "ui/qt/line_editing.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextCharFormat>

#include <algorithm>

namespace ui {

namespace {

// Text examined around a position to move by characters or words; made four
// times longer until the move ends inside it.
constexpr int kWindow = 256;
// What an input method is told of the text around the caret.
constexpr int kSurrounding = 256;

// Moves from `position` with the toolkit's rule for `mode` in a layout of
// the text around it (nothing is laid out or shaped for it), in a window that
// grows until the move ends inside it.
int NextPosition(const QString& text, int position, QTextLayout::CursorMode mode) {
    const int size = static_cast<int>(text.size());
    for (int reach = kWindow;; reach *= 4) {
        const auto [from, to] = SpanAround(text, position, 8, reach);
        const QTextLayout window(text.mid(from, to - from));
        const int next = from + window.nextCursorPosition(position - from, mode);
        if (next < to || to == size)
            return next;
    }
}

int PreviousPosition(const QString& text, int position, QTextLayout::CursorMode mode) {
    for (int reach = kWindow;; reach *= 4) {
        const auto [from, to] = SpanAround(text, position, reach, 8);
        const QTextLayout window(text.mid(from, to - from));
        const int previous = from + window.previousCursorPosition(position - from, mode);
        if (previous > from || from == 0)
            return previous;
    }
}

// Whether `text` holds a letter of a strong direction or an isolate's mark,
// either of which can decide the direction of a text it is part of.
bool DecidesDirection(QStringView text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char32_t code = CodePointAt(text, at);
        if (QChar::requiresSurrogates(code))
            ++at;
        switch (QChar::direction(code)) {
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// What an input method composes, from its event's attributes.
Composition ComposedBy(const QInputMethodEvent& event) {
    Composition composed;
    composed.text = event.preeditString();
    composed.cursor = static_cast<int>(composed.text.size());
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            composed.cursor = std::clamp(attribute.start, 0, static_cast<int>(composed.text.size()));
            composed.cursorShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                composed.formats.append({attribute.start, attribute.length, format});
        }
    }
    if (composed.text.isEmpty())
        return {};
    return composed;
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

char32_t CodePointAt(QStringView text, qsizetype position) {
    const QChar unit = text.at(position);
    if (unit.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(position + 1));
    return unit.isSurrogate() ? char32_t{QChar::ReplacementCharacter} : unit.unicode();
}

QString DesktopClipboard::text(QClipboard::Mode mode) const {
    return QGuiApplication::clipboard()->text(mode);
}

void DesktopClipboard::setText(const QString& text, QClipboard::Mode mode) {
    QGuiApplication::clipboard()->setText(text, mode);
}

bool LineChange::selectionChanged() const {
    if (!hadSelection() && !hasSelection())
        return false;
    return std::minmax(cursorBefore, anchorBefore) != std::minmax(cursorAfter, anchorAfter);
}

QString LineEditing::selectedText() const {
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

int LineEditing::clamp(int position) const {
    return std::clamp(position, 0, size());
}

bool LineEditing::isRightToLeft() const {
    if (!firstStrong_) {
        // As QString::isRightToLeft finds it, remembering where, so that an
        // edit after it need not look again.
        firstStrong_ = -1;
        rightToLeft_ = false;
        int isolates = 0;
        for (int at = 0; at < size();) {
            const char32_t code = CodePointAt(text_, at);
            const QChar::Direction direction = QChar::direction(code);
            if (direction == QChar::DirRLI || direction == QChar::DirLRI || direction == QChar::DirFSI) {
                ++isolates;
            } else if (direction == QChar::DirPDI) {
                isolates = std::max(0, isolates - 1);
            } else if (isolates == 0
                       && (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL)) {
                firstStrong_ = at;
                rightToLeft_ = direction != QChar::DirL;
                break;
            }
            at += QChar::requiresSurrogates(code) ? 2 : 1;
        }
    }
    return rightToLeft_;
}

// ------------------------------------------------------------ one operation

void LineEditing::begin() {
    pending_ = Pending{};
    pending_.cursor = cursor_;
    pending_.anchor = anchor_;
    pending_.composition = composition_;
}

LineChange LineEditing::end() {
    LineChange change;
    change.cursorBefore = pending_.cursor;
    change.anchorBefore = pending_.anchor;
    change.cursorAfter = cursor_;
    change.anchorAfter = anchor_;
    change.composition = !(pending_.composition == composition_);
    change.compositionTakenOver = pending_.takenOver;
    // What one edit put in is that edit's own text, shared rather than copied
    // out of the text again: a paste of a megabyte is not copied twice.
    if (pending_.changed)
        change.text = TextChange{pending_.from, std::move(pending_.removed),
                                 pending_.edits == 1 ? pending_.inserted
                                                     : text_.mid(pending_.from, pending_.to - pending_.from)};
    pending_ = Pending{};
    return change;
}

void LineEditing::replaceText(int start, int end, const QString& text) {
    // Outside the span changed so far the text is still what it was, so the
    // span grows by what it was there.
    Pending& p = pending_;
    if (!p.changed) {
        p.changed = true;
        p.from = start;
        p.to = start;
        p.removed.clear();
    }
    p.inserted = text;
    ++p.edits;
    const int from = std::min(p.from, start);
    const int to = std::max(p.to, end);
    if (from < p.from)
        p.removed.prepend(text_.mid(from, p.from - from));
    if (to > p.to)
        p.removed.append(text_.mid(p.to, to - p.to));
    p.from = from;
    p.to = to - (end - start) + static_cast<int>(text.size());

    // The letter that decides the text's direction stays where it is after
    // an edit behind it, and moves with an edit before it that neither puts
    // in nor takes out anything that decides; otherwise it is looked for anew.
    if (firstStrong_ && (*firstStrong_ < 0 || start <= *firstStrong_)) {
        const bool before = *firstStrong_ < 0 || end <= *firstStrong_;
        if (before && !DecidesDirection(text) && !DecidesDirection(QStringView(text_).mid(start, end - start)))
            *firstStrong_ += *firstStrong_ < 0 ? 0 : static_cast<int>(text.size()) - (end - start);
        else
            firstStrong_.reset();
    }
    text_.replace(start, end - start, text);
}

// ------------------------------------------------------------ the toolkit's steps

void LineEditing::addStep(Step step) {
    // What was undone can no longer be redone.
    for (size_t at = undoState_; at < history_.size(); ++at)
        historySize_ -= history_[at].text.size();
    history_.resize(undoState_);
    if (separator_ && undoState_ > 0 && history_.back().command != Command::Separator)
        history_.push_back(Step{Command::Separator, 0, {}, cursor_, anchor_});
    separator_ = false;
    historySize_ += step.text.size();
    // A command that continues the last one of its kind joins it: the
    // toolkit keeps one command per character, walked one kind at a time.
    Step* last = history_.empty() ? nullptr : &history_.back();
    const int length = static_cast<int>(step.text.size());
    if (last && last->command == step.command && step.command == Command::Insert
        && last->position + last->text.size() == step.position) {
        last->text += step.text;
    } else if (last && last->command == step.command && step.command == Command::Remove
               && step.position + length == last->position) {
        last->text.prepend(step.text);
        last->position = step.position;
    } else if (last && last->command == step.command && step.command == Command::Delete
               && step.position == last->position) {
        last->text += step.text;
    } else {
        history_.push_back(std::move(step));
    }
    undoState_ = history_.size();
    trimHistory();
}

void LineEditing::removeSelectedText() {
    if (!hasSelection())
        return;
    separate();
    addStep(Step{Command::SetSelection, 0, {}, cursor_, anchor_});
    const int start = selectionStart();
    const int end = selectionEnd();
    // With the caret at the selection's start, the toolkit takes the text out
    // so that undo brings the caret back there; either way the selection
    // before it comes back with the step above.
    const Command command = cursor_ == start ? Command::DeleteSelection : Command::RemoveSelection;
    addStep(Step{command, start, text_.mid(start, end - start)});
    replaceText(start, end, QString());
    cursor_ = anchor_ = start;
}

void LineEditing::insertAtCursor(const QString& text) {
    if (text.isEmpty())
        return;
    addStep(Step{Command::Insert, cursor_, text});
    replaceText(cursor_, cursor_, text);
    cursor_ = anchor_ = cursor_ + static_cast<int>(text.size());
}

void LineEditing::backspace() {
    if (hasSelection()) {
        removeSelectedText();
        return;
    }
    if (cursor_ == 0)
        return;
    // The toolkit steps the caret back onto the last code unit before it
    // records the step, so a run that begins here begins there.
    const int to = cursor_;
    const int from = previousCodePoint(to);
    cursor_ = anchor_ = to - 1;
    addStep(Step{Command::Remove, from, text_.mid(from, to - from)});
    replaceText(from, to, QString());
    cursor_ = anchor_ = from;
}

void LineEditing::deleteForward() {
    if (hasSelection()) {
        removeSelectedText();
        return;
    }
    const int to = nextCharacter(cursor_);
    if (to == cursor_)
        return;
    addStep(Step{Command::Delete, cursor_, text_.mid(cursor_, to - cursor_)});
    replaceText(cursor_, to, QString());
}

void LineEditing::moveTo(int position, bool keepAnchor) {
    endComposition();
    position = clamp(position);
    if (position != cursor_)
        separate();
    if (!keepAnchor)
        anchor_ = position;
    cursor_ = position;
}

void LineEditing::endComposition() {
    if (!composing())
        return;
    // As though the method had committed it: typed in place of the selection.
    const QString composed = composition_.text;
    composition_ = {};
    pending_.takenOver = true;
    removeSelectedText();
    insertAtCursor(composed);
}

void LineEditing::clearHistory() {
    history_.clear();
    undoState_ = 0;
    separator_ = false;
    historySize_ = 0;
}

void LineEditing::trimHistory() {
    size_t dropped = 0;
    while (historySize_ > kHistoryBudget && history_.size() - dropped > 1) {
        historySize_ -= history_[dropped].text.size();
        ++dropped;
    }
    // Never starting with the end of a step: a separator first is dropped too.
    while (dropped < history_.size() && dropped > 0 && history_[dropped].command == Command::Separator)
        ++dropped;
    if (dropped == 0)
        return;
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(dropped));
    undoState_ -= std::min(undoState_, dropped);
}

// ------------------------------------------------------------ operations

LineChange LineEditing::setText(const QString& text, int cursor) {
    begin();
    composition_ = {};
    replaceText(0, size(), text);
    cursor_ = anchor_ = clamp(cursor);
    clearHistory();
    LineChange change = end();
    change.replaced = true;
    return change;
}

LineChange LineEditing::append(const QString& text) {
    return setSpan(size(), size(), text);
}

LineChange LineEditing::setSpan(int start, int end, const QString& text) {
    begin();
    composition_ = {};
    start = clamp(start);
    end = std::clamp(end, start, size());
    replaceText(start, end, text);
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    clearHistory();
    return this->end();
}

LineChange LineEditing::moveCursor(int position, bool keepAnchor) {
    return apply({keepAnchor ? KeyEdit::Action::SelectTo : KeyEdit::Action::MoveTo, position});
}

LineChange LineEditing::select(int anchor, int cursor) {
    begin();
    endComposition();
    anchor_ = clamp(anchor);
    cursor_ = clamp(cursor);
    return end();
}

LineChange LineEditing::selectAll() {
    return apply({KeyEdit::Action::SelectAll});
}

void LineEditing::selectEverything() {
    endComposition();
    cursor_ = anchor_ = 0;
    moveTo(size(), true);
}

LineChange LineEditing::deselect() {
    begin();
    endComposition();
    anchor_ = cursor_;
    return end();
}

LineChange LineEditing::selectWordAt(int position) {
    begin();
    endComposition();
    const auto [start, wordEnd] = wordAt(position);
    moveTo(start, false);
    moveTo(wordEnd, true);
    return end();
}

LineChange LineEditing::selectWordsTo(std::pair<int, int> word, int position) {
    begin();
    const auto [first, last] = word;
    const auto [start, wordEnd] = wordAt(position);
    if (position < first) {
        anchor_ = clamp(last);
        moveTo(start, true);
    } else {
        anchor_ = clamp(first);
        moveTo(std::max(wordEnd, last), true);
    }
    return end();
}

LineChange LineEditing::paste(const QString& text) {
    return apply({KeyEdit::Action::Paste, 0, text});
}

LineChange LineEditing::pasteAtCaret(const QString& text) {
    begin();
    endComposition();
    anchor_ = cursor_;
    pasteText(text);
    return end();
}

void LineEditing::pasteText(const QString& text) {
    // An empty clipboard leaves the selection, as in the desktops' fields.
    if (text.isEmpty())
        return;
    separate();
    removeSelectedText();
    insertAtCursor(text);
    separate();
}

LineChange LineEditing::deleteSelection() {
    begin();
    removeSelectedText();
    separate();
    return end();
}

LineChange LineEditing::apply(const KeyEdit& edit) {
    using Action = KeyEdit::Action;
    begin();
    switch (edit.action) {
    case Action::None:
    case Action::Copy:
        break;
    case Action::Undo:
        undoStep();
        break;
    case Action::Redo:
        redoStep();
        break;
    case Action::Cut:
        if (hasSelection())
            deleteForward();
        break;
    case Action::Paste:
    case Action::PastePrimary:
        pasteText(edit.text);
        break;
    case Action::SelectAll:
        selectEverything();
        break;
    case Action::MoveTo:
        moveTo(edit.to, false);
        break;
    case Action::SelectTo:
        moveTo(edit.to, true);
        break;
    case Action::Backspace:
        backspace();
        break;
    case Action::Delete:
        deleteForward();
        break;
    case Action::DeleteWordTo:
        if (!hasSelection())
            moveTo(edit.to, true);
        if (hasSelection())
            deleteForward();
        break;
    case Action::CutToEnd:
    case Action::CutLine:
        // The text to go, selected with the caret at its end, then deleted,
        // so that undo brings it back so.
        endComposition();
        anchor_ = edit.action == Action::CutLine ? 0 : cursor_;
        cursor_ = size();
        deleteForward();
        break;
    case Action::Type:
        removeSelectedText();
        insertAtCursor(edit.text);
        break;
    }
    return end();
}

std::optional<LineChange> LineEditing::press(const QKeyEvent& key, const KeyBindings& bindings,
                                             Clipboard& clipboard) {
    using Action = KeyEdit::Action;
    KeyEdit edit = EditForKey(key, *this, bindings);
    if (edit.action == Action::None)
        return std::nullopt;
    if (edit.action == Action::Copy && hasSelection())
        clipboard.setText(selectedText(), QClipboard::Clipboard);
    if (edit.action == Action::Paste || edit.action == Action::PastePrimary)
        edit.text = clipboard.text(edit.action == Action::Paste ? QClipboard::Clipboard : QClipboard::Selection);
    LineChange change = apply(edit);
    if (edit.cuts() && change.text && !change.text->removed.isEmpty())
        clipboard.setText(change.text->removed, QClipboard::Clipboard);
    // After every key of its own but typing, as in the toolkit's line edit.
    change.offersSelection = edit.action != Action::Type;
    return change;
}

// ------------------------------------------------------------ undo

LineChange LineEditing::undo() {
    return apply({KeyEdit::Action::Undo});
}

LineChange LineEditing::redo() {
    return apply({KeyEdit::Action::Redo});
}

void LineEditing::undoStep() {
    endComposition();
    if (isUndoAvailable()) {
        // The toolkit's walk: back over commands of one kind, and on over a
        // selection's, until the kind changes or a run of edits began there.
        anchor_ = cursor_;
        while (undoState_ > 0) {
            const Step& step = history_[--undoState_];
            const int length = static_cast<int>(step.text.size());
            switch (step.command) {
            case Command::Separator:
                continue;
            case Command::Insert:
                replaceText(step.position, step.position + length, QString());
                cursor_ = anchor_ = step.position;
                break;
            case Command::Remove:
            case Command::RemoveSelection:
                replaceText(step.position, step.position, step.text);
                cursor_ = anchor_ = step.position + length;
                break;
            case Command::Delete:
            case Command::DeleteSelection:
                replaceText(step.position, step.position, step.text);
                cursor_ = anchor_ = step.position;
                break;
            case Command::SetSelection:
                cursor_ = clamp(step.cursor);
                anchor_ = clamp(step.anchor);
                break;
            }
            if (undoState_ == 0)
                break;
            const Command next = history_[undoState_ - 1].command;
            if (next != step.command && next < Command::RemoveSelection
                && (step.command < Command::RemoveSelection || next == Command::Separator))
                break;
        }
    }
}

void LineEditing::redoStep() {
    endComposition();
    if (isRedoAvailable()) {
        anchor_ = cursor_;
        while (undoState_ < history_.size()) {
            const Step& step = history_[undoState_++];
            const int length = static_cast<int>(step.text.size());
            switch (step.command) {
            case Command::Insert:
                replaceText(step.position, step.position, step.text);
                cursor_ = anchor_ = step.position + length;
                break;
            case Command::Remove:
            case Command::Delete:
            case Command::RemoveSelection:
            case Command::DeleteSelection:
                replaceText(step.position, step.position + length, QString());
                cursor_ = anchor_ = step.position;
                break;
            case Command::Separator:
            case Command::SetSelection:
                // Where the caret and the selection were when that run began.
                cursor_ = clamp(step.cursor);
                anchor_ = clamp(step.anchor);
                break;
            }
            if (undoState_ == history_.size())
                break;
            const Command next = history_[undoState_].command;
            if (next != step.command && step.command < Command::RemoveSelection && next != Command::Separator
                && (next < Command::RemoveSelection || step.command == Command::Separator))
                break;
        }
    }
}

// ------------------------------------------------------------ input methods

LineChange LineEditing::inputMethod(const QInputMethodEvent& event) {
    begin();
    const Composition composed = ComposedBy(event);
    // Input replaces the selection, as typing does; so does the first
    // composition over it.
    if (!event.commitString().isEmpty() || composed.text != composition_.text || event.replacementLength() > 0)
        removeSelectedText();
    int after = cursor_;  // where the caret goes when nothing is committed
    if (event.replacementStart() <= 0)
        after += static_cast<int>(event.commitString().size())
                 - std::min(-event.replacementStart(), event.replacementLength());
    cursor_ = anchor_ = clamp(cursor_ + event.replacementStart());
    if (event.replacementLength() > 0) {
        anchor_ = clamp(cursor_ + event.replacementLength());
        removeSelectedText();
    }
    if (!event.commitString().isEmpty())
        insertAtCursor(event.commitString());
    else
        cursor_ = anchor_ = clamp(after);
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        cursor_ = clamp(attribute.start + attribute.length);
        anchor_ = attribute.length != 0 ? clamp(attribute.start) : cursor_;
    }
    composition_ = composed;
    return end();
}

LineChange LineEditing::commitComposition() {
    begin();
    endComposition();
    return end();
}

QVariant LineEditing::inputMethodQuery(Qt::InputMethodQuery query) const {
    const int from = std::max(0, cursor_ - kSurrounding);
    const int to = std::min(size(), cursor_ + kSurrounding);
    switch (query) {
    case Qt::ImCursorPosition:
        return cursor_ - from;
    case Qt::ImAnchorPosition:
        return std::clamp(anchor_, from, to) - from;
    case Qt::ImSurroundingText:
        return text_.mid(from, to - from);
    case Qt::ImCurrentSelection: {
        const int start = std::max(selectionStart(), from);
        return text_.mid(start, std::min(selectionEnd(), to) - start);
    }
    case Qt::ImAbsolutePosition:
        return cursor_;
    case Qt::ImTextBeforeCursor:
        return text_.mid(from, cursor_ - from);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, to - cursor_);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNone);
    case Qt::ImReadOnly:
        return false;
    default:
        return {};
    }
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

KeyBindings KeyBindings::Desktop() {
    // Only X11's family binds a key to deleting to the end of the line. The
    // desktop's theme is the program's for its whole run.
    static const bool x11 = !QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
    return KeyBindings(x11 ? Scheme::X11 : Scheme::Windows);
}

bool KeyBindings::matches(const QKeyEvent& key, QKeySequence::StandardKey standard) const {
    if (!bindings_)
        return key.matches(standard);
    // As QKeyEvent::matches: the keypad and a group switch make no difference.
    const int pressed = (key.modifiers() | key.key()) & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return std::any_of(bindings_->begin(), bindings_->end(), [&](const Binding& binding) {
        return binding.first == standard && binding.second.toCombined() == pressed;
    });
}

namespace {

// Whether a key's text is typed, as the toolkit's line edit decides
// (QInputControl::isAcceptableInput), except with Super, which types nothing.
bool IsTypedText(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty() || key.modifiers() & Qt::MetaModifier)
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    if (key.modifiers() == Qt::ControlModifier || key.modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

KeyEdit EditForKey(const QKeyEvent& key, const LineEditing& editing, const KeyBindings& bindings) {
    using Action = KeyEdit::Action;
    using Key = QKeySequence::StandardKey;
    const auto is = [&](Key standard) { return bindings.matches(key, standard); };
    const auto isAny = [&](std::initializer_list<Key> standards) {
        return std::any_of(standards.begin(), standards.end(), is);
    };
    const auto to = [](Action action, int position) { return KeyEdit{action, position, {}}; };
    const int cursor = editing.cursor();
    const int size = editing.size();
    // As in the toolkit's line edit, the arrows follow the way the whole text
    // reads: in a text that reads from right to left, Right goes back in it.
    const bool forward = !editing.isRightToLeft();
    const auto byCharacter = [&](bool right) {
        return right == forward ? editing.nextCharacter(cursor) : editing.previousCharacter(cursor);
    };
    const auto byWord = [&](bool right) {
        return right == forward ? editing.nextWord(cursor) : editing.previousWord(cursor);
    };

    if (is(Key::Undo))
        return {Action::Undo};
    if (is(Key::Redo))
        return {Action::Redo};
    if (is(Key::SelectAll))
        return {Action::SelectAll};
    if (is(Key::Copy))
        return {Action::Copy};
    if (is(Key::Paste)) {
        // X11's Ctrl+Shift+Insert pastes the primary selection.
        const bool primary = bindings.scheme() == KeyBindings::Scheme::X11 && key.key() == Qt::Key_Insert
                             && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        return {primary ? Action::PastePrimary : Action::Paste};
    }
    if (is(Key::Cut))
        return {Action::Cut};
    if (is(Key::DeleteEndOfLine))
        return {Action::CutToEnd};
    if (const bool next = is(Key::MoveToNextChar); next || is(Key::MoveToPreviousChar)) {
        // A selection ends at its end or start, as Right or Left say, with
        // X11's keys; with Windows' it goes and the caret moves on from
        // where it was.
        if (editing.hasSelection() && bindings.scheme() != KeyBindings::Scheme::Windows)
            return to(Action::MoveTo, next ? editing.selectionEnd() : editing.selectionStart());
        return to(Action::MoveTo, byCharacter(next));
    }
    if (const bool next = is(Key::SelectNextChar); next || is(Key::SelectPreviousChar))
        return to(Action::SelectTo, byCharacter(next));
    if (const bool next = is(Key::MoveToNextWord); next || is(Key::MoveToPreviousWord))
        return to(Action::MoveTo, byWord(next));
    if (const bool next = is(Key::SelectNextWord); next || is(Key::SelectPreviousWord))
        return to(Action::SelectTo, byWord(next));
    // The line edit binds Home and End alone; the box their Ctrl forms too.
    if (isAny({Key::MoveToStartOfLine, Key::MoveToStartOfBlock, Key::MoveToStartOfDocument}))
        return to(Action::MoveTo, 0);
    if (isAny({Key::MoveToEndOfLine, Key::MoveToEndOfBlock, Key::MoveToEndOfDocument}))
        return to(Action::MoveTo, size);
    if (isAny({Key::SelectStartOfLine, Key::SelectStartOfBlock, Key::SelectStartOfDocument}))
        return to(Action::SelectTo, 0);
    if (isAny({Key::SelectEndOfLine, Key::SelectEndOfBlock, Key::SelectEndOfDocument}))
        return to(Action::SelectTo, size);
    if (is(Key::Delete))
        return {Action::Delete};
    if (is(Key::DeleteEndOfWord))
        return to(Action::DeleteWordTo, editing.nextWord(cursor));
    if (is(Key::DeleteStartOfWord))
        return to(Action::DeleteWordTo, editing.previousWord(cursor));
    if (is(Key::DeleteCompleteLine))
        return {Action::CutLine};
    if (key.key() == Qt::Key_Backspace) {
        // With Ctrl in any other form (Ctrl+Shift), a word back, as the line
        // edit has it.
        if (key.modifiers() & Qt::ControlModifier)
            return to(Action::DeleteWordTo, editing.previousWord(cursor));
        return {Action::Backspace};
    }
    if (IsTypedText(key))
        return {Action::Type, 0, key.text()};
    // Enter, Esc, Tab, Up, Down and the rest are not the box's.
    return {};
}

}  // namespace ui
