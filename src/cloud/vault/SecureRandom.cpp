/*
 * Draws bytes and bounded numbers from OpenSSL's generator; a failed draw ends in an exception, so
 * callers have no status to check.
 */
#include "SecureRandom.h"

#include "model/Errors.h"

#include <QByteArray>

#include <openssl/rand.h>

namespace quillet {

QByteArray secureRandomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw Error(QStringLiteral("The secure random generator gave no bytes"));
    return bytes;
}

int secureRandomBelow(int bound) {
    if (bound < 1 || bound > 256) throw ArgumentError(QStringLiteral("A random draw needs a bound from 1 to 256"));
    // For bound 88, 256 % 88 is 80 and the limit 176: each result comes from two byte values, and
    // 176 to 255 are redrawn.
    const int limit = 256 - 256 % bound; // the bytes below it split evenly over [0, bound)
    for (;;) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1) throw Error(QStringLiteral("The secure random generator gave no bytes"));
        if (byte < limit) return byte % bound;
    }
}

} // namespace quillet
