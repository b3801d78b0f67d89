/*
 * Runs work and turns whatever it throws into a message through ctx. The first matching handler
 * wins, so the specific types stand before std::exception and the catch-all comes last.
 */
#include "ui/Guarded.h"

#include "data/DbError.h"
#include "data/Refusal.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

namespace {

void reportCrash(const AppContext& ctx, const QString& message, const std::exception* thrown) {
    // The hook returns the text to show; without a hook the message is shown unchanged.
    ctx.messages.error(ctx.reportCrash ? ctx.reportCrash(message, thrown) : message);
}

}  // namespace

bool runGuarded(const AppContext& ctx, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const Refusal& e) {
        ctx.messages.error(e.message());
    } catch (const DbError& e) {
        if (ctx.reportError)
            ctx.reportError(e.message(), e.detail());
        ctx.messages.error(e.message());
    } catch (const std::exception& e) {
        reportCrash(ctx, QString::fromUtf8(e.what()), &e);
    } catch (...) {
        reportCrash(ctx, QStringLiteral("An unexpected error stopped the work"), nullptr);
    }
    return false;
}
