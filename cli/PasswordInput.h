#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Where quillctl reads passwords: the lines of the --password-file (the
// login's password first, then a new one twice), or else the terminal with
// echo off.
class PasswordInput {
  public:
    explicit PasswordInput(const QString& passwordFile);

    bool fromFile() const { return !file_.isEmpty(); }
    // The next password, or nothing when there is none to read; error() says why.
    std::optional<QString> next(const QString& prompt);
    QString error() const { return error_; }

  private:
    std::optional<QString> nextLine();
    std::optional<QString> fromTerminal(const QString& prompt);

    QString file_;
    bool loaded_ = false;
    QStringList lines_;
    int used_ = 0;
    QString error_;
};
