#include "ui/FieldEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char* const kUncheckedProperty = "quillLeavesUnchecked";

bool isWithin(const QWidget* widget, const QWidget* field) {
    return widget && (widget == field || field->isAncestorOf(widget));
}

// The application names who lost and who gained the focus only after the
// widget gaining it heard why; this remembers the why.
class FocusReasons : public QObject {
  public:
    // Starts listening before the first leave can happen.
    static void watch() { instance(); }
    static Qt::FocusReason last() { return instance().last_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            last_ = static_cast<QFocusEvent*>(event)->reason();
        return false;
    }

  private:
    static FocusReasons& instance() {
        static FocusReasons* reasons = [] {
            auto* r = new FocusReasons;
            r->setParent(qApp);
            qApp->installEventFilter(r);
            return r;
        }();
        return *reasons;
    }

    Qt::FocusReason last_ = Qt::OtherFocusReason;
};

// Whether the focus going to now, for that reason, is the operator leaving
// the field. A message box or pop-up taking the focus is not, nor is a move
// inside the field (a grid opening a cell editor).
bool isLeaving(const QWidget* field, const QWidget* now, Qt::FocusReason reason) {
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (isWithin(now, field) || (now && now->window() != field->window()))
        return false;
    // A form that is closing or being destroyed takes the focus from its
    // fields too; its checks must not run on a half-destroyed form.
    if (!field->isVisible())
        return false;
    return reason != Qt::MouseFocusReason || !now || !now->property(kUncheckedProperty).toBool();
}

// The field itself losing the focus is seen before the field handles it, so
// the check reads what the operator typed before the widget tidies it up.
class LeaveFilter : public QObject {
  public:
    LeaveFilter(QWidget* field, std::function<void()> handler)
        : QObject(field), field_(field), handler_(std::move(handler)) {}

    void run() const { handler_(); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (isLeaving(field_, QApplication::focusWidget(), reason))
            handler_();
        return false;
    }

  private:
    QWidget* field_;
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
    FocusReasons::watch();
    auto* filter = new LeaveFilter(field, std::move(handler));
    field->installEventFilter(filter);
    // Focus can also leave from a widget inside the field, such as a grid's
    // cell editor, which the field itself never sees go.
    QObject::connect(qApp, &QApplication::focusChanged, filter,
                     [field, filter](QWidget* old, QWidget* now) {
                         // The focus going nowhere is the window going away.
                         if (old && old != field && field->isAncestorOf(old) && now &&
                             isLeaving(field, now, FocusReasons::last()))
                             filter->run();
                     });
}

void leaveUnchecked(QAbstractButton* button) {
    button->setProperty(kUncheckedProperty, true);
}

void onF2(QWidget* field, std::function<void()> handler) {
    field->installEventFilter(new F2Filter(field, std::move(handler)));
}
