/*
 * Finds the innermost shell by walking the chain from its end, and builds not-found matches, which
 * keep an empty name and chain.
 */
#include "RouteMatch.h"

namespace quillet {

const RouteDefinition *RouteMatch::shell() const {
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        if (chain[i]->shell) return chain[i];
    }
    return nullptr;
}

RouteMatch RouteMatch::notFound(const QString &location, const QString &reason) {
    RouteMatch match;
    match.location = location;
    match.pageKey = location;
    match.notFoundReason = reason;
    return match;
}

} // namespace quillet
