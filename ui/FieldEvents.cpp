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
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // A form that is closing or being destroyed takes the focus from its
        // fields too; that is no operator leaving a field, and the form's
        // checks must not run on a half-destroyed form.
        const auto* field = static_cast<QWidget*>(watched);
        if (!field->isVisible())
            return false;
        handler_();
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
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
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
