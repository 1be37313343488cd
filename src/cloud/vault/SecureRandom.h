#pragma once

#include <QtGlobal>

namespace quillet {

// Uniform draws from OpenSSL's cryptographically secure generator. Throws Error when the
// generator cannot give bytes.

// A number in [0, bound), 1 <= bound <= 256, without modulo bias: bytes at or above the
// largest multiple of `bound` below 256 are drawn again.
int secureRandomBelow(int bound);

// `count` random bytes.
QByteArray secureRandomBytes(int count);

} // namespace quillet
