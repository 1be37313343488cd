<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppNavigation</name>
    <message>
        <source>ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Sammlung</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Search Clipboard</source>
        <translation>Zwischenablage durchsuchen</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Sammlungen</translation>
    </message>
</context>
<context>
    <name>CardActions</name>
    <message>
        <source>E2EE not setup yet.</source>
        <translation>Ende-zu-Ende-Verschlüsselung ist noch nicht eingerichtet.</translation>
    </message>
</context>
<context>
    <name>ClipCard</name>
    <message>
        <source>Local</source>
        <translation>Lokal</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Etwas ist schiefgelaufen</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Downloading for offline</source>
        <translation>Wird für offline heruntergeladen</translation>
    </message>
    <message>
        <source>Make a phone call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>No Name</source>
        <translation>Kein Name</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Wird hochgeladen...</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Wird synchronisiert</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchronisieren</translation>
    </message>
</context>
<context>
    <name>ClipCardMenu</name>
    <message>
        <source>Downloading for offline</source>
        <translation>Für offline herunterladen</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Preview &amp; Edit</source>
        <translation>Vorschau &amp; Bearbeiten</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Change Collection</source>
        <translation>Sammlung ändern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>ClipboardListView</name>
    <message>
        <source>Your clipboard is empty</source>
        <translation>Deine Zwischenablage ist leer</translation>
    </message>
</context>
<context>
    <name>ClipboardWriterService</name>
    <message>
        <source>Save to</source>
        <translation>Speichern unter</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>Select an option</source>
        <translation>Wähle eine Option</translation>
    </message>
</context>
<context>
    <name>CopyBack</name>
    <message>
        <source>✅ Successfully exported</source>
        <translation>✅ Erfolgreich exportiert</translation>
    </message>
    <message>
        <source>✅ Successfully copied to clipboard</source>
        <translation>✅ In die Zwischenablage kopiert</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>EmailAuthForm</name>
    <message>
        <source>Full Name</source>
        <translation>Vollständiger Name</translation>
    </message>
    <message>
        <source>Enter your email</source>
        <translation>Gib deine E-Mail-Adresse ein</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Bitte gib eine gültige E-Mail-Adresse ein</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Gib dein Passwort ein</translation>
    </message>
    <message>
        <source>Please enter a password that is at least 6 characters long</source>
        <translation>Bitte gib ein Passwort mit mindestens 6 Zeichen ein</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Don&apos;t have an account? Sign up</source>
        <translation>Noch kein Konto? Registrieren</translation>
    </message>
    <message>
        <source>Already have an account? Sign in</source>
        <translation>Schon ein Konto? Anmelden</translation>
    </message>
    <message>
        <source>Send password reset email</source>
        <translation>E-Mail zum Zurücksetzen des Passworts senden</translation>
    </message>
    <message>
        <source>Password reset email has been sent</source>
        <translation>Die E-Mail zum Zurücksetzen des Passworts wurde gesendet</translation>
    </message>
    <message>
        <source>Back to sign in</source>
        <translation>Zurück zur Anmeldung</translation>
    </message>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Check your email and confirm your address, then sign in</source>
        <translation>Sieh in deinen E-Mails nach, bestätige deine Adresse und melde dich dann an</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorderDialog</name>
    <message>
        <source>Type your shortcut using your keyboard and click </source>
        <translation>Gib dein Tastenkürzel über die Tastatur ein und klicke auf </translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Record keyboard shortcut.</source>
        <translation>Tastenkürzel aufnehmen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HotkeyText</name>
    <message>
        <source>The keyboard shortcut cannot be read (%1).</source>
        <translation>Das Tastenkürzel kann nicht gelesen werden (%1).</translation>
    </message>
</context>
<context>
    <name>ItemFileActions</name>
    <message>
        <source>Only web links can be opened in the browser.</source>
        <translation>Nur Weblinks können im Browser geöffnet werden.</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>NotFoundPage</name>
    <message>
        <source>Not Found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>OfflineClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>Das Element wurde nicht gelöscht, weil es nicht gespeichert ist.</translation>
    </message>
</context>
<context>
    <name>PageAppBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ProTipCard</name>
    <message>
        <source>Pro Tip</source>
        <translation>Profi-Tipp</translation>
    </message>
</context>
<context>
    <name>Snackbar</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The history file is damaged and cannot be read:
%1

It can be kept aside under a new name, never deleted, and a new history started.</source>
        <translation>Die Verlaufsdatei ist beschädigt und kann nicht gelesen werden:
%1

Sie kann unter einem neuen Namen beiseitegelegt (nie gelöscht) und ein neuer Verlauf begonnen werden.</translation>
    </message>
    <message>
        <source>Keep It Aside and Start a New History</source>
        <translation>Beiseitelegen und neuen Verlauf beginnen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>SyncFab</name>
    <message>
        <source>Sync Not Available</source>
        <translation>Synchronisierung nicht verfügbar</translation>
    </message>
    <message>
        <source>Syncing Check Failed: </source>
        <translation>Prüfung der Synchronisierung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>✅ Changes Synced</source>
        <translation>✅ Änderungen synchronisiert</translation>
    </message>
    <message>
        <source>⏱️ Rebuilding Database</source>
        <translation>⏱️ Datenbank wird neu aufgebaut</translation>
    </message>
    <message>
        <source>Please Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Checking for Records</source>
        <translation>Suche nach Einträgen</translation>
    </message>
</context>
<context>
    <name>WarningCard</name>
    <message>
        <source>⚠ Attention Needed!</source>
        <translation>⚠ Aufmerksamkeit erforderlich!</translation>
    </message>
</context>
<context>
    <name>WindowOptions</name>
    <message>
        <source>Quillet Clipboard</source>
        <translation>Quillet Clipboard</translation>
    </message>
</context>
<context>
    <name>WindowTitleBar</name>
    <message>
        <source>Compact Mode</source>
        <translation>Kompaktmodus</translation>
    </message>
    <message>
        <source>Pin to Top</source>
        <translation>Im Vordergrund halten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>XdgLaunchAtStartup</name>
    <message>
        <source>Could not remove %1: %2</source>
        <translation>%1 konnte nicht entfernt werden: %2</translation>
    </message>
</context>
<context>
    <name>quillet::AccountDetailsPage</name>
    <message>
        <source>Account Delete Request</source>
        <translation>Antrag auf Kontolöschung</translation>
    </message>
    <message>
        <source>You will be redirected to the account delete request form, are you sure?</source>
        <translation>Du wirst zum Formular für den Antrag auf Kontolöschung weitergeleitet. Bist du sicher?</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>Reset your password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
    <message>
        <source>Request Account Deletion</source>
        <translation>Kontolöschung beantragen</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Account Settings</source>
        <translation>Kontoeinstellungen</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Gefahrenbereich</translation>
    </message>
</context>
<context>
    <name>quillet::CreateCollectionFab</name>
    <message>
        <source>Create a new collection</source>
        <translation>Neue Sammlung erstellen</translation>
    </message>
</context>
<context>
    <name>quillet::HomePage</name>
    <message>
        <source>The history file is read-only: it is shown, but nothing new is recorded.</source>
        <translation>Die Verlaufsdatei ist schreibgeschützt: Sie wird angezeigt, aber nichts Neues wird aufgezeichnet.</translation>
    </message>
</context>
<context>
    <name>quillet::HomeListeners</name>
    <message>
        <source>Item Deleted</source>
        <translation>Eintrag gelöscht</translation>
    </message>
    <message>
        <source>Deleting from Cloud</source>
        <translation>Wird aus der Cloud gelöscht</translation>
    </message>
    <message>
        <source>Refresh Now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Changes Available:</source>
        <translation>Änderungen verfügbar:</translation>
    </message>
    <message>
        <source>%1 Added, %2 Updated and %3 Deleted</source>
        <translation>%1 hinzugefügt, %2 aktualisiert und %3 gelöscht</translation>
    </message>
</context>
<context>
    <name>quillet::LoadMoreButton</name>
    <message>
        <source>Load More</source>
        <translation>Mehr laden</translation>
    </message>
</context>
<context>
    <name>quillet::LoginPage</name>
    <message>
        <source>Quillet Clipboard</source>
        <translation>Quillet Clipboard</translation>
    </message>
    <message>
        <source>One Clipboard, Limitless Posibility</source>
        <translation>Eine Zwischenablage, grenzenlose Möglichkeiten</translation>
    </message>
    <message>
        <source>Use Locally</source>
        <translation>Lokal verwenden</translation>
    </message>
    <message>
        <source>No syncing. All data stays on your device.</source>
        <translation>Keine Synchronisierung. Alle Daten bleiben auf deinem Gerät.</translation>
    </message>
    <message>
        <source>Privacy policies</source>
        <translation>Datenschutzrichtlinien</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>By continuing you agree to the following %1 and %2.</source>
        <extracomment>%1 is the link &quot;Privacy policies&quot;, %2 the link &quot;Terms of Service&quot;.</extracomment>
        <translation>Wenn du fortfährst, akzeptierst du die folgenden %1 und %2.</translation>
    </message>
</context>
<context>
    <name>quillet::MyAccountButton</name>
    <message>
        <source>My Account</source>
        <translation>Mein Konto</translation>
    </message>
</context>
<context>
    <name>quillet::OfflinePersistanceHolder</name>
    <message>
        <source>This text is too large to keep (%1)</source>
        <translation>Dieser Text ist zu groß, um ihn aufzubewahren (%1)</translation>
    </message>
</context>
<context>
    <name>quillet::PasteFab</name>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>quillet::ResetPasswordPage</name>
    <message>
        <source>Reset your password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
</context>
</TS>
