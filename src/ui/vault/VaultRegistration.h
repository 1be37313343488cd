#pragma once

#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quillet {

class AppRegistry;

// The platform's save dialog for the key file, in the home folder with `defaultName` chosen:
// a name typed without an extension gets ".`extension`" from the dialog, so that the question
// whether to replace an existing file is asked of the file that is then written. None when
// cancelled.
QCoro::Task<Opt<QString>> saveKeyFile(QString defaultName, QString extension);

// The vault: a new VaultHolder at each look-up, over the platform's save and open dialogs.
void registerVault(AppRegistry &registry);

} // namespace quillet
