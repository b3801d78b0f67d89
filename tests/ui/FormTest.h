#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>

// The shared helpers of form tests: find a field by name, type into it as an
// operator does, and answer the modal dialogs a form opens.
namespace form_test {

// The widget of the form with that object name and type; a missing one fails
// the test with the name rather than crashing it.
template <typename T>
T* field(const QWidget* form, const char* name) {
    T* widget = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!widget) {
        throw std::runtime_error(std::string("no ") + T::staticMetaObject.className() + " named '" +
                                 name + "' in the form");
    }
    return widget;
}

// Enters the field, replaces its text by typing, and leaves it with Tab.
inline void retype(QWidget* widget, const QString& text) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(widget, text);
    QTest::keyClick(widget, Qt::Key_Tab);
}

inline void retype(const QWidget* form, const char* name, const QString& text) {
    retype(field<QWidget>(form, name), text);
}

// Shows the form as the active window with the focus in the named field.
inline void showForm(QWidget* form) {
    form->show();
    QApplication::setActiveWindow(form);
}

// Answers modal dialogs as they come up: the handler gets each new modal
// dialog once. The last one is held weakly, so a new dialog built where a
// closed one lived is still seen as new.
class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(QDialog*)> handler) : handler_(std::move(handler)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last_)
                return;
            last_ = dialog;
            handler_(dialog);
        });
        timer_.start();
    }

  private:
    std::function<void(QDialog*)> handler_;
    QTimer timer_;
    QPointer<QDialog> last_;
};

}  // namespace form_test
