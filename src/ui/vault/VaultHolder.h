#pragma once

#include "model/Failure.h"
#include "model/Field.h"
#include "model/state/Subscription.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quillet {

class AppConfigHolder;
class AuthHolder;
class OfflinePersistanceHolder;

// Stores the vault's enc1 and enc2KeyId, in that order, in the signed-in account's metadata
// (what it holds besides stays) and emits the sign-in state again with the updated user.
// Answers the failure; without a signed-in account, "Not logged in".
QCoro::Task<Opt<Failure>> saveVaultKeys(std::shared_ptr<AuthHolder> auth, QString keyId, QString enc1);

// What the vault dialog does: makes the vault of a signed-in account, exports its key file
// and imports it on another device. Its flags live as long as the dialog.
class VaultHolder : public QObject {
    Q_OBJECT
public:
    // The view the dialog shows, in the order they are decided.
    enum class View {
        rebuilding, // the stored items are being decrypted
        nothing,    // nobody is signed in with an account
        setUp,      // the account has no vault yet
        import,     // the account has a vault, this device has not its key
        done,       // this device holds the vault key
    };

    struct Services {
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<AppConfigHolder> config;
        // Its decryption states.
        std::shared_ptr<OfflinePersistanceHolder> offline;
        // The platform's save dialog with a default file name and the one allowed extension;
        // none when cancelled.
        std::function<QCoro::Task<Opt<QString>>(QString defaultName, QString extension)> saveFile;
        // The platform's open dialog for one file of the extension; none when cancelled.
        std::function<QCoro::Task<Opt<QString>>(QString extension)> openFile;
        // Restores the main window when minimised and shows it: after either dialog.
        std::function<void()> showWindow;
    };

    explicit VaultHolder(Services services, QObject *parent = nullptr);
    ~VaultHolder() override;

    View view() const;
    bool busy() const { return m_busy; }
    bool importInvalid() const { return m_importInvalid; }
    bool decrypting() const { return m_decrypting; }

    // First reads the account's metadata from the backend. When it holds a vault already (set
    // up on another device since this one signed in), nothing is made: the sign-in state is
    // emitted again with that metadata, so the import view shows, and a vault key of this
    // device that does not open it is cleared. When the read fails, that is reported (failed)
    // and nothing is made. Otherwise makes the vault and the data secret, stores enc1 and
    // enc2KeyId in the account's metadata and the vault secret in the settings. A failed
    // metadata update is reported and the vault secret is stored all the same, as the update
    // may have reached the backend; the set-up view then stays, so a new pair can be made.
    // Busy from the read to the end of the update.
    QCoro::Task<void> generate();
    // Writes the key file where the user chooses; true once written. A failure to write is
    // reported.
    QCoro::Task<bool> exportKey();
    // Reads a key file the user picks and stores its vault secret when it belongs to the
    // account and opens its enc1; anything else sets importInvalid and stores nothing. True
    // once stored.
    QCoro::Task<bool> importKey();

Q_SIGNALS:
    // Any flag or the view may have changed.
    void changed();
    // Something the user asked for went wrong, or the bulk decryption left rows encrypted
    // (their number is in the message).
    void failed(const Failure &failure);

private:
    void setBusy(bool busy);

    Services m_services;
    bool m_busy = false;
    bool m_importInvalid = false;
    bool m_decrypting = false;
    Subscription m_offlineListener;
    Subscription m_authListener;
    Subscription m_configListener;
};

} // namespace quillet
