#include "app/ui/QuillApplication.h"

#include "app/CrashReport.h"
#include "ui/MessageService.h"

#include <QDir>
#include <QIcon>
#include <QStyleFactory>

QuillApplication::QuillApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("QUILL"));
    setApplicationDisplayName(QStringLiteral("QUILL"));
}

bool QuillApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

void QuillApplication::report(const QString& message) {
    const QString path = crash_report::writeException(message);
    if (messages_) {
        messages_->error(message + QStringLiteral("\n\nAn error report was written to ") + path);
    }
}

void QuillApplication::applyLook() {
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
        for (const char* name : {"breeze", "Adwaita"}) {
            if (QDir(QStringLiteral("/usr/share/icons/") + QLatin1String(name)).exists()) {
                QIcon::setThemeName(QLatin1String(name));
                break;
            }
        }
    }
}
