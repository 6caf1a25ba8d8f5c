// Test helper: answers the program's modal message boxes as a user would,
// and records each as the contract suite's driver reports it
// (ui::testing::SeenMessageBox).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "ui/testing/message_box.h"

namespace testing_support {

using ui::testing::SeenMessageBox;

// While alive, watches for message boxes to become the active modal widget,
// records each one once and presses its OK button after a delay: `delay` ms,
// or what `delayFor` says for the box's text; and not while `holdOpen`, when
// given, says to keep it open. `onOpen`, when given, runs once per box while
// it is open.
class MessageBoxAnswerer {
public:
    using DelayFor = std::function<int(const QString& text)>;
    using OnOpen = std::function<void(QMessageBox*)>;
    using HoldOpen = std::function<bool()>;

    explicit MessageBoxAnswerer(int delay = 0, OnOpen onOpen = {})
        : MessageBoxAnswerer([delay](const QString&) { return delay; }, std::move(onOpen)) {}

    explicit MessageBoxAnswerer(DelayFor delayFor, OnOpen onOpen = {}, HoldOpen holdOpen = {})
        : delayFor_(std::move(delayFor)), onOpen_(std::move(onOpen)), holdOpen_(std::move(holdOpen)) {
        clock_.start();
        poll_.setInterval(2);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Poll(); });
        poll_.start();
    }

    [[nodiscard]] const QList<SeenMessageBox>& Seen() const { return seen_; }
    [[nodiscard]] QStringList Texts() const {
        QStringList texts;
        for (const SeenMessageBox& box : seen_)
            texts << QString::fromStdU16String(box.text);
        return texts;
    }

private:
    struct Open {
        QPointer<QMessageBox> box;
        qint64 answerAt = 0;  // ms on clock_
    };

    void Poll() {
        AnswerThoseDue();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        SeenMessageBox seen;
        seen.caption = box->windowTitle().toStdU16String();
        seen.text = box->text().toStdU16String();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok)
            seen.buttonText = ok->text().toStdU16String();
        // An icon of the box's own, or one on its button.
        seen.icon = box->icon() != QMessageBox::NoIcon || (ok && !ok->icon().isNull());
        // A modal box, with or without an owner, keeps the input from the
        // main window while it is open.
        seen.mainWindowTakesInput = box->windowModality() == Qt::NonModal;
        seen.owned = box->parentWidget() != nullptr;
        seen_.append(seen);
        open_.append({box, clock_.elapsed() + delayFor_(box->text())});
        if (onOpen_)
            onOpen_(box);
    }

    void AnswerThoseDue() {
        for (qsizetype i = 0; i < open_.size();) {
            QMessageBox* box = open_[i].box;
            if (box && (clock_.elapsed() < open_[i].answerAt || (holdOpen_ && holdOpen_()))) {
                ++i;
                continue;
            }
            open_.removeAt(i);
            if (box) {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
            }
        }
    }

    DelayFor delayFor_;
    OnOpen onOpen_;
    HoldOpen holdOpen_;
    QElapsedTimer clock_;
    QTimer poll_;
    QList<SeenMessageBox> seen_;
    QList<Open> open_;
};

}  // namespace testing_support
