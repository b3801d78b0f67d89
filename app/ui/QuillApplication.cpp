/*
 * Wraps Qt's event delivery so that an exception thrown while an event is handled ends in a
 * message instead of unwinding into Qt's event loop. Nothing is shown until a message service has
 * been set, but errors are written to the report even before that.
 */
#include "app/ui/QuillApplication.h"

#include "app/CrashReport.h"
#include "data/Refusal.h"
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
    } catch (const Refusal& e) {
        // A refusal that missed its form's guard is still no fault.
        if (messages_)
            messages_->error(e.message());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()), &e);
    } catch (...) {
        report(QStringLiteral("Unknown error"), nullptr);
    }
    return false;
}

void QuillApplication::report(const QString& message, const std::exception* thrown) {
    // The report is written first because the operator's message is built with its path.
    const QString path = crash_report::writeException(message, thrown);
    if (messages_)
        messages_->error(crash_report::operatorMessage(message, path));
}

void QuillApplication::applyLook() {
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString theme = QIcon::themeName();
    // A desktop's own theme is kept. An empty name or the bare hicolor fallback is replaced by
    // breeze, or by Adwaita where there is no breeze directory; with neither, the theme stays as
    // it was.
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
        for (const char* name : {"breeze", "Adwaita"}) {
            if (QDir(QStringLiteral("/usr/share/icons/") + QLatin1String(name)).exists()) {
                QIcon::setThemeName(QLatin1String(name));
                break;
            }
        }
    }
}
