#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The About window, also shown as the start-up window with the progress of
// the start-up on its message line.
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    enum class Use { StartUp, About };

    AboutWindow(Use use, const QString& version, const QString& programLabel,
                QWidget* parent = nullptr);

    void setMessage(const QString& text);
    // A percentage shows the repair progress bar; -1 hides it again.
    void setProgress(int percent);
    QString message() const;
    QString versionText() const;
    QString programText() const;
    bool progressVisible() const;

  private:
    QLabel* program_;
    QLabel* version_;
    QLabel* message_;
    QProgressBar* progress_;
};
