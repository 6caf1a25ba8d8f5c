// Test helper: answers the program's modal message boxes as a user would.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace testing_support {

struct SeenMessageBox {
    QString title;
    QString text;
    int buttonCount = 0;
    QString buttonText;
    bool noIcon = false;
    bool applicationModal = false;  // no other window of the program takes input while it is open
    bool hasOwner = false;
};

// While alive, watches for a message box to become the active modal widget,
// records it and presses its OK button after `delay` ms. `onOpen`, when given,
// runs once per box while it is open (before it is dismissed).
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int delay = 0, std::function<void(QMessageBox*)> onOpen = {})
        : delay_(delay), onOpen_(std::move(onOpen)) {
        poll_.setInterval(2);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Poll(); });
        poll_.start();
    }

    [[nodiscard]] const QList<SeenMessageBox>& Seen() const { return seen_; }
    [[nodiscard]] QStringList Texts() const {
        QStringList texts;
        for (const SeenMessageBox& box : seen_)
            texts << box.text;
        return texts;
    }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == current_)
            return;
        current_ = box;
        SeenMessageBox seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            seen.buttonText = ok->text();
        seen.noIcon = box->icon() == QMessageBox::NoIcon;
        seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
        seen.hasOwner = box->parentWidget() != nullptr;
        seen_.append(seen);
        if (onOpen_)
            onOpen_(box);
        QTimer::singleShot(delay_, box, [box] {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
        });
    }

    int delay_;
    std::function<void(QMessageBox*)> onOpen_;
    QTimer poll_;
    QMessageBox* current_ = nullptr;
    QList<SeenMessageBox> seen_;
};

}  // namespace testing_support
