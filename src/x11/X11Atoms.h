#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

namespace quillet::x11 {

// The atoms of `names`, in their order, asked for in one round trip. XCB_ATOM_NONE stands
// for a name the server did not answer for (a broken connection) and, with
// `onlyIfExists`, for a name nobody has made an atom of yet.
QList<xcb_atom_t> internAtoms(xcb_connection_t *connection, const QList<QByteArray> &names, bool onlyIfExists = false);

// The atom of one name, like internAtoms().
xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists = false);

} // namespace quillet::x11
