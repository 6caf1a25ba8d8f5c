#include "ui/qt/text_items.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

// Whether the finder stands on a boundary that starts or ends an item. Inside
// a run of Chinese, Japanese kanji or punctuation the word finder may break
// between any two characters, but no such break starts or ends a word.
bool OnEdgeOfItem(const QTextBoundaryFinder& finder) {
    return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// From the finder's position, that position included, back to the nearest
// edge of an item; the start of the text is one.
int BackToEdge(QTextBoundaryFinder& finder) {
    while (finder.position() > 0 && !OnEdgeOfItem(finder))
        finder.toPreviousBoundary();
    return static_cast<int>(finder.position());
}

// From the finder's position, that position left out, back to the nearest
// edge of an item, or to the start of the text; -1 from the start itself.
int BackPastEdge(QTextBoundaryFinder& finder) {
    if (finder.position() <= 0)
        return -1;
    do
        finder.toPreviousBoundary();
    while (finder.position() > 0 && !OnEdgeOfItem(finder));
    return static_cast<int>(finder.position());
}

// From the finder's position, that position left out, on to the nearest edge
// of an item, or to the end of the text, which ends the item at the end.
int OnToEdge(QTextBoundaryFinder& finder, int size) {
    if (finder.position() >= size)
        return size;
    while (finder.toNextBoundary() < size && !OnEdgeOfItem(finder)) {
    }
    return static_cast<int>(finder.position());
}

// As OnToEdge, but the end of the text is where nothing follows: -1 from it.
int OnPastEdge(QTextBoundaryFinder& finder, int size) {
    if (finder.position() < 0 || finder.position() >= size)
        return -1;
    do
        finder.toNextBoundary();
    while (finder.position() < size && !OnEdgeOfItem(finder));
    return static_cast<int>(finder.position());
}

}  // namespace

void NotifyAccessibility(QObject* box, const LineChange& change) {
    if (!QAccessible::isActive())
        return;
    if (const std::optional<TextChange>& text = change.text) {
        if (!text->removed.isEmpty() && !text->inserted.isEmpty()) {
            QAccessibleTextUpdateEvent event(box, text->position, text->removed, text->inserted);
            QAccessible::updateAccessibility(&event);
        } else if (!text->removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(box, text->position, text->removed);
            QAccessible::updateAccessibility(&event);
        } else if (!text->inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(box, text->position, text->inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (change.selectionChanged()) {
        // No selection is told as -1 to -1, as the toolkit's line edit tells it.
        const bool any = change.hasSelection();
        const auto [start, end] = std::minmax(change.cursorAfter, change.anchorAfter);
        QAccessibleTextSelectionEvent event(box, any ? start : -1, any ? end : -1);
        event.setCursorPosition(change.cursorAfter);
        QAccessible::updateAccessibility(&event);
    }
    // A caret that moves with a selection is told with the selection, as the
    // toolkit's line edit tells it: a screen reader that heard it twice would
    // speak twice, and one that follows the caret would take a Tab landing
    // (a select-all) for a caret move and never name the box.
    if (change.cursorMoved() && !change.hasSelection()) {
        QAccessibleTextCursorEvent event(box, change.cursorAfter);
        QAccessible::updateAccessibility(&event);
    }
}

TextItem FindTextItem(const QString& text, Around around, int offset, QAccessible::TextBoundaryType type) {
    const int size = static_cast<int>(text.size());
    if (offset == -1)
        offset = size;
    if (size == 0 || offset < 0 || offset > size)
        return {};

    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        kind = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        kind = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        kind = QTextBoundaryFinder::Sentence;
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary:
        return around == Around::At ? TextItem{0, size} : TextItem{};
    }

    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(offset);
    TextItem item;
    switch (around) {
    case Around::At:
        if (offset == size) {
            if (type == QAccessible::CharBoundary)
                return {};
            finder.toPreviousBoundary();  // the last item, not the nothing after it
        }
        item.start = BackToEdge(finder);
        item.end = OnToEdge(finder, size);
        break;
    case Around::Before:
        item.end = BackToEdge(finder);
        item.start = BackPastEdge(finder);
        break;
    case Around::After:
        item.start = OnPastEdge(finder, size);
        item.end = OnPastEdge(finder, size);
        break;
    }
    if (item.start < 0 || item.end <= item.start)
        return {};
    return item;
}

}  // namespace ui
