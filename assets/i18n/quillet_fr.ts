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
    <message>
        <source>Encryptor is not running</source>
        <translation>Le service de chiffrement ne fonctionne pas</translation>
    </message>
    <message>
        <source>This item holds no encrypted text or link to decrypt.</source>
        <translation>Cet élément ne contient aucun texte ni lien chiffré à déchiffrer.</translation>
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
    <name>ClipSearchBar</name>
    <message>
        <source>Search in clipboard</source>
        <translation>Rechercher dans le presse-papiers</translation>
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
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Enregistrer sous</translation>
    </message>
</context>
<context>
    <name>CollectionDetailPage</name>
    <message>
        <source>No Results were found</source>
        <translation>Aucun résultat trouvé</translation>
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
    <name>DatePicker</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
    <name>FailureText</name>
    <message>
        <source>No account server is set up for this installation. Choose &quot;Use Locally&quot; to keep your clipboard on this device.</source>
        <translation>Aucun serveur de comptes n’est configuré pour cette installation. Choisissez « Utiliser en local » pour garder votre presse-papiers sur cet appareil.</translation>
    </message>
    <message>
        <source>Connect it in Settings &gt; Syncing.</source>
        <translation>Connectez-le dans Paramètres &gt; Synchronisation.</translation>
    </message>
    <message>
        <source>The server did not answer in time. Please try again later.</source>
        <translation>Le serveur n’a pas répondu à temps. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>The server could not take the item. It stays on this device.</source>
        <translation>Le serveur n’a pas pu accepter l’élément. Il reste sur cet appareil.</translation>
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
    <name>SearchFilterButton</name>
    <message>
        <source>Apply Filter</source>
        <translation>Appliquer le filtre</translation>
    </message>
</context>
<context>
    <name>SearchFilterDialog</name>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Médias</translation>
    </message>
    <message>
        <source>Docs</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Création</translation>
    </message>
    <message>
        <source>Copy Count</source>
        <translation>Nombre de copies</translation>
    </message>
    <message>
        <source>Last Copied</source>
        <translation>Dernière copie</translation>
    </message>
    <message>
        <source>Search Filters</source>
        <translation>Filtres de recherche</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Including</source>
        <translation>Inclure</translation>
    </message>
    <message>
        <source>Text Categories</source>
        <translation>Catégories de texte</translation>
    </message>
    <message>
        <source>( Exclusive )</source>
        <translation>( Exclusif )</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Trier par</translation>
    </message>
    <message>
        <source>Asc</source>
        <translation>Croiss.</translation>
    </message>
    <message>
        <source>Desc</source>
        <translation>Décroiss.</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>Ordre</translation>
    </message>
    <message>
        <source>Apply Filter</source>
        <translation>Appliquer le filtre</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
</context>
<context>
    <name>SearchResultsView</name>
    <message>
        <source>No Results were found</source>
        <translation>Aucun résultat trouvé</translation>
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
    <message>
        <source>Account deletion requests are not available in this installation.</source>
        <translation>Les demandes de suppression de compte ne sont pas disponibles dans cette installation.</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionChooserDialog</name>
    <message>
        <source>Select a collection</source>
        <translation>Sélectionnez une collection</translation>
    </message>
    <message>
        <source>Create a new collection</source>
        <translation>Créer une nouvelle collection</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionChooserTile</name>
    <message>
        <source>Remove from collection</source>
        <translation>Retirer de la collection</translation>
    </message>
    <message>
        <source>Change Collection</source>
        <translation>Changer de collection</translation>
    </message>
    <message>
        <source>No Collection</source>
        <translation>Aucune collection</translation>
    </message>
    <message>
        <source>Choose Collection</source>
        <translation>Choisir une collection</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionDetailPage</name>
    <message>
        <source>No Results were found</source>
        <translation>Aucun résultat trouvé</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionForm</name>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionTile</name>
    <message>
        <source>No description</source>
        <translation>Aucune description</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionsPage</name>
    <message>
        <source>To ensure your important clips are always available regardless of time, across all your devices, save them in a collection!</source>
        <translation>Pour que vos clips importants restent toujours disponibles sur tous vos appareils, enregistrez-les dans une collection !</translation>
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
    <name>quillet::CreateEditCollectionPage</name>
    <message>
        <source>Edit Collection</source>
        <translation>Modifier la collection</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>Créer une collection</translation>
    </message>
</context>
<context>
    <name>quillet::EmojiPickerDialog</name>
    <message>
        <source>Recents</source>
        <translation>Récents</translation>
    </message>
    <message>
        <source>No Recents</source>
        <translation>Aucun récent</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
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
    <name>quillet::NoCollectionsView</name>
    <message>
        <source>No collection found</source>
        <translation>Aucune collection trouvée</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>Créer une collection</translation>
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
<context>
    <name>Language</name>
    <message>
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>View Licenses</source>
        <translation>Voir les licences</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Tonal Spot</source>
        <translation>Touche tonale</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenu</translation>
    </message>
    <message>
        <source>Expressive</source>
        <translation>Expressif</translation>
    </message>
    <message>
        <source>Fidility</source>
        <translation>Fidélité</translation>
    </message>
    <message>
        <source>Fruit Salad</source>
        <translation>Salade de fruits</translation>
    </message>
    <message>
        <source>Monochrome</source>
        <translation>Monochrome</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutre</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>Arc-en-ciel</translation>
    </message>
    <message>
        <source>Vibrant</source>
        <translation>Éclatant</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Mode de couleur</translation>
    </message>
    <message>
        <source>Select the color mode to customize the appearance of the app. The default option is Tonal Spot.</source>
        <translation>Choisissez le mode de couleur pour personnaliser l&apos;apparence de l&apos;application. L&apos;option par défaut est Touche tonale.</translation>
    </message>
    <message>
        <source>Theme Color</source>
        <translation>Couleur du thème</translation>
    </message>
    <message>
        <source>This color will influence the overall look and feel of the app.</source>
        <translation>Cette couleur influence l'apparence générale de l'application.</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Select time</source>
        <translation>Choisir l'heure</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Smart Paste</source>
        <translation>Collage intelligent</translation>
    </message>
    <message>
        <source>Enable to paste clips directly to the last focused window.</source>
        <translation>Activez pour coller les éléments directement dans la dernière fenêtre active.</translation>
    </message>
    <message>
        <source>Don't Auto Copy Over</source>
        <translation>Ne pas copier automatiquement au-delà de</translation>
    </message>
    <message>
        <source>Files and Media over a certain size (%1) will not be copied automatically.</source>
        <translation>Les fichiers et médias au-delà d'une certaine taille (%1) ne seront pas copiés automatiquement.</translation>
    </message>
    <message>
        <source>Is Paused?</source>
        <translation>En pause ?</translation>
    </message>
    <message>
        <source>Auto copy is not paused</source>
        <translation>La copie automatique n'est pas en pause</translation>
    </message>
    <message>
        <source>Auto Copy is paused until %1</source>
        <translation>La copie automatique est en pause jusqu'au %1</translation>
    </message>
    <message>
        <source>That time has already passed today.</source>
        <translation>Cette heure est déjà passée aujourd'hui.</translation>
    </message>
    <message>
        <source>Launch At Startup</source>
        <translation>Lancer au démarrage</translation>
    </message>
    <message>
        <source>Enable to start the app automatically when your device starts.</source>
        <translation>Activez pour lancer l'application automatiquement au démarrage de votre appareil.</translation>
    </message>
    <message>
        <source>Drag &amp; Drop</source>
        <translation>Glisser-déposer</translation>
    </message>
    <message>
        <source>Allow items to be moved freely in both directions within the app.</source>
        <translation>Permet de déplacer librement les éléments dans les deux sens au sein de l'application.</translation>
    </message>
    <message>
        <source>Clipboard Shortcut</source>
        <translation>Raccourci du presse-papiers</translation>
    </message>
    <message>
        <source>Effortlessly Access Clipboard Anywhere</source>
        <translation>Accédez au presse-papiers partout, sans effort</translation>
    </message>
    <message>
        <source>Current Shortcut Key : </source>
        <translation>Raccourci actuel : </translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Non attribué</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Customization</source>
        <translation>Personnalisation</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>Experimental</source>
        <translation>Expérimental</translation>
    </message>
    <message>
        <source>Sync-related configurations are not available while using the local clipboard.</source>
        <translation>Les réglages de synchronisation ne sont pas disponibles avec le presse-papiers local.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>5 MB</source>
        <translation>5 Mo</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 Mo</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 Mo</translation>
    </message>
    <message>
        <source>50 MB</source>
        <translation>50 Mo</translation>
    </message>
    <message>
        <source>100 MB</source>
        <translation>100 Mo</translation>
    </message>
    <message>
        <source>Enable Sync</source>
        <translation>Activer la synchronisation</translation>
    </message>
    <message>
        <source>Keep your clips synced across devices</source>
        <translation>Gardez vos clips synchronisés sur tous vos appareils</translation>
    </message>
    <message>
        <source>Sync Files and Medias</source>
        <translation>Synchroniser les fichiers et médias</translation>
    </message>
    <message>
        <source>Keep your files and media items updated across devices.</source>
        <translation>Gardez vos fichiers et médias à jour sur tous vos appareils.</translation>
    </message>
    <message>
        <source>Auto Sync Interval</source>
        <translation>Intervalle de synchronisation automatique</translation>
    </message>
    <message>
        <source>Clipboard will be automatically synced</source>
        <translation>Le presse-papiers sera synchronisé automatiquement</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Instantané</translation>
    </message>
    <message>
        <source>Rapid</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Swift</source>
        <translation>Vif</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Équilibré</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Détendu</translation>
    </message>
    <message>
        <source>Don't Auto Upload Over</source>
        <translation>Ne pas téléverser automatiquement au-delà de</translation>
    </message>
    <message>
        <source>Files and Media over a certain size (%1) will not be uploaded automatically.</source>
        <translation>Les fichiers et médias au-delà d’une certaine taille (%1) ne seront pas téléversés automatiquement.</translation>
    </message>
    <message>
        <source>End-to-End Encryption Vault</source>
        <translation>Coffre de chiffrement de bout en bout</translation>
    </message>
    <message>
        <source>Access your E2EE vault settings</source>
        <translation>Accédez aux paramètres de votre coffre E2EE</translation>
    </message>
    <message>
        <source>Encrypt Clipboard</source>
        <translation>Chiffrer le presse-papiers</translation>
    </message>
    <message>
        <source>Encrypt clipboard before syncing with the cloud.</source>
        <translation>Chiffrer le presse-papiers avant de le synchroniser avec le cloud.</translation>
    </message>
</context>
<context>
    <name>WhatsNew</name>
    <message>
        <source>Learn about all the features Quillet has to offer.</source>
        <translation>Découvrez toutes les fonctionnalités de Quillet.</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Découvrir</translation>
    </message>
    <message>
        <source>Smart Cross-Platform Clipboard</source>
        <translation>Presse-papiers intelligent multiplateforme</translation>
    </message>
    <message>
        <source>Seamlessly sync your clipboard content across all your devices. Whether it's text, images, or files, access your clipboard history wherever you go.</source>
        <translation>Synchronisez votre presse-papiers sur tous vos appareils. Textes, images ou fichiers : votre historique vous suit partout.</translation>
    </message>
    <message>
        <source>Unlimited History with Instant Search</source>
        <translation>Historique illimité avec recherche instantanée</translation>
    </message>
    <message>
        <source>Never lose your copied items again. Our unlimited history feature ensures you can instantly search and retrieve any past clipboard item.</source>
        <translation>Ne perdez plus jamais vos éléments copiés. L'historique illimité vous permet de retrouver instantanément tout élément passé.</translation>
    </message>
    <message>
        <source>Smart Paste</source>
        <translation>Collage intelligent</translation>
    </message>
    <message>
        <source>Paste intelligently with context-aware suggestions. Save time by quickly accessing the right content for your current task.</source>
        <translation>Collez intelligemment grâce à des suggestions adaptées. Gagnez du temps en accédant vite au bon contenu.</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Collections</translation>
    </message>
    <message>
        <source>Organize your clipboard items into collections for easy access and management. Perfect for projects, research, and more.</source>
        <translation>Organisez vos éléments en collections pour les retrouver et les gérer facilement. Idéal pour les projets, la recherche et plus.</translation>
    </message>
    <message>
        <source>How to Use</source>
        <translation>Mode d'emploi</translation>
    </message>
    <message>
        <source>How to use Quillet? Read our documentation to get started.</source>
        <translation>Comment utiliser Quillet ? Lisez notre documentation pour commencer.</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>Tutoriels vidéo</translation>
    </message>
    <message>
        <source>Learn how to make the most out of Quillet with our step-by-step video tutorials.</source>
        <translation>Tirez le meilleur de Quillet avec nos tutoriels vidéo pas à pas.</translation>
    </message>
    <message>
        <source>Share Your Feedback</source>
        <translation>Donnez votre avis</translation>
    </message>
    <message>
        <source>We value your thoughts!, Whether it’s a suggestion, a bug report, or just to say hello, your input is invaluable to us.</source>
        <translation>Votre avis compte ! Suggestion, rapport de bug ou simple bonjour : votre retour nous est précieux.</translation>
    </message>
    <message>
        <source>Join Our Discord Community</source>
        <translation>Rejoignez notre communauté Discord</translation>
    </message>
    <message>
        <source>Connect with other users, share ideas, get updates, and chat directly with us.</source>
        <translation>Échangez avec d'autres utilisateurs, partagez vos idées, suivez les nouveautés et discutez avec nous.</translation>
    </message>
    <message>
        <source>Join Our Google Group</source>
        <translation>Rejoignez notre groupe Google</translation>
    </message>
    <message>
        <source>Stay informed and collaborate with fellow users in our Google Group</source>
        <translation>Restez informé et collaborez avec d'autres utilisateurs dans notre groupe Google</translation>
    </message>
    <message>
        <source>What's New?</source>
        <translation>Quoi de neuf ?</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Commencer</translation>
    </message>
</context>
<context>
    <name>ClipboardDropZone</name>
    <message>
        <source>Maximum %1 drop items are allowed at once.</source>
        <translation>%1 éléments au maximum peuvent être déposés à la fois.</translation>
    </message>
</context>
<context>
    <name>DropZoneOverlay</name>
    <message>
        <source>Drop your files, images or text here</source>
        <translation>Déposez vos fichiers, images ou textes ici</translation>
    </message>
</context>
<context>
    <name>EditDetailsPanel</name>
    <message>
        <source>Edit Details</source>
        <translation>Modifier les détails</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>No collection</source>
        <translation>Aucune collection</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PreviewActionsBar</name>
    <message>
        <source>Downloading for offline</source>
        <translation>Télécharger pour hors ligne</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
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
        <source>Open in browser</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <source>Nothing Here</source>
        <translation>Rien ici</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>PreviewPage</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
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
    <message>
        <source>The damaged history file could not be kept aside:
%1

Quillet Clipboard quits now. Move the file away by hand, or free the folder, and start it again.</source>
        <translation>Le fichier d&apos;historique endommagé n&apos;a pas pu être mis de côté :
%1

Quillet Clipboard va se fermer. Déplacez le fichier à la main, ou libérez le dossier, puis relancez-le.</translation>
    </message>
    <message>
        <source>Quillet Clipboard could not start:
%1</source>
        <translation>Quillet Clipboard n&apos;a pas pu démarrer :
%1</translation>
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
    <name>ClipCollectionRepository</name>
    <message>
        <source>The collection was not deleted, because it is not stored.</source>
        <translation>La collection n&apos;a pas été supprimée, car elle n&apos;est pas enregistrée.</translation>
    </message>
</context>
<context>
    <name>CloudClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>L&apos;élément n&apos;a pas été supprimé, car il n&apos;est pas enregistré.</translation>
    </message>
</context>
<context>
    <name>FileSize</name>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>EB</source>
        <translation>Eo</translation>
    </message>
    <message>
        <source>ZB</source>
        <translation>Zo</translation>
    </message>
    <message>
        <source>YB</source>
        <translation>Yo</translation>
    </message>
</context>
<context>
    <name>KeyCaps</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Verr. Maj</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Ins</source>
        <translation>Inser</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation>Pg préc</translation>
    </message>
    <message>
        <source>PgDn</source>
        <translation>Pg suiv</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>PrtSc</source>
        <translation>Impr. écran</translation>
    </message>
    <message>
        <source>ScrLk</source>
        <translation>Arrêt défil</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Verr. num</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Num Enter</source>
        <translation>Entrée num</translation>
    </message>
</context>
<context>
    <name>Licences</name>
    <message>
        <source>Quillet Clipboard ships with:</source>
        <translation>Quillet Clipboard est fourni avec :</translation>
    </message>
    <message>
        <source>The licence of the Poppins font:</source>
        <translation>La licence de la police Poppins :</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
</context>
<context>
    <name>formatBytes</name>
    <message>
        <source>%1 b</source>
        <translation>%1 o</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
</context>
<context>
    <name>Logout</name>
    <message>
        <source>Logout</source>
        <translation>Se Déconnecter</translation>
    </message>
    <message>
        <source>⚠️ WARNING ⚠️

Logging out will delete unsynced changes in the local database. Are you sure you want to proceed?</source>
        <translation>⚠️ AVERTISSEMENT ⚠️

La déconnexion supprimera les modifications non synchronisées de la base de données locale. Voulez-vous vraiment continuer ?</translation>
    </message>
    <message>
        <source>Logging you out! Please wait...</source>
        <translation>Déconnexion en cours! Veuillez patienter...</translation>
    </message>
    <message>
        <source>Logged out successfully</source>
        <translation>Déconnexion réussie</translation>
    </message>
    <message>
        <source>In local mode nothing is ever synced: logging out deletes the whole clipboard history on this device, its collections and its files.</source>
        <translation>En mode local, rien n&apos;est jamais synchronisé : la déconnexion supprime tout l&apos;historique du presse-papiers de cet appareil, ses collections et ses fichiers.</translation>
    </message>
</context>
<context>
    <name>VaultPage</name>
    <message>
        <source>Setting Up E2EE Vault</source>
        <translation>Configuration du coffre E2EE</translation>
    </message>
    <message>
        <source>If you lose your E2EE key and do not have a backup, your encrypted data will be permanently inaccessible. Keep your key safe and backed up.</source>
        <translation>Si vous perdez votre clé E2EE sans sauvegarde, vos données chiffrées seront définitivement inaccessibles. Gardez votre clé en lieu sûr et sauvegardée.</translation>
    </message>
    <message>
        <source>Generate your E2EE Vault key and save it in a secure location. You will need this key to set up other devices to access your encrypted information.</source>
        <translation>Générez la clé de votre coffre E2EE et enregistrez-la en lieu sûr. Vous en aurez besoin pour accéder à vos informations chiffrées sur d’autres appareils.</translation>
    </message>
    <message>
        <source>Generate E2EE Vault Key</source>
        <translation>Générer la clé du coffre E2EE</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Génération...</translation>
    </message>
    <message>
        <source>Import E2EE Vault Key</source>
        <translation>Importer la clé du coffre E2EE</translation>
    </message>
    <message>
        <source>⚠️ The imported key is invalid!</source>
        <translation>⚠️ La clé importée n’est pas valide !</translation>
    </message>
    <message>
        <source>Import your E2EE Vault key below to enable access to your encrypted information on this device. Make sure the key is securely stored and not shared with anyone.</source>
        <translation>Importez ci-dessous la clé de votre coffre E2EE pour accéder à vos informations chiffrées sur cet appareil. Conservez la clé en lieu sûr et ne la partagez avec personne.</translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation>Importation...</translation>
    </message>
    <message>
        <source>E2EE Vault</source>
        <translation>Coffre E2EE</translation>
    </message>
    <message>
        <source>Congratulations, you have successfully configured the end-to-end encryption.</source>
        <translation>Félicitations, vous avez configuré le chiffrement de bout en bout.</translation>
    </message>
    <message>
        <source>Click the button below to export your E2EE Vault key.
Save the key in a secure location to ensure you can set up other devices to access your encrypted information.</source>
        <translation>Cliquez sur le bouton ci-dessous pour exporter la clé de votre coffre E2EE.
Enregistrez-la en lieu sûr pour pouvoir configurer d’autres appareils et accéder à vos informations chiffrées.</translation>
    </message>
    <message>
        <source>Export E2EE Vault Key</source>
        <translation>Exporter la clé du coffre E2EE</translation>
    </message>
    <message>
        <source>⏱️ Rebuilding Database
Please Wait...</source>
        <translation>⏱️ Reconstruction de la base de données
Veuillez patienter...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>✅ Successfully exported</source>
        <translation>✅ Exportée avec succès</translation>
    </message>
    <message>
        <source>E2EE Vault Key (*.%1)</source>
        <translation>Clé du coffre E2EE (*.%1)</translation>
    </message>
    <message>
        <source>%1 of the stored texts could not be decrypted and stay encrypted.</source>
        <translation>%1 des textes enregistrés n’ont pas pu être déchiffrés et restent chiffrés.</translation>
    </message>
</context>
<context>
    <name>quillet::TimeSyncWarningDialog</name>
    <message>
        <source>⚠️ Time Sync Warning</source>
        <translation>⚠️ Avertissement de synchronisation de l&apos;heure</translation>
    </message>
    <message>
        <source>Inconsistent Device Time Detected</source>
        <translation>Heure de l&apos;appareil incohérente détectée</translation>
    </message>
    <message>
        <source>To ensure accurate clipboard syncing, please check and correct your device&apos;s time settings.</source>
        <translation>Pour une synchronisation fiable du presse-papiers, vérifiez et corrigez les réglages de l&apos;heure de votre appareil.</translation>
    </message>
    <message>
        <source>Inconsistent time settings may cause synchronization issues.</source>
        <translation>Des réglages de l&apos;heure incohérents peuvent causer des problèmes de synchronisation.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
</context>
<context>
    <name>quillet::ConnectivityWatcher</name>
    <message>
        <source>Internet Connected</source>
        <translation>Internet Connecté</translation>
    </message>
    <message>
        <source>Internet Disconnected</source>
        <translation>Internet Déconnecté</translation>
    </message>
</context>
<context>
    <name>ManualSync</name>
    <message>
        <source>Syncing</source>
        <translation>Synchronisation en cours</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>quillet::AppLinkListener</name>
    <message>
        <source>Please Wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>This drive link was not asked for by this app, so it was ignored.</source>
        <translation>Ce lien Drive n’a pas été demandé par cette application, il a donc été ignoré.</translation>
    </message>
</context>
<context>
    <name>quillet::AuthHolder</name>
    <message>
        <source>This password reset link can no longer be used. Ask for a new password reset email with &quot;Forgot your password?&quot; on the sign-in page.</source>
        <translation>Ce lien de réinitialisation du mot de passe ne peut plus être utilisé. Demandez un nouvel e-mail de réinitialisation avec « Mot de passe oublié&#xa0;? » sur la page de connexion.</translation>
    </message>
    <message>
        <source>The password reset link could not be checked because the backend cannot be reached. Open the link again when you are online.</source>
        <translation>Le lien de réinitialisation du mot de passe n’a pas pu être vérifié, car le backend est injoignable. Ouvrez à nouveau le lien une fois en ligne.</translation>
    </message>
</context>
<context>
    <name>BackendClient</name>
    <message>
        <source>Refusing to send a request over an unencrypted connection to %1; the backend address must start with https://</source>
        <translation>Refus d’envoyer une requête par une connexion non chiffrée vers %1 ; l’adresse du backend doit commencer par https://</translation>
    </message>
    <message>
        <source>The backend sent the request on to another address (%1); it was not followed</source>
        <translation>Le backend a renvoyé la requête vers une autre adresse (%1) ; la redirection n’a pas été suivie</translation>
    </message>
</context>
<context>
    <name>quillet::DriveConnectPage</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Please wait while we setup
syncing</source>
        <translation>Veuillez patienter pendant que nous configurons
la synchronisation</translation>
    </message>
    <message>
        <source>This might take about a minute to complete.
( Please do not close the app )</source>
        <translation>Cela peut prendre environ une minute.
( Veuillez ne pas fermer l’application )</translation>
    </message>
    <message>
        <source>Drive Setup Done 🥳</source>
        <translation>Drive configuré 🥳</translation>
    </message>
</context>
<context>
    <name>quillet::UpdatePromptPanel</name>
    <message>
        <source>Update App?</source>
        <translation>Mettre à jour l’application ?</translation>
    </message>
    <message>
        <source>A new version of %1 is available! Version %2 is now available - you have %3.</source>
        <translation>Une nouvelle version de %1 est disponible ! La version %2 est maintenant disponible – vous avez la %3.</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notes de version</translation>
    </message>
    <message>
        <source>Would you like to update it now?</source>
        <translation>Voulez-vous la mettre à jour maintenant ?</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>The page of this update is not a secure (https) address, so it was not opened.</source>
        <translation>La page de cette mise à jour n’est pas une adresse sécurisée (https), elle n’a donc pas été ouverte.</translation>
    </message>
</context>
<context>
    <name>quillet::DriveConnectionTile</name>
    <message>
        <source>Authorizing...</source>
        <translation>Autorisation...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Connect Now</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Your files and media are synced securely across devices using Google Drive to protect your privacy.</source>
        <translation>Vos fichiers et médias sont synchronisés en toute sécurité entre vos appareils via Google Drive afin de protéger votre vie privée.</translation>
    </message>
    <message>
        <source>Google Drive not connected, File and media syncing is disabled.</source>
        <translation>Google Drive n’est pas connecté, la synchronisation des fichiers et médias est désactivée.</translation>
    </message>
    <message>
        <source>ⓘ Tips</source>
        <translation>ⓘ Astuces</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>No application could open this address.</source>
        <translation>Aucune application n’a pu ouvrir cette adresse.</translation>
    </message>
</context>
<context>
    <name>WindowFrameState</name>
    <message>
        <source>There is no notification area: the window was minimized instead of hidden.</source>
        <translation>Il n’y a pas de zone de notification : la fenêtre a été réduite au lieu d’être masquée.</translation>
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
        <translation>Abandonner les modifications ?</translation>
    </message>
    <message>
        <source>Your changes have not been saved. Close without saving them?</source>
        <translation>Vos modifications n’ont pas été enregistrées. Fermer sans les enregistrer ?</translation>
    </message>
</context>
<context>
    <name>SyncManagerHolder</name>
    <message>
        <source>Entries that could not be read were skipped during sync: %1</source>
        <translation>Entrées illisibles ignorées pendant la synchronisation&#xa0;: %1</translation>
    </message>
    <message>
        <source>The entries changed too often while they were synced. Try again later.</source>
        <translation>Les entrées ont changé trop souvent pendant la synchronisation. Réessayez plus tard.</translation>
    </message>
</context>
<context>
    <name>quillet::TrayHost</name>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation>Voulez-vous vraiment quitter&#xa0;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
</TS>
