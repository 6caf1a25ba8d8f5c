// The program's one window, built from its form description.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>
#include <string_view>

#include "ui/form.h"
#include "ui/window_rules.h"

class QKeyEvent;

namespace ui {

class PageTabs;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Builds the window and every control of the form, hidden. No control
    // event reaches the program's routines until they are bound afterwards.
    MainWindow();
    ~MainWindow() override;

    // The window the control services act on: the one alive, or null.
    [[nodiscard]] static MainWindow* Instance();

    // The control of the form with this name, or null.
    [[nodiscard]] QObject* Control(std::u16string_view name) const;
    // The control of the form that has the keyboard focus: the focus widget,
    // or the control around the part of it that has the focus (a combo box
    // for its field or its open list, the tab control for its strip); null
    // when the focus is on none of them. The one way to say so, for the
    // window's keys and for the tests.
    [[nodiscard]] QWidget* FocusedControl() const;

    // Places the window's outer frame centred on the primary screen and
    // shows the window.
    void ShowCentred();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's key map, for the keys of every control that can take the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* Create(const FormControl& control, QWidget* parent);
    void SetUpFocusOrder();
    void FocusFirstControlOnPage(int page);
    void TurnPage(const PageTurn& turn);
    [[nodiscard]] KeyContext FocusContext() const;
    bool OnKey(const QKeyEvent& event);

    QHash<QString, QObject*> controls_;
    // The form's kind of each control; a page, which holds no focus of its
    // own, has none.
    QHash<const QObject*, std::optional<Kind>> kinds_;
    PageTabs* tabs_ = nullptr;
};

}  // namespace ui
