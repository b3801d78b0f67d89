/*
 * Keeps the loaded picture at full size in picture_ and puts a scaled copy on the label. Both a
 * new file and a resize end in showScaled(), which starts from picture_ again, so repeated
 * resizing does not blur the picture.
 */
#include "masters/ui/PropertyPicture.h"

#include <QFileInfo>
#include <QMouseEvent>

PropertyPicture::PropertyPicture(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PropertyPicture::showFile(const QString& path) {
    // Emptied first, so a path that is empty, not a file or not loadable leaves a null pixmap and
    // not the previous picture.
    picture_ = QPixmap();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        picture_.load(path);
    setToolTip(picture_.isNull() ? QString() : path);
    showScaled();
}

void PropertyPicture::showScaled() {
    if (picture_.isNull()) {
        clear();
        return;
    }
    setPixmap(
        picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PropertyPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void PropertyPicture::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showScaled();
}
