#pragma once

#include "model/Errors.h"

namespace quillet {

// A serialised vault secret that cannot be read back. Its message never quotes the secret.
QUILLET_ERROR_TYPE(VaultSecretError, FormatError)
// A text that the cipher cannot decrypt: not Base64, a length the mode cannot have, wrong
// padding (a text of another secret, or a damaged one). Its message never quotes the text.
QUILLET_ERROR_TYPE(CipherError, Error)
// A key file that does not hold this account's vault key. Its message never quotes the file.
QUILLET_ERROR_TYPE(VaultKeyFileError, FormatError)

} // namespace quillet
