#include "ui/qt/text_items.h"

#include <QTextBoundaryFinder>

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
