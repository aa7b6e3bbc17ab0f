// Showing what a user action of a control raised.

#include "ui/grid/user_action.h"

#include "os/exceptions.h"
#include "ui/application.h"

#include <optional>

namespace quenlith {

void ReportUserActionError(std::exception_ptr error)
{
    TApplication *app = TApplication::Instance();
    if (!app)
        std::rethrow_exception(error);
    // The text is taken inside the handler and shown after it, so that the
    // box's own event loop does not run inside a catch block.
    std::optional<QString> message;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return;
    } catch (const Exception &e) {
        message = e.Message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    app->HandleException(Exception(*message));
}

} // namespace quenlith
