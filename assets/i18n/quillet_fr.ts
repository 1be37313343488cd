<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AppNavigation</name>
    <message>
        <source>ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Presse-papiers</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Search Clipboard</source>
        <translation>Rechercher dans le presse-papiers</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Collections</translation>
    </message>
</context>
<context>
    <name>CardActions</name>
    <message>
        <source>E2EE not setup yet.</source>
        <translation>Le chiffrement de bout en bout n’est pas encore configuré.</translation>
    </message>
</context>
<context>
    <name>ClipCard</name>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Un problème est survenu</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>Downloading for offline</source>
        <translation>Téléchargement pour hors ligne</translation>
    </message>
    <message>
        <source>Make a phone call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>No Name</source>
        <translation>Sans nom</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Envoi en cours...</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchroniser</translation>
    </message>
</context>
<context>
    <name>ClipCardMenu</name>
    <message>
        <source>Downloading for offline</source>
        <translation>Télécharger pour hors ligne</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Preview &amp; Edit</source>
        <translation>Aperçu et modification</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Change Collection</source>
        <translation>Changer de collection</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>ClipboardListView</name>
    <message>
        <source>Your clipboard is empty</source>
        <translation>Votre presse-papiers est vide</translation>
    </message>
</context>
<context>
    <name>ClipboardWriterService</name>
    <message>
        <source>Save to</source>
        <translation>Enregistrer sous</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>Select an option</source>
        <translation>Choisissez une option</translation>
    </message>
</context>
<context>
    <name>CopyBack</name>
    <message>
        <source>✅ Successfully exported</source>
        <translation>✅ Exporté avec succès</translation>
    </message>
    <message>
        <source>✅ Successfully copied to clipboard</source>
        <translation>✅ Copié dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d’écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>le dossier %1 ne peut pas être créé</translation>
    </message>
</context>
<context>
    <name>EmailAuthForm</name>
    <message>
        <source>Full Name</source>
        <translation>Nom complet</translation>
    </message>
    <message>
        <source>Enter your email</source>
        <translation>Saisissez votre adresse e-mail</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Veuillez saisir une adresse e-mail valide</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Saisissez votre mot de passe</translation>
    </message>
    <message>
        <source>Please enter a password that is at least 6 characters long</source>
        <translation>Veuillez saisir un mot de passe d’au moins 6 caractères</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Mot de passe oublié&#xa0;?</translation>
    </message>
    <message>
        <source>Don&apos;t have an account? Sign up</source>
        <translation>Pas encore de compte&#xa0;? Inscrivez-vous</translation>
    </message>
    <message>
        <source>Already have an account? Sign in</source>
        <translation>Vous avez déjà un compte&#xa0;? Connectez-vous</translation>
    </message>
    <message>
        <source>Send password reset email</source>
        <translation>Envoyer l’e-mail de réinitialisation du mot de passe</translation>
    </message>
    <message>
        <source>Password reset email has been sent</source>
        <translation>L’e-mail de réinitialisation du mot de passe a été envoyé</translation>
    </message>
    <message>
        <source>Back to sign in</source>
        <translation>Retour à la connexion</translation>
    </message>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Une erreur inattendue s’est produite</translation>
    </message>
    <message>
        <source>Check your email and confirm your address, then sign in</source>
        <translation>Consultez vos e-mails et confirmez votre adresse, puis connectez-vous</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorderDialog</name>
    <message>
        <source>Type your shortcut using your keyboard and click </source>
        <translation>Saisissez votre raccourci au clavier et cliquez sur </translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Record keyboard shortcut.</source>
        <translation>Enregistrer un raccourci clavier.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>HotkeyText</name>
    <message>
        <source>The keyboard shortcut cannot be read (%1).</source>
        <translation>Le raccourci clavier est illisible (%1).</translation>
    </message>
</context>
<context>
    <name>ItemFileActions</name>
    <message>
        <source>Only web links can be opened in the browser.</source>
        <translation>Seuls les liens web peuvent être ouverts dans le navigateur.</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
</context>
<context>
    <name>NotFoundPage</name>
    <message>
        <source>Not Found</source>
        <translation>Introuvable</translation>
    </message>
</context>
<context>
    <name>OfflineClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>L’élément n’a pas été supprimé, car il n’est pas enregistré.</translation>
    </message>
</context>
<context>
    <name>PageAppBar</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>ProTipCard</name>
    <message>
        <source>Pro Tip</source>
        <translation>Astuce</translation>
    </message>
</context>
<context>
    <name>Snackbar</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The history file is damaged and cannot be read:
%1

It can be kept aside under a new name, never deleted, and a new history started.</source>
        <translation>Le fichier d’historique est endommagé et ne peut pas être lu :
%1

Il peut être mis de côté sous un nouveau nom, jamais supprimé, et un nouvel historique commencé.</translation>
    </message>
    <message>
        <source>Keep It Aside and Start a New History</source>
        <translation>Le mettre de côté et commencer un nouvel historique</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>SyncFab</name>
    <message>
        <source>Sync Not Available</source>
        <translation>Synchronisation indisponible</translation>
    </message>
    <message>
        <source>Syncing Check Failed: </source>
        <translation>Échec de la vérification de la synchronisation&#xa0;: </translation>
    </message>
    <message>
        <source>✅ Changes Synced</source>
        <translation>✅ Modifications synchronisées</translation>
    </message>
    <message>
        <source>⏱️ Rebuilding Database</source>
        <translation>⏱️ Reconstruction de la base de données</translation>
    </message>
    <message>
        <source>Please Wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Checking for Records</source>
        <translation>Recherche des éléments</translation>
    </message>
</context>
<context>
    <name>WarningCard</name>
    <message>
        <source>⚠ Attention Needed!</source>
        <translation>⚠ Attention requise&#xa0;!</translation>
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
        <translation>Mode compact</translation>
    </message>
    <message>
        <source>Pin to Top</source>
        <translation>Épingler au premier plan</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>XdgLaunchAtStartup</name>
    <message>
        <source>Could not remove %1: %2</source>
        <translation>Impossible de supprimer %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>quillet::AccountDetailsPage</name>
    <message>
        <source>Account Delete Request</source>
        <translation>Demande de suppression du compte</translation>
    </message>
    <message>
        <source>You will be redirected to the account delete request form, are you sure?</source>
        <translation>Vous allez être redirigé vers le formulaire de demande de suppression du compte. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>Reset your password</source>
        <translation>Réinitialiser le mot de passe</translation>
    </message>
    <message>
        <source>Request Account Deletion</source>
        <translation>Demander la suppression du compte</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Nom d’affichage</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Account Settings</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Zone de danger</translation>
    </message>
</context>
<context>
    <name>quillet::CreateCollectionFab</name>
    <message>
        <source>Create a new collection</source>
        <translation>Créer une collection</translation>
    </message>
</context>
<context>
    <name>quillet::HomePage</name>
    <message>
        <source>The history file is read-only: it is shown, but nothing new is recorded.</source>
        <translation>Le fichier d’historique est en lecture seule : il est affiché, mais rien de nouveau n’est enregistré.</translation>
    </message>
</context>
<context>
    <name>quillet::HomeListeners</name>
    <message>
        <source>Item Deleted</source>
        <translation>Élément supprimé</translation>
    </message>
    <message>
        <source>Deleting from Cloud</source>
        <translation>Suppression du cloud</translation>
    </message>
    <message>
        <source>Refresh Now</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Changes Available:</source>
        <translation>Modifications disponibles&#xa0;:</translation>
    </message>
    <message>
        <source>%1 Added, %2 Updated and %3 Deleted</source>
        <translation>%1 ajoutés, %2 mis à jour et %3 supprimés</translation>
    </message>
</context>
<context>
    <name>quillet::LoadMoreButton</name>
    <message>
        <source>Load More</source>
        <translation>Charger plus</translation>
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
        <translation>Un presse-papiers, des possibilités infinies</translation>
    </message>
    <message>
        <source>Use Locally</source>
        <translation>Utiliser en local</translation>
    </message>
    <message>
        <source>No syncing. All data stays on your device.</source>
        <translation>Aucune synchronisation. Toutes les données restent sur votre appareil.</translation>
    </message>
    <message>
        <source>Privacy policies</source>
        <translation>Règles de confidentialité</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Conditions d’utilisation</translation>
    </message>
    <message>
        <source>By continuing you agree to the following %1 and %2.</source>
        <extracomment>%1 is the link &quot;Privacy policies&quot;, %2 the link &quot;Terms of Service&quot;.</extracomment>
        <translation>En continuant, vous acceptez les %1 et les %2.</translation>
    </message>
</context>
<context>
    <name>quillet::MyAccountButton</name>
    <message>
        <source>My Account</source>
        <translation>Mon compte</translation>
    </message>
</context>
<context>
    <name>quillet::OfflinePersistanceHolder</name>
    <message>
        <source>This text is too large to keep (%1)</source>
        <translation>Ce texte est trop volumineux pour être conservé (%1)</translation>
    </message>
</context>
<context>
    <name>quillet::PasteFab</name>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
</context>
<context>
    <name>quillet::ResetPasswordPage</name>
    <message>
        <source>Reset your password</source>
        <translation>Réinitialiser le mot de passe</translation>
    </message>
</context>
</TS>
