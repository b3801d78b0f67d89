#pragma once

#include <QLabel>
#include <QPixmap>

// The picture box of a property: shows the picture scaled into the box, with
// the file's path as its hint, and asks for another on a double click.
class PropertyPicture : public QLabel {
    Q_OBJECT
  public:
    explicit PropertyPicture(QWidget* parent = nullptr);

    // Shows the file; an empty path or a file that is no picture leaves the box empty.
    void showFile(const QString& path);
    bool hasPicture() const { return !picture_.isNull(); }

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showScaled();

    QPixmap picture_;
};
