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
        <translation>Zwischen&#xad;ablage</translation>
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
    <message>
        <source>Encryptor is not running</source>
        <translation>Der Verschlüsselungsdienst läuft nicht</translation>
    </message>
    <message>
        <source>This item holds no encrypted text or link to decrypt.</source>
        <translation>Dieser Eintrag enthält weder einen verschlüsselten Text noch einen verschlüsselten Link zum Entschlüsseln.</translation>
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
    <name>ClipSearchBar</name>
    <message>
        <source>Search in clipboard</source>
        <translation>In der Zwischenablage suchen</translation>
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
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Speichern unter</translation>
    </message>
</context>
<context>
    <name>CollectionDetailPage</name>
    <message>
        <source>No Results were found</source>
        <translation>Keine Ergebnisse gefunden</translation>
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
    <name>DatePicker</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
    <name>FailureText</name>
    <message>
        <source>No account server is set up for this installation. Choose &quot;Use Locally&quot; to keep your clipboard on this device.</source>
        <translation>Für diese Installation ist kein Kontoserver eingerichtet. Wähle „Lokal verwenden“, um deine Zwischenablage auf diesem Gerät zu behalten.</translation>
    </message>
    <message>
        <source>Connect it in Settings &gt; Syncing.</source>
        <translation>Verbinde es unter Einstellungen &gt; Synchronisierung.</translation>
    </message>
    <message>
        <source>The server did not answer in time. Please try again later.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet. Bitte versuche es später erneut.</translation>
    </message>
    <message>
        <source>The server could not take the item. It stays on this device.</source>
        <translation>Der Server konnte den Eintrag nicht annehmen. Er bleibt auf diesem Gerät.</translation>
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
    <name>SearchFilterButton</name>
    <message>
        <source>Apply Filter</source>
        <translation>Filter anwenden</translation>
    </message>
</context>
<context>
    <name>SearchFilterDialog</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Docs</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Zuletzt geändert</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Copy Count</source>
        <translation>Anzahl Kopien</translation>
    </message>
    <message>
        <source>Last Copied</source>
        <translation>Zuletzt kopiert</translation>
    </message>
    <message>
        <source>Search Filters</source>
        <translation>Suchfilter</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Including</source>
        <translation>Einschließlich</translation>
    </message>
    <message>
        <source>Text Categories</source>
        <translation>Textkategorien</translation>
    </message>
    <message>
        <source>( Exclusive )</source>
        <translation>( Exklusiv )</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Asc</source>
        <translation>Aufst.</translation>
    </message>
    <message>
        <source>Desc</source>
        <translation>Abst.</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Apply Filter</source>
        <translation>Filter anwenden</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
</context>
<context>
    <name>SearchResultsView</name>
    <message>
        <source>No Results were found</source>
        <translation>Keine Ergebnisse gefunden</translation>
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
    <message>
        <source>Account deletion requests are not available in this installation.</source>
        <translation>Anfragen zur Kontolöschung sind in dieser Installation nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionChooserDialog</name>
    <message>
        <source>Select a collection</source>
        <translation>Sammlung auswählen</translation>
    </message>
    <message>
        <source>Create a new collection</source>
        <translation>Neue Sammlung erstellen</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionChooserTile</name>
    <message>
        <source>Remove from collection</source>
        <translation>Aus Sammlung entfernen</translation>
    </message>
    <message>
        <source>Change Collection</source>
        <translation>Sammlung ändern</translation>
    </message>
    <message>
        <source>No Collection</source>
        <translation>Keine Sammlung</translation>
    </message>
    <message>
        <source>Choose Collection</source>
        <translation>Sammlung wählen</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionDetailPage</name>
    <message>
        <source>No Results were found</source>
        <translation>Keine Ergebnisse gefunden</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionForm</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionTile</name>
    <message>
        <source>No description</source>
        <translation>Keine Beschreibung</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionsPage</name>
    <message>
        <source>To ensure your important clips are always available regardless of time, across all your devices, save them in a collection!</source>
        <translation>Damit deine wichtigen Clips jederzeit auf all deinen Geräten verfügbar sind, speichere sie in einer Sammlung!</translation>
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
    <name>quillet::CreateEditCollectionPage</name>
    <message>
        <source>Edit Collection</source>
        <translation>Sammlung bearbeiten</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>Sammlung erstellen</translation>
    </message>
</context>
<context>
    <name>quillet::EmojiPickerDialog</name>
    <message>
        <source>Recents</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>No Recents</source>
        <translation>Keine zuletzt verwendeten</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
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
    <name>quillet::NoCollectionsView</name>
    <message>
        <source>No collection found</source>
        <translation>Keine Sammlung gefunden</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>Sammlung erstellen</translation>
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
<context>
    <name>Language</name>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>View Licenses</source>
        <translation>Lizenzen anzeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Tonal Spot</source>
        <translation>Tonaler Akzent</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Expressive</source>
        <translation>Ausdrucksstark</translation>
    </message>
    <message>
        <source>Fidility</source>
        <translation>Originaltreue</translation>
    </message>
    <message>
        <source>Fruit Salad</source>
        <translation>Obstsalat</translation>
    </message>
    <message>
        <source>Monochrome</source>
        <translation>Monochrom</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>Regenbogen</translation>
    </message>
    <message>
        <source>Vibrant</source>
        <translation>Lebendig</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Farbmodus</translation>
    </message>
    <message>
        <source>Select the color mode to customize the appearance of the app. The default option is Tonal Spot.</source>
        <translation>Wähle den Farbmodus, um das Aussehen der App anzupassen. Standard ist Tonaler Akzent.</translation>
    </message>
    <message>
        <source>Theme Color</source>
        <translation>Designfarbe</translation>
    </message>
    <message>
        <source>This color will influence the overall look and feel of the app.</source>
        <translation>Diese Farbe bestimmt das gesamte Erscheinungsbild der App.</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Select time</source>
        <translation>Uhrzeit wählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Smart Paste</source>
        <translation>Intelligentes Einfügen</translation>
    </message>
    <message>
        <source>Enable to paste clips directly to the last focused window.</source>
        <translation>Aktivieren, um Einträge direkt in das zuletzt aktive Fenster einzufügen.</translation>
    </message>
    <message>
        <source>Don't Auto Copy Over</source>
        <translation>Nicht automatisch kopieren über</translation>
    </message>
    <message>
        <source>Files and Media over a certain size (%1) will not be copied automatically.</source>
        <translation>Dateien und Medien über einer bestimmten Größe (%1) werden nicht automatisch kopiert.</translation>
    </message>
    <message>
        <source>Is Paused?</source>
        <translation>Pausiert?</translation>
    </message>
    <message>
        <source>Auto copy is not paused</source>
        <translation>Automatisches Kopieren ist nicht pausiert</translation>
    </message>
    <message>
        <source>Auto Copy is paused until %1</source>
        <translation>Automatisches Kopieren ist pausiert bis %1</translation>
    </message>
    <message>
        <source>That time has already passed today.</source>
        <translation>Diese Uhrzeit ist heute schon vorbei.</translation>
    </message>
    <message>
        <source>Launch At Startup</source>
        <translation>Beim Systemstart öffnen</translation>
    </message>
    <message>
        <source>Enable to start the app automatically when your device starts.</source>
        <translation>Aktivieren, um die App beim Start deines Geräts automatisch zu öffnen.</translation>
    </message>
    <message>
        <source>Drag &amp; Drop</source>
        <translation>Ziehen und Ablegen</translation>
    </message>
    <message>
        <source>Allow items to be moved freely in both directions within the app.</source>
        <translation>Erlaubt, Einträge innerhalb der App frei in beide Richtungen zu ziehen.</translation>
    </message>
    <message>
        <source>Clipboard Shortcut</source>
        <translation>Tastenkürzel der Zwischenablage</translation>
    </message>
    <message>
        <source>Effortlessly Access Clipboard Anywhere</source>
        <translation>Überall mühelos auf die Zwischenablage zugreifen</translation>
    </message>
    <message>
        <source>Current Shortcut Key : </source>
        <translation>Aktuelles Tastenkürzel : </translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Customization</source>
        <translation>Anpassung</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Synchronisierung</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>Experimental</source>
        <translation>Experimentell</translation>
    </message>
    <message>
        <source>Sync-related configurations are not available while using the local clipboard.</source>
        <translation>Einstellungen zur Synchronisierung sind bei lokaler Nutzung der Zwischenablage nicht verfügbar.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>5 MB</source>
        <translation>5 MB</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>50 MB</source>
        <translation>50 MB</translation>
    </message>
    <message>
        <source>100 MB</source>
        <translation>100 MB</translation>
    </message>
    <message>
        <source>Enable Sync</source>
        <translation>Synchronisierung aktivieren</translation>
    </message>
    <message>
        <source>Keep your clips synced across devices</source>
        <translation>Halte deine Clips auf allen Geräten synchron</translation>
    </message>
    <message>
        <source>Sync Files and Medias</source>
        <translation>Dateien und Medien synchronisieren</translation>
    </message>
    <message>
        <source>Keep your files and media items updated across devices.</source>
        <translation>Halte deine Dateien und Medien auf allen Geräten aktuell.</translation>
    </message>
    <message>
        <source>Auto Sync Interval</source>
        <translation>Intervall der automatischen Synchronisierung</translation>
    </message>
    <message>
        <source>Clipboard will be automatically synced</source>
        <translation>Die Zwischenablage wird automatisch synchronisiert</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>Rapid</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Swift</source>
        <translation>Zügig</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgewogen</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Gemächlich</translation>
    </message>
    <message>
        <source>Don't Auto Upload Over</source>
        <translation>Nicht automatisch hochladen über</translation>
    </message>
    <message>
        <source>Files and Media over a certain size (%1) will not be uploaded automatically.</source>
        <translation>Dateien und Medien über einer bestimmten Größe (%1) werden nicht automatisch hochgeladen.</translation>
    </message>
    <message>
        <source>End-to-End Encryption Vault</source>
        <translation>Ende-zu-Ende-Verschlüsselungstresor</translation>
    </message>
    <message>
        <source>Access your E2EE vault settings</source>
        <translation>Zu den Einstellungen deines E2EE-Tresors</translation>
    </message>
    <message>
        <source>Encrypt Clipboard</source>
        <translation>Zwischenablage verschlüsseln</translation>
    </message>
    <message>
        <source>Encrypt clipboard before syncing with the cloud.</source>
        <translation>Die Zwischenablage vor der Synchronisierung mit der Cloud verschlüsseln.</translation>
    </message>
</context>
<context>
    <name>WhatsNew</name>
    <message>
        <source>Learn about all the features Quillet has to offer.</source>
        <translation>Entdecke alle Funktionen, die Quillet bietet.</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Entdecken</translation>
    </message>
    <message>
        <source>Smart Cross-Platform Clipboard</source>
        <translation>Intelligente plattformübergreifende Zwischenablage</translation>
    </message>
    <message>
        <source>Seamlessly sync your clipboard content across all your devices. Whether it's text, images, or files, access your clipboard history wherever you go.</source>
        <translation>Synchronisiere deine Zwischenablage nahtlos über alle deine Geräte. Ob Text, Bilder oder Dateien: Dein Verlauf ist überall dabei.</translation>
    </message>
    <message>
        <source>Unlimited History with Instant Search</source>
        <translation>Unbegrenzter Verlauf mit Sofortsuche</translation>
    </message>
    <message>
        <source>Never lose your copied items again. Our unlimited history feature ensures you can instantly search and retrieve any past clipboard item.</source>
        <translation>Verliere nie wieder Kopiertes. Mit dem unbegrenzten Verlauf findest du jeden früheren Eintrag sofort wieder.</translation>
    </message>
    <message>
        <source>Smart Paste</source>
        <translation>Intelligentes Einfügen</translation>
    </message>
    <message>
        <source>Paste intelligently with context-aware suggestions. Save time by quickly accessing the right content for your current task.</source>
        <translation>Füge mit passenden Vorschlägen klug ein. Spare Zeit, indem du schnell den richtigen Inhalt für deine Aufgabe findest.</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Sammlungen</translation>
    </message>
    <message>
        <source>Organize your clipboard items into collections for easy access and management. Perfect for projects, research, and more.</source>
        <translation>Ordne deine Einträge in Sammlungen, um sie leicht zu finden und zu verwalten. Ideal für Projekte, Recherche und mehr.</translation>
    </message>
    <message>
        <source>How to Use</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>How to use Quillet? Read our documentation to get started.</source>
        <translation>Wie nutzt man Quillet? Lies unsere Dokumentation für den Einstieg.</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>Video-Anleitungen</translation>
    </message>
    <message>
        <source>Learn how to make the most out of Quillet with our step-by-step video tutorials.</source>
        <translation>Hol mit unseren Schritt-für-Schritt-Videos das Beste aus Quillet heraus.</translation>
    </message>
    <message>
        <source>Share Your Feedback</source>
        <translation>Feedback geben</translation>
    </message>
    <message>
        <source>We value your thoughts!, Whether it’s a suggestion, a bug report, or just to say hello, your input is invaluable to us.</source>
        <translation>Deine Meinung zählt! Ob Vorschlag, Fehlerbericht oder einfach ein Hallo: Dein Beitrag ist uns sehr wichtig.</translation>
    </message>
    <message>
        <source>Join Our Discord Community</source>
        <translation>Tritt unserer Discord-Community bei</translation>
    </message>
    <message>
        <source>Connect with other users, share ideas, get updates, and chat directly with us.</source>
        <translation>Vernetze dich mit anderen, teile Ideen, erhalte Neuigkeiten und chatte direkt mit uns.</translation>
    </message>
    <message>
        <source>Join Our Google Group</source>
        <translation>Tritt unserer Google-Gruppe bei</translation>
    </message>
    <message>
        <source>Stay informed and collaborate with fellow users in our Google Group</source>
        <translation>Bleib informiert und arbeite in unserer Google-Gruppe mit anderen zusammen</translation>
    </message>
    <message>
        <source>What's New?</source>
        <translation>Was ist neu?</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Erste Schritte</translation>
    </message>
</context>
<context>
    <name>ClipboardDropZone</name>
    <message>
        <source>Maximum %1 drop items are allowed at once.</source>
        <translation>Maximal %1 Elemente dürfen auf einmal abgelegt werden.</translation>
    </message>
</context>
<context>
    <name>DropZoneOverlay</name>
    <message>
        <source>Drop your files, images or text here</source>
        <translation>Dateien, Bilder oder Text hier ablegen</translation>
    </message>
</context>
<context>
    <name>EditDetailsPanel</name>
    <message>
        <source>Edit Details</source>
        <translation>Details bearbeiten</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>No collection</source>
        <translation>Keine Sammlung</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>PreviewActionsBar</name>
    <message>
        <source>Downloading for offline</source>
        <translation>Für offline herunterladen</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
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
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <source>Nothing Here</source>
        <translation>Hier ist nichts</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>PreviewPage</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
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
    <name>Startup</name>
    <message>
        <source>The history file is damaged and cannot be read:
%1

It can be kept aside under a new name, never deleted, and a new history started.</source>
        <translation>Die Verlaufsdatei ist beschädigt und kann nicht gelesen werden:
%1

Die Datei kann unter einem neuen Namen beiseitegelegt (nie gelöscht) und ein neuer Verlauf begonnen werden.</translation>
    </message>
    <message>
        <source>Keep It Aside and Start a New History</source>
        <translation>Beiseitelegen und neuen Verlauf beginnen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>The damaged history file could not be kept aside:
%1

Quillet Clipboard quits now. Move the file away by hand, or free the folder, and start it again.</source>
        <translation>Die beschädigte Verlaufsdatei konnte nicht beiseitegelegt werden:
%1

Quillet Clipboard wird jetzt beendet. Verschiebe die Datei von Hand oder gib den Ordner frei und starte es erneut.</translation>
    </message>
    <message>
        <source>Quillet Clipboard could not start:
%1</source>
        <translation>Quillet Clipboard konnte nicht starten:
%1</translation>
    </message>
</context>
<context>
    <name>quillet::HomePage</name>
    <message>
        <source>The history file is read-only: it is shown, but nothing new is recorded.</source>
        <translation>Die Verlaufsdatei ist schreibgeschützt: Der Verlauf wird angezeigt, aber nichts Neues wird aufgezeichnet.</translation>
    </message>
</context>
<context>
    <name>ClipCollectionRepository</name>
    <message>
        <source>The collection was not deleted, because it is not stored.</source>
        <translation>Die Sammlung wurde nicht gelöscht, weil sie nicht gespeichert ist.</translation>
    </message>
</context>
<context>
    <name>CloudClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>Das Element wurde nicht gelöscht, weil es nicht gespeichert ist.</translation>
    </message>
</context>
<context>
    <name>FileSize</name>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>EB</source>
        <translation>EB</translation>
    </message>
    <message>
        <source>ZB</source>
        <translation>ZB</translation>
    </message>
    <message>
        <source>YB</source>
        <translation>YB</translation>
    </message>
</context>
<context>
    <name>KeyCaps</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Feststell</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Ins</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation>Bild ↑</translation>
    </message>
    <message>
        <source>PgDn</source>
        <translation>Bild ↓</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>PrtSc</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>ScrLk</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Num</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Num Enter</source>
        <translation>Num Eingabe</translation>
    </message>
</context>
<context>
    <name>Licences</name>
    <message>
        <source>Quillet Clipboard ships with:</source>
        <translation>Quillet Clipboard enthält:</translation>
    </message>
    <message>
        <source>The licence of the Poppins font:</source>
        <translation>Die Lizenz der Schrift Poppins:</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
</context>
<context>
    <name>formatBytes</name>
    <message>
        <source>%1 b</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>Logout</name>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>⚠️ WARNING ⚠️

Logging out will delete unsynced changes in the local database. Are you sure you want to proceed?</source>
        <translation>⚠️ WARNUNG ⚠️

Beim Abmelden werden nicht synchronisierte Änderungen in der lokalen Datenbank gelöscht. Möchtest du wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Logging you out! Please wait...</source>
        <translation>Du wirst abgemeldet! Bitte warten...</translation>
    </message>
    <message>
        <source>Logged out successfully</source>
        <translation>Erfolgreich abgemeldet</translation>
    </message>
    <message>
        <source>In local mode nothing is ever synced: logging out deletes the whole clipboard history on this device, its collections and its files.</source>
        <translation>Im lokalen Modus wird nie etwas synchronisiert: Das Abmelden löscht den gesamten Verlauf der Zwischenablage auf diesem Gerät, seine Sammlungen und seine Dateien.</translation>
    </message>
</context>
<context>
    <name>VaultPage</name>
    <message>
        <source>Setting Up E2EE Vault</source>
        <translation>E2EE-Tresor einrichten</translation>
    </message>
    <message>
        <source>If you lose your E2EE key and do not have a backup, your encrypted data will be permanently inaccessible. Keep your key safe and backed up.</source>
        <translation>Wenn du deinen E2EE-Schlüssel verlierst und keine Sicherung hast, sind deine verschlüsselten Daten dauerhaft unzugänglich. Bewahre deinen Schlüssel sicher auf und sichere ihn.</translation>
    </message>
    <message>
        <source>Generate your E2EE Vault key and save it in a secure location. You will need this key to set up other devices to access your encrypted information.</source>
        <translation>Erzeuge deinen E2EE-Tresorschlüssel und speichere ihn an einem sicheren Ort. Du brauchst ihn, um auf anderen Geräten auf deine verschlüsselten Daten zuzugreifen.</translation>
    </message>
    <message>
        <source>Generate E2EE Vault Key</source>
        <translation>E2EE-Schlüssel erzeugen</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Wird erzeugt...</translation>
    </message>
    <message>
        <source>Import E2EE Vault Key</source>
        <translation>E2EE-Schlüssel importieren</translation>
    </message>
    <message>
        <source>⚠️ The imported key is invalid!</source>
        <translation>⚠️ Der importierte Schlüssel ist ungültig!</translation>
    </message>
    <message>
        <source>Import your E2EE Vault key below to enable access to your encrypted information on this device. Make sure the key is securely stored and not shared with anyone.</source>
        <translation>Importiere unten deinen E2EE-Tresorschlüssel, um auf diesem Gerät auf deine verschlüsselten Daten zuzugreifen. Bewahre den Schlüssel sicher auf und gib ihn niemandem weiter.</translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation>Wird importiert...</translation>
    </message>
    <message>
        <source>E2EE Vault</source>
        <translation>E2EE-Tresor</translation>
    </message>
    <message>
        <source>Congratulations, you have successfully configured the end-to-end encryption.</source>
        <translation>Glückwunsch, du hast die Ende-zu-Ende-Verschlüsselung erfolgreich eingerichtet.</translation>
    </message>
    <message>
        <source>Click the button below to export your E2EE Vault key.
Save the key in a secure location to ensure you can set up other devices to access your encrypted information.</source>
        <translation>Klicke auf die Schaltfläche unten, um deinen E2EE-Tresorschlüssel zu exportieren.
Speichere den Schlüssel an einem sicheren Ort, damit du andere Geräte für den Zugriff auf deine verschlüsselten Daten einrichten kannst.</translation>
    </message>
    <message>
        <source>Export E2EE Vault Key</source>
        <translation>E2EE-Schlüssel exportieren</translation>
    </message>
    <message>
        <source>⏱️ Rebuilding Database
Please Wait...</source>
        <translation>⏱️ Datenbank wird neu aufgebaut
Bitte warten...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>✅ Successfully exported</source>
        <translation>✅ Erfolgreich exportiert</translation>
    </message>
    <message>
        <source>E2EE Vault Key (*.%1)</source>
        <translation>E2EE-Tresorschlüssel (*.%1)</translation>
    </message>
    <message>
        <source>%1 of the stored texts could not be decrypted and stay encrypted.</source>
        <translation>%1 der gespeicherten Texte konnten nicht entschlüsselt werden und bleiben verschlüsselt.</translation>
    </message>
</context>
<context>
    <name>quillet::TimeSyncWarningDialog</name>
    <message>
        <source>⚠️ Time Sync Warning</source>
        <translation>⚠️ Warnung zur Zeitsynchronisierung</translation>
    </message>
    <message>
        <source>Inconsistent Device Time Detected</source>
        <translation>Abweichende Gerätezeit erkannt</translation>
    </message>
    <message>
        <source>To ensure accurate clipboard syncing, please check and correct your device&apos;s time settings.</source>
        <translation>Damit die Zwischenablage zuverlässig synchronisiert wird, prüfe und korrigiere bitte die Zeiteinstellungen deines Geräts.</translation>
    </message>
    <message>
        <source>Inconsistent time settings may cause synchronization issues.</source>
        <translation>Abweichende Zeiteinstellungen können Probleme bei der Synchronisierung verursachen.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>quillet::ConnectivityWatcher</name>
    <message>
        <source>Internet Connected</source>
        <translation>Internet verbunden</translation>
    </message>
    <message>
        <source>Internet Disconnected</source>
        <translation>Internet getrennt</translation>
    </message>
</context>
<context>
    <name>ManualSync</name>
    <message>
        <source>Syncing</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>quillet::AppLinkListener</name>
    <message>
        <source>Please Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>This drive link was not asked for by this app, so it was ignored.</source>
        <translation>Dieser Drive-Link wurde nicht von dieser App angefordert und daher ignoriert.</translation>
    </message>
</context>
<context>
    <name>quillet::AuthHolder</name>
    <message>
        <source>This password reset link can no longer be used. Ask for a new password reset email with &quot;Forgot your password?&quot; on the sign-in page.</source>
        <translation>Dieser Link zum Zurücksetzen des Passworts kann nicht mehr verwendet werden. Fordere auf der Anmeldeseite mit „Passwort vergessen?“ eine neue E-Mail zum Zurücksetzen des Passworts an.</translation>
    </message>
    <message>
        <source>The password reset link could not be checked because the backend cannot be reached. Open the link again when you are online.</source>
        <translation>Der Link zum Zurücksetzen des Passworts konnte nicht geprüft werden, weil das Backend nicht erreichbar ist. Öffne den Link erneut, sobald du online bist.</translation>
    </message>
</context>
<context>
    <name>BackendClient</name>
    <message>
        <source>Refusing to send a request over an unencrypted connection to %1; the backend address must start with https://</source>
        <translation>Die Anfrage wird nicht über eine unverschlüsselte Verbindung an %1 gesendet; die Adresse des Backends muss mit https:// beginnen</translation>
    </message>
    <message>
        <source>The backend sent the request on to another address (%1); it was not followed</source>
        <translation>Das Backend hat die Anfrage an eine andere Adresse weitergeleitet (%1); der Weiterleitung wurde nicht gefolgt</translation>
    </message>
</context>
<context>
    <name>quillet::DriveConnectPage</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Please wait while we setup
syncing</source>
        <translation>Bitte warten, während wir die
Synchronisierung einrichten</translation>
    </message>
    <message>
        <source>This might take about a minute to complete.
( Please do not close the app )</source>
        <translation>Das kann etwa eine Minute dauern.
( Bitte schließe die App nicht )</translation>
    </message>
    <message>
        <source>Drive Setup Done 🥳</source>
        <translation>Drive eingerichtet 🥳</translation>
    </message>
</context>
<context>
    <name>quillet::UpdatePromptPanel</name>
    <message>
        <source>Update App?</source>
        <translation>App aktualisieren?</translation>
    </message>
    <message>
        <source>A new version of %1 is available! Version %2 is now available - you have %3.</source>
        <translation>Eine neue Version von %1 ist verfügbar! Version %2 ist jetzt verfügbar – du hast %3.</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Would you like to update it now?</source>
        <translation>Möchtest du jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>The page of this update is not a secure (https) address, so it was not opened.</source>
        <translation>Die Seite dieses Updates ist keine sichere (https-)Adresse und wurde daher nicht geöffnet.</translation>
    </message>
</context>
<context>
    <name>quillet::DriveConnectionTile</name>
    <message>
        <source>Authorizing...</source>
        <translation>Autorisierung...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Connect Now</source>
        <translation>Jetzt verbinden</translation>
    </message>
    <message>
        <source>Your files and media are synced securely across devices using Google Drive to protect your privacy.</source>
        <translation>Deine Dateien und Medien werden über Google Drive sicher zwischen deinen Geräten synchronisiert, um deine Privatsphäre zu schützen.</translation>
    </message>
    <message>
        <source>Google Drive not connected, File and media syncing is disabled.</source>
        <translation>Google Drive ist nicht verbunden, die Synchronisierung von Dateien und Medien ist deaktiviert.</translation>
    </message>
    <message>
        <source>ⓘ Tips</source>
        <translation>ⓘ Tipps</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>No application could open this address.</source>
        <translation>Keine Anwendung konnte diese Adresse öffnen.</translation>
    </message>
</context>
<context>
    <name>WindowFrameState</name>
    <message>
        <source>There is no notification area: the window was minimized instead of hidden.</source>
        <translation>Es gibt keinen Infobereich: Das Fenster wurde minimiert statt ausgeblendet.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quillet::DialogHost</name>
    <message>
        <source>Discard changes?</source>
        <translation>Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>Your changes have not been saved. Close without saving them?</source>
        <translation>Deine Änderungen wurden nicht gespeichert. Ohne Speichern schließen?</translation>
    </message>
</context>
<context>
    <name>SyncManagerHolder</name>
    <message>
        <source>Entries that could not be read were skipped during sync: %1</source>
        <translation>Beim Synchronisieren wurden nicht lesbare Einträge übersprungen: %1</translation>
    </message>
    <message>
        <source>The entries changed too often while they were synced. Try again later.</source>
        <translation>Die Einträge haben sich während der Synchronisierung zu oft geändert. Versuche es später erneut.</translation>
    </message>
</context>
<context>
    <name>quillet::TrayHost</name>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation>Möchtest du das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
</TS>
