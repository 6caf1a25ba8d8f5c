#include "ui/qt/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStackedWidget>
#include <QTabBar>
#include <QWindow>

#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/text_items.h"

namespace ui {

namespace {

// A tab page, as the toolkit's tab widget shows one: a nameless filler, which
// a screen reader passes over when the focus comes into it (the tab strip
// already says which page is picked), without the controls that never show
// (the proxy page's bookkeeping box, label and button).
class AccessibleTabPage : public QAccessibleWidget {
public:
    explicit AccessibleTabPage(QWidget* page) : QAccessibleWidget(page, QAccessible::Client) {}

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

// The characters, words and sentences around an offset are found in a window
// of the text around the offset: no request reads the whole text.
constexpr int kItemReach = 4096;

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
    // The span cut as the toolkit's line edit cuts it: a start before the
    // text counts from the start, an end past it stops at the end.
    QString text(int startOffset, int endOffset) const override {
        if (endOffset < startOffset)
            return {};
        return Box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect rect = Box()->characterRect(offset);
        return rect.isValid() ? QRect(Box()->mapToGlobal(rect.topLeft()), rect.size()) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override { return Box()->offsetAt(Box()->mapFromGlobal(point)); }
    void scrollToSubstring(int startIndex, int) override { Box()->scrollTo(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // Plain text, told as the toolkit's line edit tells it: no run of
        // attributes. A screen reader then speaks a box's text where it is
        // the selection or the caret moves over it, not again as the line
        // it lands on, so a Tab landing is heard with the value once.
        *startOffset = *endOffset = offset;
        return QString();
    }

    // The character, word, sentence or line at, before or after an offset,
    // as the toolkit's line edit answers: -1 stands for the end of the text
    // and -2 for the caret; nothing is -1 to -1. The line is the whole text,
    // with none before or after it.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return Answer(Around::At, offset, type, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return Answer(Around::Before, offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return Answer(Around::After, offset, type, startOffset, endOffset);
    }

    // QAccessibleEditableTextInterface: the text set, as the toolkit's line
    // edit sets it, not typed.
    void deleteText(int startOffset, int endOffset) override { Box()->replace(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { Box()->replace(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Box()->replace(startOffset, endOffset, text);
    }

private:
    EditBox* Box() const { return static_cast<EditBox*>(widget()); }
    int Size() const { return static_cast<int>(Box()->text().size()); }

    QString Answer(Around around, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                   int* endOffset) const {
        *startOffset = *endOffset = -1;
        if (offset == -2)
            offset = Box()->cursorPosition();
        else if (offset == -1)
            offset = Size();
        if (Size() == 0 || offset < 0 || offset > Size())
            return {};
        const bool line = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
                          || type == QAccessible::NoBoundary;
        if (line) {
            if (around != Around::At)
                return {};
            *startOffset = 0;
            *endOffset = Size();
            return Box()->text();
        }
        const auto [from, to] = SpanAround(Box()->text(), offset, kItemReach, kItemReach);
        const QString stretch = Box()->text().mid(from, to - from);
        const TextItem item = FindTextItem(stretch, around, offset - from, type);
        if (!item.Found())
            return {};
        *startOffset = from + item.start;
        *endOffset = from + item.end;
        return stretch.mid(item.start, item.end - item.start);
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
            return QAccessible::queryAccessibleInterface(Combo()->List());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(Combo()->Field());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == Combo()->List())
            return 0;
        return child->object() == Combo()->Field() ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QRect field(Combo()->Field()->mapToGlobal(QPoint(0, 0)), Combo()->Field()->size());
        return field.contains(x, y) ? child(1) : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return child(1); }

    QString text(QAccessible::Text t) const override {
        // Named as the form names it, which its label says too; its value is
        // what the field shows.
        if (t == QAccessible::Value)
            return Combo()->Field()->text();
        if (t == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        // An editable combo box, as the toolkit's own is told: the focus is
        // the combo box's, and it is not told as collapsed or expanded.
        QAccessible::State state = QAccessibleWidget::state();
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
        if (Combo()->ListShown())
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
    // A drop-down's list is made when assistive technology first asks the
    // combo box for it; it is set up (its lines, picking by selection) before
    // the first question about the list itself.
    if (qobject_cast<QAbstractItemView*>(widget) && widget->parentWidget()) {
        // The list sits in the drop-down's pop-up window, a child of the combo box.
        if (auto* dropDown = qobject_cast<DropDown*>(widget->parentWidget()->parentWidget()))
            dropDown->List();
    }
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

// When assistive technology comes on after the window was built, the
// drop-downs' lists are made then, before a screen reader's first question.
class ListMaker : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (!active)
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* dropDown = qobject_cast<DropDown*>(widget))
                dropDown->List();
        }
    }
};

}  // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(CreateInterface);
    static ListMaker listMaker;
    QAccessible::installActivationObserver(&listMaker);
}

void SettleAccessibilityBridge() {
    // The bound of the registry's answer, short of anything a user would
    // notice at a close; it only guards against a registry that has hung.
    constexpr int kRegistryAnswerMs = 1000;
    if (!QAccessible::isActive())
        return;
    const QDBusConnection bridge(QStringLiteral("a11y"));  // the name the toolkit gives the bridge's connection
    if (!bridge.isConnected())
        return;
    bridge.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                               QStringLiteral("/org/a11y/atspi/registry"),
                                               QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
                QDBus::Block, kRegistryAnswerMs);
    // The answers come to the bridge as queued calls of its handlers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

}  // namespace ui
