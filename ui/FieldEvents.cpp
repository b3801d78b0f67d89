#include "ui/FieldEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) handler_();
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

class F2Filter : public QObject {
public:
    F2Filter(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            handler_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

void onLeave(QWidget* field, std::function<void()> handler) {
    field->installEventFilter(new LeaveFilter(field, std::move(handler)));
}

void onF2(QWidget* field, std::function<void()> handler) {
    field->installEventFilter(new F2Filter(field, std::move(handler)));
}
