// The program's one window, built from its form description.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <string_view>

#include "ui/form.h"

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

    // Places the window's outer frame centred on the primary screen.
    void CentreOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QObject* Create(const FormControl& control, QWidget* parent);
    void SetUpFocusOrder();
    void FocusFirstControlOnPage(int page);
    // Picks the page `step` pages on from the current one, wrapping around.
    void StepPage(int step);

    QHash<QString, QObject*> controls_;
    PageTabs* tabs_ = nullptr;
};

}  // namespace ui
