#pragma once

#include "model/Field.h"

#include <QString>

namespace quillet {

// Who is signed in to the backend. The account holder answers it; without an account there
// is nobody and new items belong to "local_user".
class CurrentUser {
public:
    virtual ~CurrentUser() = default;
    virtual Opt<QString> signedInUserId() const = 0;
};

} // namespace quillet
