#pragma once

#include <QString>

class QWidget;

enum class MessageKind { Information, Warning, Error };
enum class Answer { Yes, No, Cancel };

// Every message box of the program goes through here, so tests can read what
// was said and answer the questions.
class MessageService {
  public:
    virtual ~MessageService() = default;

    virtual void show(MessageKind kind, const QString& text) = 0;
    // Yes/No with the question icon; No is the default.
    virtual bool confirm(const QString& text, const QString& title = QStringLiteral("Confirm")) = 0;
    // Yes/No/Cancel; Cancel is the default.
    virtual Answer ask(const QString& text, const QString& title = QStringLiteral("Confirm")) = 0;

    void information(const QString& text) { show(MessageKind::Information, text); }
    void warning(const QString& text) { show(MessageKind::Warning, text); }
    void error(const QString& text) { show(MessageKind::Error, text); }
};

// Real message boxes, parented to the active window.
class DialogMessageService : public MessageService {
  public:
    void show(MessageKind kind, const QString& text) override;
    bool confirm(const QString& text, const QString& title) override;
    Answer ask(const QString& text, const QString& title) override;
};
