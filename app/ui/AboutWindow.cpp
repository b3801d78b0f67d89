/*
 * Builds one dialog for two uses: a box closed by its OK button, or a frameless splash that stays
 * on top. The constructor lays out both alike and branches only for the title and the ending. A
 * busy caller can use setMessage and setProgress to show how far it has got, as both give the
 * event loop a turn themselves.
 */
#include "app/ui/AboutWindow.h"

#include "ui/FormButton.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindow::AboutWindow(Use use, const QString& version, const QString& programLabel,
                         QWidget* parent)
    : QDialog(parent),
      program_(new QLabel(programLabel, this)),
      version_(new QLabel(version.trimmed(), this)),
      message_(new QLabel(this)),
      progress_(new QProgressBar(this)) {
    setWindowTitle(use == Use::About ? QStringLiteral("About This Program")
                                     : QStringLiteral("QUILL"));
    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setPixmap(QIcon::fromTheme(QStringLiteral("office-chart-area"),
                                     QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")))
                        .pixmap(64, 64));
    logo->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("QUILL"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    program_->setAlignment(Qt::AlignCenter);
    version_->setAlignment(Qt::AlignCenter);
    version_->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setMinimumWidth(message_->fontMetrics().averageCharWidth() * 60);
    progress_->setRange(0, 100);
    progress_->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{logo, title, program_, version_, message_, progress_}) {
        layout->addWidget(w);
    }
    if (use == Use::About) {
        QPushButton* close = makeButton(this, QStringLiteral("&OK"), "ok");
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(close, 0, Qt::AlignCenter);
    } else {
        // Replaces all the dialog's flags, and does so before the first show because changing
        // flags hides a visible window.
        setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    }
}

void AboutWindow::setMessage(const QString& text) {
    message_->setText(text);
    // Paints at once, because a busy caller gives the event loop no other chance to do it.
    message_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AboutWindow::setProgress(int percent) {
    progress_->setVisible(percent >= 0);
    if (percent >= 0)
        progress_->setValue(percent);
    // The bar takes room in the layout only while visible, so the window is fitted to its contents
    // again.
    adjustSize();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString AboutWindow::message() const {
    return message_->text();
}

QString AboutWindow::versionText() const {
    return version_->text();
}

QString AboutWindow::programText() const {
    return program_->text();
}

bool AboutWindow::progressVisible() const {
    // True only while the window itself is shown too, since a child of a hidden window counts as
    // not visible.
    return progress_->isVisible();
}
