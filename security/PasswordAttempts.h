#pragma once

#include <QString>

// The tries an operator has to type a user's existing password before the
// change of that user is abandoned.
class PasswordAttempts {
  public:
    static constexpr int kAllowed = 3;

    // Counts a wrong try and returns its message; a right one restores the
    // full count and returns an empty text.
    QString attempt(bool matched);
    int left() const { return left_; }
    bool exhausted() const { return left_ <= 0; }
    void reset() { left_ = kAllowed; }

  private:
    int left_ = kAllowed;
};
