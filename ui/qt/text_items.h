// The characters, words, sentences and lines of a text as a screen reader
// asks for them: the item at, before or after an offset; and what a screen
// reader is told when a box's text, caret or selection changes.
#pragma once

#include <QAccessible>
#include <QString>

#include "ui/qt/line_editing.h"

namespace ui {

// Tells assistive technology what `change` did to the text of `box`: what
// was removed or inserted where, then the selection, then the caret, as the
// toolkit's line edit tells it. Nothing while no client listens.
void NotifyAccessibility(QObject* box, const LineChange& change);

enum class Around { At, Before, After };

// An item of a text, `start` to `end`; nothing is -1 to -1.
struct TextItem {
    int start = -1;
    int end = -1;

    bool Found() const { return start >= 0; }
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

// The item of kind `type` at, before or after `offset` in a one-line text,
// found by the rules of the toolkit's line edit: its boundary finder cuts the
// text, and an item runs between two boundaries that start or end an item
// (the text's start and end count as such where the line edit would walk
// past them). -1 stands for the end of the text; an offset outside the text
// finds nothing, and so does an item that would be empty. The line, the
// paragraph and no boundary at all are the whole text, with nothing before
// or after it. At the very end, a word or a sentence is the last one.
//
// Every question is answered: each walk over the boundaries moves one way
// and stops at the text's ends, where the toolkit's own walk, asked at the
// start of a text whose first item has no start (a Chinese one) or at the end
// of one whose last item ends there, runs on past the ends and never returns.
[[nodiscard]] TextItem FindTextItem(const QString& text, Around around, int offset,
                                    QAccessible::TextBoundaryType type);

}  // namespace ui
