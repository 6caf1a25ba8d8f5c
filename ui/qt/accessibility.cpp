#include "ui/qt/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBoundaryFinder>
#include <QWindow>

#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"

namespace ui {

namespace {

// A tab page: named by its tab's title, and without the controls that never
// show (the proxy page's bookkeeping box, label and button).
class AccessibleTabPage : public QAccessibleWidget {
public:
    explicit AccessibleTabPage(QWidget* page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            auto* tabs = qobject_cast<TabControl*>(widget()->parentWidget() ? widget()->parentWidget()->parentWidget() : nullptr);
            if (tabs) {
                for (int page = 0; page < tabs->PageCount(); ++page) {
                    if (tabs->Page(page) == widget())
                        return tabs->TabBar()->tabText(page);
                }
            }
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList children = Children();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }

private:
    QWidgetList Children() const {
        QWidgetList children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !child->isHidden())
                children << child;
        }
        return children;
    }
};

// The items of a kind of boundary (words, sentences) around an offset, found
// in a window of the text around it: no request reads the whole text.
constexpr int kItemReach = 4096;

struct Item {
    int start;
    int end;
};

// The item that holds `offset`: from the last item boundary at or before it
// to the next one after that. An edge of the window counts as a boundary.
Item ItemAt(const QString& text, int offset, QTextBoundaryFinder::BoundaryType type) {
    const auto [from, to] = SpanAround(text, offset, kItemReach, kItemReach);
    QTextBoundaryFinder finder(type, text.mid(from, to - from));
    const auto isItemEdge = [&finder] {
        return finder.isAtBoundary()
               && (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    finder.setPosition(offset - from);
    while (!isItemEdge() && finder.toPreviousBoundary() > 0) {
    }
    const int start = from + static_cast<int>(std::max<qsizetype>(0, finder.position()));
    finder.setPosition(start - from);
    qsizetype next;
    do {
        next = finder.toNextBoundary();
    } while (next >= 0 && !isItemEdge());
    return {start, next < 0 ? to : from + static_cast<int>(next)};
}

QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType type) {
    return type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence : QTextBoundaryFinder::Word;
}

// An edit box: its text, caret and selection, and edits, for a screen reader
// or a program that types for the user. Every request costs the same however
// long the text is, but for the reads that ask for the whole text.
class AccessibleEditBox : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEditBox(EditBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Box()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            Box()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        state.multiLine = false;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Box()->hasSelectedText()) {
            *startOffset = Box()->selectionStart();
            *endOffset = Box()->selectionEnd();
        }
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        const QString& all = Box()->text();
        if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
            return QString();
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect rect = Box()->characterRect(offset);
        return rect.isValid() ? QRect(Box()->mapToGlobal(rect.topLeft()), rect.size()) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override { return Box()->offsetAt(Box()->mapFromGlobal(point)); }
    void scrollToSubstring(int startIndex, int) override { Box()->scrollTo(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run of plain text: no attributes vary along it.
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(offset);
        return QString();
    }

    // The character, word or sentence at, before or after an offset. -1
    // stands for the end of the text and -2 for the caret; an offset outside
    // the text gives nothing, and -1 to -1. The line is the whole text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return Answer(offset, type, startOffset, endOffset, [&](int at) -> Item {
            if (at == Size())
                return {at, at};
            if (type == QAccessible::CharBoundary)
                return {at, Editing().nextCharacter(at)};
            return ItemAt(Box()->text(), at, FinderType(type));
        });
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return Answer(offset, type, startOffset, endOffset, [&](int at) -> Item {
            if (type == QAccessible::CharBoundary)
                return {Editing().previousCharacter(at), at};
            const int end = ItemAt(Box()->text(), at, FinderType(type)).start;
            return end == 0 ? Item{0, 0} : Item{ItemAt(Box()->text(), end - 1, FinderType(type)).start, end};
        });
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return Answer(offset, type, startOffset, endOffset, [&](int at) -> Item {
            if (at == Size())
                return {at, at};
            if (type == QAccessible::CharBoundary) {
                const int start = Editing().nextCharacter(at);
                return {start, Editing().nextCharacter(start)};
            }
            const int start = ItemAt(Box()->text(), at, FinderType(type)).end;
            return start == Size() ? Item{start, start} : Item{start, ItemAt(Box()->text(), start, FinderType(type)).end};
        });
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { Box()->remove(startOffset, endOffset); }
    void insertText(int offset, const QString& text) override {
        Box()->setCursorPosition(offset);
        Box()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Box()->setSelection(startOffset, endOffset - startOffset);
        Box()->insert(text);
    }

private:
    EditBox* Box() const { return static_cast<EditBox*>(widget()); }
    const LineEditing& Editing() const { return Box()->editing(); }
    int Size() const { return static_cast<int>(Box()->text().size()); }

    template <typename Find>
    QString Answer(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset,
                   const Find& find) const {
        if (offset == -2)
            offset = Box()->cursorPosition();
        else if (offset == -1)
            offset = Size();
        if (Size() == 0 || offset < 0 || offset > Size()) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        Item item{0, Size()};
        if (type == QAccessible::CharBoundary || type == QAccessible::WordBoundary
            || type == QAccessible::SentenceBoundary)
            item = find(offset);
        *startOffset = item.start;
        *endOffset = item.end;
        return Box()->text().mid(item.start, item.end - item.start);
    }
};

// A combo box with an editable field: the list and the field are its
// children, the field's text is its value, and its actions open and close
// the drop-down, as for the toolkit's own editable combo box.
class AccessibleEditableComboBox : public QAccessibleWidget {
public:
    explicit AccessibleEditableComboBox(EditableComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(Combo()->Field());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == Combo()->view())
            return 0;
        return child->object() == Combo()->Field() ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QRect field(Combo()->Field()->mapToGlobal(QPoint(0, 0)), Combo()->Field()->size());
        return field.contains(x, y) ? child(1) : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return child(1); }

    QString text(QAccessible::Text t) const override {
        // On this desktop a combo box is named by its label through a
        // relation; its name is what it shows.
        if (t == QAccessible::Name || t == QAccessible::Value)
            return Combo()->Field()->text();
        if (t == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Combo()->view()->isVisible();
        state.editable = true;
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return QString();
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    EditableComboBox* Combo() const { return static_cast<EditableComboBox*>(widget()); }
};

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ui::MainWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("ui::TabPage"))
        return new AccessibleTabPage(widget);
    if (className == QLatin1String("ui::EditBox"))
        return new AccessibleEditBox(static_cast<EditBox*>(widget));
    if (className == QLatin1String("ui::EditableComboBox"))
        return new AccessibleEditableComboBox(static_cast<EditableComboBox*>(widget));
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(CreateInterface);
}

}  // namespace ui
