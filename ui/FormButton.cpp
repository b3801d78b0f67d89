#include "ui/FormButton.h"

#include <QIcon>
#include <QPushButton>

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name,
                        const char* icon) {
    auto* b = icon ? new QPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), caption, parent)
                   : new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
