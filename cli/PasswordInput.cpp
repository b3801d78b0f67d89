/*
 * Hands out passwords one at a time, from a file's successive lines or from the terminal with echo
 * off. A failure returns nothing and leaves its reason in error_. The object remembers which line
 * comes next, so a login and the questions after it must share one instance.
 */
#include "cli/PasswordInput.h"

#include <QFile>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

namespace {

// Turns terminal echo off for its lifetime.
class EchoOff {
  public:
    EchoOff() {
        // Fails when standard input is no terminal; active_ then keeps the destructor from writing
        // back settings that were never read.
        active_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!active_)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

PasswordInput::PasswordInput(const QString& passwordFile) : file_(passwordFile) {}

std::optional<QString> PasswordInput::next(const QString& prompt) {
    return fromFile() ? nextLine() : fromTerminal(prompt);
}

std::optional<QString> PasswordInput::nextLine() {
    if (!loaded_) {
        QFile file(file_);
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("cannot read the password file %1").arg(file_);
            return std::nullopt;
        }
        loaded_ = true;
        // Read to the end rather than line by line, so a pipe such as a
        // shell's process substitution is read as a whole too.
        lines_ = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // A final newline leaves an empty last piece, which is no password: two lines that both
        // end in a newline split into three pieces, and two stay. An empty file ends up with no
        // lines, while a blank line in the middle counts as an empty password.
        if (lines_.last().isEmpty())
            lines_.removeLast();
        for (QString& line : lines_) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
    }
    if (used_ >= lines_.size()) {
        error_ = QStringLiteral("the password file %1 has no line %2").arg(file_).arg(used_ + 1);
        return std::nullopt;
    }
    return lines_.at(used_++);
}

std::optional<QString> PasswordInput::fromTerminal(const QString& prompt) {
    if (!isatty(STDIN_FILENO)) {
        error_ = QStringLiteral("no terminal to read the password from; give --password-file FILE");
        return std::nullopt;
    }
    QTextStream err(stderr);
    err << prompt << Qt::flush;
    QString line;
    {
        EchoOff quiet;
        // Static because the stream reads ahead: text buffered past this line must still be there
        // for the next prompt.
        static QTextStream in(stdin);
        line = in.readLine();
    }
    // The Enter key was not echoed either, so the prompt's line is ended here.
    err << Qt::endl;
    if (line.isNull()) {
        error_ = QStringLiteral("no password was typed");
        return std::nullopt;
    }
    return line;
}
