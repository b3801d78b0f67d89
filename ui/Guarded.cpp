#include "ui/Guarded.h"

#include "data/DbError.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

#include <QCoreApplication>

bool runGuarded(const AppContext& ctx, const std::function<void()>& work) {
    QString message;
    QString detail;
    bool report = true;
    try {
        work();
        return true;
    } catch (const DbError& e) {
        message = e.message();
        detail = e.detail();
    } catch (const std::exception& e) {
        // A rule's refusal says all there is to say in its message.
        message = QString::fromUtf8(e.what());
        report = false;
    } catch (...) {
        message = QStringLiteral("An unexpected error stopped the work");
    }
    if (report && ctx.reportError)
        ctx.reportError(message, detail);
    ctx.messages.error(message);
    return false;
}
