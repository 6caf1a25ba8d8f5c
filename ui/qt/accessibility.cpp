#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStackedWidget>
#include <QTabBar>

#include "ui/qt/controls.h"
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

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ui::MainWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("ui::TabPage"))
        return new AccessibleTabPage(widget);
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
