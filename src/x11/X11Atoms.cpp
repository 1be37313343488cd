/*
 * Turns atom names into atoms in two passes: the first queues every request, the second collects
 * the replies, so a long list does not wait for the server once per name.
 */
#include "x11/X11Atoms.h"

#include <cstdlib>

namespace quillet::x11 {

QList<xcb_atom_t> internAtoms(xcb_connection_t *connection, const QList<QByteArray> &names, bool onlyIfExists) {
    QList<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const QByteArray &name : names)
        cookies << xcb_intern_atom(connection, onlyIfExists ? 1 : 0, static_cast<uint16_t>(name.size()),
                                   name.constData());
    QList<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t &cookie : cookies) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        // A missing reply still adds an entry, which keeps each result at the index of its name.
        atoms << (reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
        // xcb leaves the reply to the caller to free; a null one is harmless here.
        std::free(reply);
    }
    return atoms;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists) {
    return internAtoms(connection, {name}, onlyIfExists).constFirst();
}

} // namespace quillet::x11
