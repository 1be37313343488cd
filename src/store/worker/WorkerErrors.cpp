/*
 * Turns a caught exception into plain strings that can cross a port.
 */
#include "store/worker/WorkerErrors.h"

namespace quillet {

WorkerFailure describeFailure(const std::exception_ptr &error) {
    try {
        // The pointer must hold an exception: rethrowing null is undefined.
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return {e.typeName(), e.message()};
    } catch (const std::exception &e) {
        return {QStringLiteral("Error"), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("Error"), QStringLiteral("Unknown error")};
    }
}

} // namespace quillet
