#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include <algorithm>
#include <vector>

#include "ui/qt/accessibility.h"
#include "ui/qt/controls.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/keys.h"
#include "ui/window_rules.h"

namespace ui {

namespace {

MainWindow* g_instance = nullptr;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const Rect& place) {
    return QRect(place.left, place.top, place.width, place.height);
}

QComboBox* CreateComboBox(const FormControl& control, QWidget* parent, bool editable) {
    DropDown* combo = editable ? static_cast<DropDown*>(new EditableComboBox(parent)) : new PickList(parent);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (std::u16string_view item : control.items)
        combo->addItem(ToQString(item));  // blank items are real entries too
    // Dropped down, the control reaches 160 pixels in all: the list shows as
    // many lines as fit below the field.
    combo->setMaxVisibleItems(DropDownLines(control.place.height, combo->LineHeight()));
    if (auto* field = qobject_cast<EditableComboBox*>(combo)) {
        combo->setCurrentIndex(-1);
        field->Field()->setText(ToQString(control.text));
    } else {
        combo->setCurrentIndex(static_cast<int>(combo->findText(ToQString(control.text))));
    }
    return combo;
}

Label* CreateLabel(const FormControl& control, QWidget* parent, bool transparent) {
    auto* label = new Label(parent);
    label->setTextFormat(Qt::PlainText);  // captions are texts, never markup
    label->setText(ToQString(control.text));
    if (transparent)
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

ReportListView* CreateListView(const FormControl& control, QWidget* parent) {
    auto* list = new ReportListView(parent);
    list->setColumnCount(static_cast<int>(control.items.size()));
    QStringList headers;
    for (std::u16string_view header : control.items)
        headers << ToQString(header);
    list->setHorizontalHeaderLabels(headers);
    for (size_t column = 0; column < control.widths.size(); ++column)
        list->setColumnWidth(static_cast<int>(column), control.widths[column]);
    return list;
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ToQString(kWindowTitle));
    setFixedSize(kClientSize.width, kClientSize.height);
    // Before any control exists: naming a control already asks for its
    // accessible interface when a screen reader listens.
    InstallAccessibility();

    // Captions repeat from row to row: the width a caption needs is measured
    // once for each text and font, not once for each label.
    struct Measured {
        QString text;
        QFont font;
        int width;
    };
    std::vector<Measured> captionWidths;
    for (const FormControl& control : FormControls()) {
        QObject* parentObject = control.parent.empty() ? this : Control(control.parent);
        auto* parent = qobject_cast<QWidget*>(parentObject);
        Q_ASSERT_X(parent, "MainWindow", "a control's parent comes before it in the form");
        const QString name = ToQString(control.name);
        Q_ASSERT_X(!controls_.contains(name), "MainWindow", "control names are unique");
        QObject* object = Create(control, parent);
        object->setObjectName(name);
        controls_.insert(name, object);
        kinds_.insert(object, control.kind);
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            QRect place = ToQRect(control.place);
            if (control.kind == Kind::TransLabel) {  // a caption wider than its box widens the box
                auto* label = static_cast<Label*>(widget);
                auto measured = std::find_if(captionWidths.begin(), captionWidths.end(), [label](const Measured& m) {
                    return m.text == label->text() && m.font == label->font();
                });
                if (measured == captionWidths.end())
                    measured = captionWidths.insert(measured, {label->text(), label->font(), label->CaptionWidth()});
                place.setWidth(std::max(place.width(), measured->width));
            }
            widget->setGeometry(place);
            if (control.hidden)
                widget->hide();
        }
    }

    for (const AccessibleName& accessible : AccessibleNames()) {
        if (auto* widget = qobject_cast<QWidget*>(Control(accessible.control)))
            widget->setAccessibleName(ToQString(accessible.name));
    }
    for (const LabelFor& buddy : LabelBuddies()) {
        if (auto* label = qobject_cast<QLabel*>(Control(buddy.label)))
            label->setBuddy(qobject_cast<QWidget*>(Control(buddy.control)));
    }

    SetUpFocusOrder();
    connect(tabs_, &PageTabs::CurrentChanged, this, &MainWindow::FocusFirstControlOnPage);

    // The keys reach the window's key map before the control that has the
    // focus sees them: every control that can take the focus, the tab strip
    // (which holds it on a page without controls), the window itself for the
    // moments when none has it, and the combo boxes' lists.
    installEventFilter(this);
    tabs_->TabBar()->installEventFilter(this);
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget->focusPolicy() != Qt::NoFocus)
            widget->installEventFilter(this);
    }
    // An open drop-down's list has the keys in a window of its own.
    for (DropDown* combo : findChildren<DropDown*>())
        combo->SetListFilter(this);

    g_instance = this;
}

MainWindow::~MainWindow() {
    if (g_instance == this)
        g_instance = nullptr;
}

MainWindow* MainWindow::Instance() {
    return g_instance;
}

QObject* MainWindow::Control(std::u16string_view name) const {
    return controls_.value(ToQString(name), nullptr);
}

QObject* MainWindow::Create(const FormControl& control, QWidget* parent) {
    switch (control.kind) {
    case Kind::Tab: {
        tabs_ = new PageTabs(parent);
        for (int page = 0; page < static_cast<int>(control.items.size()); ++page) {
            QWidget* pageWidget = tabs_->AddPage(ToQString(control.items[static_cast<size_t>(page)]));
            const QString pageName = QString::fromStdU16String(PageName(control.name, page));
            pageWidget->setObjectName(pageName);
            controls_.insert(pageName, pageWidget);
            kinds_.insert(pageWidget, std::nullopt);
        }
        return tabs_;
    }
    case Kind::GroupBox:
        return new QGroupBox(parent);
    case Kind::TransLabel:
        return CreateLabel(control, parent, true);
    case Kind::Label:
        return CreateLabel(control, parent, false);
    case Kind::EditBox:
        return new EditBox(ToQString(control.text), parent);
    case Kind::MultiLineEdit:
        return new MultiLineEditBox(parent);
    case Kind::Button:
        return new PushButton(ToQString(control.text), parent);
    case Kind::PickList:
        return CreateComboBox(control, parent, false);
    case Kind::EditableCombo:
        return CreateComboBox(control, parent, true);
    case Kind::ListView:
        return CreateListView(control, parent);
    case Kind::Timer:
        return new FormTimer(parent);
    }
    Q_UNREACHABLE();
}

void MainWindow::SetUpFocusOrder() {
    QWidget* previous = nullptr;
    for (std::u16string_view name : FocusOrder()) {
        auto* widget = qobject_cast<QWidget*>(Control(name));
        Q_ASSERT(widget);
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    // The window's first focus goes to the first control of the order.
    if (auto* first = qobject_cast<QWidget*>(Control(FocusOrder().front())))
        first->setFocus(Qt::OtherFocusReason);
}

// As a click on the page's tab: the page's controls show and the focus
// moves onto the page.
void MainWindow::TurnPage(const PageTurn& turn) {
    if (turn.closeDropDown) {
        if (auto* combo = qobject_cast<QComboBox*>(FocusedControl()))
            combo->hidePopup();
    }
    tabs_->SetCurrentIndex(turn.page);
}

void MainWindow::FocusFirstControlOnPage(int page) {
    auto* first = qobject_cast<QWidget*>(Control(FirstFocusOnPage(page)));
    // The tab control's focus is its strip's, which Tab never comes to.
    if (first == tabs_)
        tabs_->TabBar()->setFocus(Qt::OtherFocusReason);
    else if (first)
        first->setFocus(Qt::TabFocusReason);
}

void MainWindow::ShowCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const Point place = CentredFrame({area.x(), area.y()}, {area.width(), area.height()}, kWindowOuterSize);
        move(place.x, place.y);
    }
    show();
}

QWidget* MainWindow::FocusedControl() const {
    // A page holds no focus of its own: it has no kind.
    for (QObject* at = QApplication::focusWidget(); at && at != this; at = at->parent()) {
        if (auto kind = kinds_.constFind(at); kind != kinds_.constEnd())
            return kind->has_value() ? static_cast<QWidget*>(at) : nullptr;
    }
    return nullptr;
}

KeyContext MainWindow::FocusContext() const {
    KeyContext context;
    if (QWidget* focused = FocusedControl()) {
        context.focused = *kinds_.value(focused);
        if (auto* combo = qobject_cast<DropDown*>(focused))
            context.dropDownOpen = combo->ListShown();
    }
    return context;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // Once, where the key is first delivered: at the focused control, or at
    // the window when no control has the focus.
    QWidget* focus = QApplication::focusWidget();
    if (watched != (focus ? focus : this))
        return false;
    return OnKey(*static_cast<QKeyEvent*>(event));
}

bool MainWindow::OnKey(const QKeyEvent& event) {
    const KeyContext context = FocusContext();
    const KeyAction action = ActionForKey(KeyOf(event), ModifiersOf(event), context);
    if (const std::optional<PageTurn> turn = PageTurnFor(action, context, tabs_->CurrentIndex(), tabs_->PageCount())) {
        TurnPage(*turn);
        return true;
    }
    switch (action) {
    case KeyAction::CloseWindow:
        close();
        return true;
    case KeyAction::Inert:
        return true;
    default:
        // The toolkit moves the focus along the chain built from the focus
        // order, a button presses itself at Space, and the rest is the
        // control's.
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window's timers end with it: no tick reaches a routine after the close.
    for (FormTimer* timer : findChildren<FormTimer*>())
        timer->SetPeriod(0);
    QWidget::closeEvent(event);
}

}  // namespace ui
