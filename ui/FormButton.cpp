/*
 * Builds named push buttons; the action variant makes its button the same way and then routes each
 * click through runGuarded.
 */
#include "ui/FormButton.h"

#include "ui/Guarded.h"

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

QPushButton* makeActionButton(QWidget* parent, const AppContext& ctx, const QString& caption,
                              const char* name, std::function<void()> action) {
    QPushButton* b = makeButton(parent, caption, name);
    // The handler keeps only a reference to ctx, so ctx must outlive the connection, which ends
    // when the button or parent is destroyed.
    QObject::connect(b, &QPushButton::clicked, parent, [&ctx, action = std::move(action)] {
        if (action)
            runGuarded(ctx, action);
    });
    return b;
}
