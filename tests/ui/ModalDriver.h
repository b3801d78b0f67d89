#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Answers modal dialogs as they come up: the handler gets each new modal
// dialog once and decides what to press.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QDialog*)> handler) : handler_(std::move(handler)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last_) return;
            last_ = dialog;
            handler_(dialog);
        });
        timer_.start();
    }

private:
    std::function<void(QDialog*)> handler_;
    QTimer timer_;
    QDialog* last_ = nullptr;
};
