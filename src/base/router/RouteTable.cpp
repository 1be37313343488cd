/*
 * Turns location texts into route matches, and route names back into locations. The constructor
 * checks the definitions once and builds look-ups by name and by definition address, held in one
 * data block that matches share. Matching splits the text into raw segments, decodes each, then
 * searches the definition tree depth first in declared order; resolving repeats this for as long
 * as redirects answer a new location. Page stacks and named locations go the other way, from a
 * stored pattern to a path. Bad locations come back as not-found matches, while bad definitions
 * and missing parameters throw ArgumentError.
 */
#include "RouteTable.h"

#include "model/Errors.h"

#include <QHash>
#include <QStringDecoder>
#include <QUrl>

#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace quillet {

namespace {

bool isParameter(const QString &segment) { return segment.startsWith(u':'); }

QString encodeComponent(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding that refuses what it cannot read: a "%" without two hex digits, or
// escapes that are not UTF-8.
std::optional<QString> decodeComponent(const QString &text, bool plusIsSpace) {
    const QByteArray raw = text.toUtf8();
    // Bytes are collected first and read as UTF-8 at the end, because one character can span
    // several escapes: "%C3%A9" becomes two bytes and then "é".
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '%') {
            // A digit past the end counts as -1, so a text ending in "%4" is refused instead of
            // read out of bounds.
            const int high = i + 1 < raw.size() ? hexValue(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? hexValue(raw[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            bytes.append(char(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            bytes.append(' ');
        } else {
            bytes.append(c);
        }
    }
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would hold it
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return decoded;
}

// The segments of a route's own path: "/preview/:id" and "preview/:id" give
// ["preview", ":id"], "/" gives none.
std::optional<QStringList> patternSegments(const QString &path) {
    QString rest = path.startsWith(u'/') ? path.mid(1) : path;
    if (rest.isEmpty()) return QStringList();
    const QStringList segments = rest.split(u'/');
    // "a//b" and "a/" leave an empty segment, and a lone ":" would be a parameter without a name;
    // all are malformed.
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QStringLiteral(":")) return std::nullopt;
    }
    return segments;
}

// Segments and query stay encoded here, so that an escaped "/" or "&" does not act as a separator.
struct ParsedLocation {
    QString location; // normalised: no fragment, no trailing slash, no empty query
    QStringList rawSegments;
    QString rawQuery;
};

// Splits a location into its path segments and query; an error text when it is no path.
std::variant<ParsedLocation, QString> parseLocation(const QString &text) {
    QString rest = text;
    // The fragment is cut before the query is looked for, so a "?" behind the "#" does not start a
    // query.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) rest.truncate(hash);
    QString path = rest;
    QString query;
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        path = rest.left(question);
        query = rest.mid(question + 1);
    }
    if (path.isEmpty()) path = QStringLiteral("/");
    if (!path.startsWith(u'/')) return QStringLiteral("a location starts with \"/\"");
    // One trailing slash is dropped: "/a/" becomes "/a", but "/a//" still ends in an empty segment
    // and is refused below.
    if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);

    ParsedLocation parsed;
    if (path.size() > 1) {
        parsed.rawSegments = path.mid(1).split(u'/');
        for (const QString &segment : std::as_const(parsed.rawSegments)) {
            if (segment.isEmpty()) return QStringLiteral("the path has an empty segment");
        }
    }
    parsed.rawQuery = query;
    // "/a/?x=1" becomes "/a?x=1" and "/a?" becomes "/a", so these spellings share one page key.
    parsed.location = query.isEmpty() ? path : path + u'?' + query;
    return parsed;
}

std::optional<RouteParams> decodeQuery(const QString &rawQuery) {
    RouteParams params;
    if (rawQuery.isEmpty()) return params;
    for (const QString &pair : rawQuery.split(u'&')) {
        if (pair.isEmpty()) continue;
        // The first "=" separates: "a=b=c" gives a the value "b=c", and a bare "a" gives it an
        // empty value.
        const qsizetype equals = pair.indexOf(u'=');
        const auto key = decodeComponent(equals < 0 ? pair : pair.left(equals), true);
        const auto value = decodeComponent(equals < 0 ? QString() : pair.mid(equals + 1), true);
        if (!key || !value) return std::nullopt;
        // A key given twice keeps its last value.
        params.insert(*key, *value);
    }
    return params;
}

} // namespace

// The maps point into `routes`, so that list must not be changed, copied over or detached once it
// is indexed.
struct RouteTable::Data {
    struct Named {
        QList<const RouteDefinition *> chain;
        QStringList pattern; // the full path pattern, from the top
    };

    QList<RouteDefinition> routes;
    QHash<QString, Named> byName;
    QHash<const RouteDefinition *, QStringList> patterns;
    QList<QStringList> secretPrefixes;

    // Checks and records one level, then goes down. A shell hands its own parent pattern and path
    // rule to its children, since they stand in its place; below a page, paths must be relative.
    // The child "write/:id" of "/collections" gets the pattern ["collections", "write", ":id"].
    void index(const QList<RouteDefinition> &level, const QStringList &parentPattern, bool absolutePaths,
               const QList<const RouteDefinition *> &parentChain) {
        for (const RouteDefinition &route : level) {
            QList<const RouteDefinition *> chain = parentChain;
            chain.append(&route);
            if (route.shell) {
                if (!route.path.isEmpty() || !route.name.isEmpty())
                    throw ArgumentError(QStringLiteral("A shell route has neither path nor name (found \"%1\")")
                                            .arg(route.path.isEmpty() ? route.name : route.path));
                index(route.children, parentPattern, absolutePaths, chain);
                continue;
            }
            if (route.name.isEmpty())
                throw ArgumentError(QStringLiteral("The route with the path \"%1\" has no name").arg(route.path));
            // The map spans the whole tree, so names must be unique across levels and not just
            // among siblings.
            if (byName.contains(route.name))
                throw ArgumentError(QStringLiteral("Two routes are named \"%1\"").arg(route.name));
            if (route.path.isEmpty() || route.path.startsWith(u'/') != absolutePaths)
                throw ArgumentError(
                    QStringLiteral("The route \"%1\" needs %2 path, not \"%3\"")
                        .arg(route.name, absolutePaths ? QStringLiteral("an absolute") : QStringLiteral("a relative"),
                             route.path));
            const auto own = patternSegments(route.path);
            if (!own)
                throw ArgumentError(
                    QStringLiteral("The route \"%1\" has a malformed path \"%2\"").arg(route.name, route.path));
            const QStringList pattern = parentPattern + *own;
            byName.insert(route.name, Named{chain, pattern});
            patterns.insert(&route, pattern);
            if (route.secretParameters) {
                // The prefix ends before the first parameter: "/preview/:id" stores ["preview"]. A
                // pattern that starts with a parameter stores an empty prefix, which fits every
                // location.
                QStringList prefix;
                for (const QString &segment : pattern) {
                    if (isParameter(segment)) break;
                    prefix.append(segment);
                }
                secretPrefixes.append(prefix);
            }
            index(route.children, pattern, false, chain);
        }
    }
};

namespace {

// Holds references to the caller's segments and query, so it must not outlive them.
struct Matcher {
    const QStringList &segments; // decoded
    const RouteParams &query;

    struct Outcome {
        QList<const RouteDefinition *> chain;
        RouteParams params;
        QString missingQuery;
    };

    // Tries the routes in declared order and takes the first that fits, backing out of branches
    // that lead nowhere. A literal path gets no preference: "/a/:id" declared before "/a/new" also
    // takes "/a/new". `position` counts the segments already used by the parents.
    std::optional<Outcome> matchLevel(const QList<RouteDefinition> &level, qsizetype position,
                                      const QList<const RouteDefinition *> &chain, const RouteParams &params) const {
        for (const RouteDefinition &route : level) {
            QList<const RouteDefinition *> nextChain = chain;
            nextChain.append(&route);
            if (route.shell) {
                if (auto found = matchLevel(route.children, position, nextChain, params)) return found;
                continue;
            }
            const QStringList own = patternSegments(route.path).value_or(QStringList());
            if (position + own.size() > segments.size()) continue;
            // Each try works on a copy, so parameters of a branch that fails do not leak into the
            // next one.
            RouteParams nextParams = params;
            bool fits = true;
            for (qsizetype k = 0; k < own.size() && fits; ++k) {
                const QString &segment = segments[position + k];
                if (isParameter(own[k]))
                    nextParams.insert(own[k].mid(1), segment);
                else
                    fits = own[k] == segment;
            }
            if (!fits) continue;
            // The top path "/" uses no segments, so it matches the root location and otherwise
            // lets its children match from the same position.
            const qsizetype next = position + own.size();
            if (next == segments.size()) {
                Outcome outcome{nextChain, nextParams, {}};
                // A missing query parameter does not send the search on to later routes; the
                // outcome carries its name so that the caller can give the reason.
                for (const QString &required : route.requiredQuery) {
                    if (!query.contains(required)) {
                        outcome.missingQuery = required;
                        break;
                    }
                }
                return outcome;
            }
            if (auto found = matchLevel(route.children, next, nextChain, nextParams)) return found;
        }
        return std::nullopt;
    }
};

int tabIndexOf(const QList<const RouteDefinition *> &chain, const QString &location) {
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        // The innermost shell decides; one without an index function shows tab 0.
        if (chain[i]->shell) return chain[i]->tabIndex ? chain[i]->tabIndex(location) : 0;
    }
    return -1;
}

RouteMatch makeMatch(const QList<const RouteDefinition *> &chain, const QString &location, RouteParams pathParams,
                     RouteParams queryParams, std::shared_ptr<const void> table) {
    RouteMatch match;
    const RouteDefinition *route = chain.last();
    match.name = route->name;
    match.location = location;
    match.pageKey = location;
    match.pathParams = std::move(pathParams);
    match.queryParams = std::move(queryParams);
    match.chain = chain;
    match.tabIndex = tabIndexOf(chain, location);
    match.dialog = route->dialog;
    match.withoutTransition = route->withoutTransition;
    match.table = std::move(table);
    return match;
}

QString buildPath(const QStringList &pattern, const RouteParams &pathParams, const QString &routeName) {
    QString path;
    for (const QString &segment : pattern) {
        path += u'/';
        if (!isParameter(segment)) {
            path += segment;
            continue;
        }
        const QString parameter = segment.mid(1);
        const auto value = pathParams.constFind(parameter);
        if (value == pathParams.constEnd())
            throw ArgumentError(
                QStringLiteral("The route \"%1\" needs the path parameter \"%2\"").arg(routeName, parameter));
        // An empty value would leave an empty segment or, at the end, a trailing slash that
        // parsing drops, so the path would lead to another route or none.
        if (value->isEmpty())
            throw ArgumentError(
                QStringLiteral("The path parameter \"%2\" of the route \"%1\" is empty").arg(routeName, parameter));
        // Encoding keeps a value within one segment: "a/b" is written as "a%2Fb" and decoded again
        // by the match.
        path += encodeComponent(*value);
    }
    return path.isEmpty() ? QStringLiteral("/") : path;
}

} // namespace

RouteTable::RouteTable(QList<RouteDefinition> routes) {
    auto data = std::make_shared<Data>();
    // The list moves to its final place before indexing, because the index stores addresses of its
    // elements.
    data->routes = std::move(routes);
    // Only const access from here on, so the addresses of the definitions stay put.
    const Data &frozen = *data;
    data->index(frozen.routes, {}, true, {});
    m_data = std::move(data);
}

RouteMatch RouteTable::match(const QString &location) const {
    const auto parsed = parseLocation(location);
    if (const QString *error = std::get_if<QString>(&parsed)) return RouteMatch::notFound(location, *error);
    const ParsedLocation &where = std::get<ParsedLocation>(parsed);

    QStringList segments;
    for (const QString &raw : where.rawSegments) {
        // Decoding follows the split, so "%2F" becomes a slash inside a segment. A "+" stays a
        // plus here, whereas in the query it means a space.
        const auto decoded = decodeComponent(raw, false);
        if (!decoded)
            return RouteMatch::notFound(where.location, QStringLiteral("malformed percent escape in the path"));
        segments.append(*decoded);
    }
    const auto query = decodeQuery(where.rawQuery);
    if (!query) return RouteMatch::notFound(where.location, QStringLiteral("malformed percent escape in the query"));

    const Matcher matcher{segments, *query};
    const auto outcome = matcher.matchLevel(m_data->routes, 0, {}, {});
    if (!outcome) return RouteMatch::notFound(where.location, QStringLiteral("no route takes the location"));
    if (!outcome->missingQuery.isEmpty())
        return RouteMatch::notFound(where.location, QStringLiteral("the route \"%1\" needs the query parameter \"%2\"")
                                                        .arg(outcome->chain.last()->name, outcome->missingQuery));
    // The match shares the data block, so its chain pointers stay valid even after the table is
    // gone.
    return makeMatch(outcome->chain, where.location, outcome->params, *query, m_data);
}

RouteMatch RouteTable::resolve(const QString &location) const {
    QString target = location;
    for (int redirects = 0;; ++redirects) {
        RouteMatch found = match(target);
        // A redirect to a location without a route ends here, as a not-found match for the new
        // location.
        if (!found.found()) return found;
        std::optional<QString> next;
        // Redirects are asked from the outermost route inwards and the first answer wins, so a
        // parent's redirect comes before its child's.
        for (const RouteDefinition *route : std::as_const(found.chain)) {
            if (!route->redirect) continue;
            try {
                next = route->redirect(found);
            } catch (const std::exception &error) {
                return RouteMatch::notFound(found.location,
                                            QStringLiteral("the redirect of the route \"%1\" failed: %2")
                                                .arg(route->name, QString::fromUtf8(error.what())));
            }
            if (next) break;
        }
        if (!next) return found;
        // The counter starts at 0, so exactly kRedirectLimit redirects are followed and the next
        // is refused; this also ends loops.
        if (redirects == kRedirectLimit)
            return RouteMatch::notFound(found.location, QStringLiteral("more than %1 redirects").arg(kRedirectLimit));
        target = *next;
    }
}

// Puts a page for each enclosing route below the leaf, outermost first: with "write/:id" below
// "/collections", "/collections/write/5" gives "/collections" and then itself. Shells add no page,
// and a not-found match stands alone.
QList<RouteMatch> RouteTable::pageStack(const RouteMatch &leaf) const {
    if (!leaf.found()) return {leaf};
    QList<RouteMatch> pages;
    for (qsizetype i = 0; i + 1 < leaf.chain.size(); ++i) {
        const RouteDefinition *route = leaf.chain[i];
        if (route->shell) continue;
        const auto pattern = m_data->patterns.constFind(route);
        if (pattern == m_data->patterns.constEnd()) continue;
        // Only parameters in the parent's own pattern are passed on, so its location and page key
        // do not depend on the leaf's further ones.
        RouteParams params;
        for (const QString &segment : *pattern) {
            if (isParameter(segment)) params.insert(segment.mid(1), leaf.pathParams.value(segment.mid(1)));
        }
        const QString location = buildPath(*pattern, params, route->name);
        // The chain is cut after this route, so the parent gets its own tab index and display
        // flags; its query is empty.
        pages.append(makeMatch(leaf.chain.mid(0, i + 1), location, params, {}, m_data));
    }
    pages.append(leaf);
    return pages;
}

QString RouteTable::namedLocation(const QString &name, const RouteParams &pathParams,
                                  const RouteParams &queryParams) const {
    const auto named = m_data->byName.constFind(name);
    if (named == m_data->byName.constEnd()) throw ArgumentError(QStringLiteral("No route is named \"%1\"").arg(name));
    const QString path = buildPath(named->pattern, pathParams, name);
    // Checked here because a location without it would be built but then fail to match.
    for (const QString &required : named->chain.last()->requiredQuery) {
        if (!queryParams.contains(required))
            throw ArgumentError(
                QStringLiteral("The route \"%1\" needs the query parameter \"%2\"").arg(name, required));
    }
    QStringList pairs;
    // The map iterates in key order, so equal parameters give the same text and thus the same page
    // key.
    for (auto it = queryParams.constBegin(); it != queryParams.constEnd(); ++it)
        pairs.append(encodeComponent(it.key()) + u'=' + encodeComponent(it.value()));
    return pairs.isEmpty() ? path : path + u'?' + pairs.join(u'&');
}

bool RouteTable::hasRoute(const QString &name) const { return m_data->byName.contains(name); }

QString RouteTable::tabRouteName(int tab) const {
    // The first shell at the top level answers; an index outside its tabs gives an empty name.
    for (const RouteDefinition &route : m_data->routes) {
        if (!route.shell) continue;
        return tab >= 0 && tab < route.children.size() ? route.children[tab].name : QString();
    }
    return {};
}

QString RouteTable::loggableLocation(const QString &location) const {
    const auto parsed = parseLocation(location);
    const ParsedLocation *where = std::get_if<ParsedLocation>(&parsed);
    if (!where) return location;
    for (const QStringList &prefix : m_data->secretPrefixes) {
        if (where->rawSegments.size() < prefix.size()) continue;
        bool same = true;
        // Segments are decoded for the comparison, so "/pre%76iew/5" is masked like "/preview/5".
        for (qsizetype i = 0; i < prefix.size() && same; ++i)
            same = decodeComponent(where->rawSegments[i], false).value_or(QString()) == prefix[i];
        if (same) return (prefix.isEmpty() ? QString() : u'/' + prefix.join(u'/')) + QStringLiteral("/***");
    }
    return where->location;
}

} // namespace quillet
