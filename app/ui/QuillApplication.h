#pragma once

#include <QApplication>
#include <exception>

class MessageService;

// The application object: errors that escape a form's work end here, are
// shown to the operator and written to the error report; a refusal is only
// shown.
class QuillApplication : public QApplication {
    Q_OBJECT
  public:
    QuillApplication(int& argc, char** argv);

    void setMessageService(MessageService* messages) { messages_ = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

    // Fusion style and a freedesktop icon theme that has the icons we use.
    static void applyLook();

  private:
    void report(const QString& message, const std::exception* thrown);

    MessageService* messages_ = nullptr;
};
