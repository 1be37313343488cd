<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AppNavigation</name>
    <message>
        <source>ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Porta&#xad;papeles</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Colección</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Search Clipboard</source>
        <translation>Buscar en el portapapeles</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Colecciones</translation>
    </message>
</context>
<context>
    <name>CardActions</name>
    <message>
        <source>E2EE not setup yet.</source>
        <translation>El cifrado de extremo a extremo aún no está configurado.</translation>
    </message>
    <message>
        <source>Encryptor is not running</source>
        <translation>El servicio de cifrado no está en ejecución</translation>
    </message>
    <message>
        <source>This item holds no encrypted text or link to decrypt.</source>
        <translation>Este elemento no contiene ningún texto ni enlace cifrado que descifrar.</translation>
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
        <translation>Algo salió mal</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>Downloading for offline</source>
        <translation>Descargando para usar sin conexión</translation>
    </message>
    <message>
        <source>Make a phone call</source>
        <translation>Llamar</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir en el navegador</translation>
    </message>
    <message>
        <source>No Name</source>
        <translation>Sin nombre</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Subiendo...</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Sincronizando</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sincronizar</translation>
    </message>
</context>
<context>
    <name>ClipCardMenu</name>
    <message>
        <source>Downloading for offline</source>
        <translation>Descargar para usar sin conexión</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Preview &amp; Edit</source>
        <translation>Vista previa y edición</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir en el navegador</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Change Collection</source>
        <translation>Cambiar colección</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>ClipSearchBar</name>
    <message>
        <source>Search in clipboard</source>
        <translation>Buscar en el portapapeles</translation>
    </message>
</context>
<context>
    <name>ClipboardListView</name>
    <message>
        <source>Your clipboard is empty</source>
        <translation>Tu portapapeles está vacío</translation>
    </message>
</context>
<context>
    <name>ClipboardWriterService</name>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Guardar en</translation>
    </message>
</context>
<context>
    <name>CollectionDetailPage</name>
    <message>
        <source>No Results were found</source>
        <translation>No se encontraron resultados</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>Select an option</source>
        <translation>Elige una opción</translation>
    </message>
</context>
<context>
    <name>CopyBack</name>
    <message>
        <source>✅ Successfully exported</source>
        <translation>✅ Exportado correctamente</translation>
    </message>
    <message>
        <source>✅ Successfully copied to clipboard</source>
        <translation>✅ Copiado al portapapeles</translation>
    </message>
</context>
<context>
    <name>DatePicker</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Could not write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>no se puede crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>EmailAuthForm</name>
    <message>
        <source>Full Name</source>
        <translation>Nombre completo</translation>
    </message>
    <message>
        <source>Enter your email</source>
        <translation>Introduce tu correo electrónico</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Introduce una dirección de correo electrónico válida</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Introduce tu contraseña</translation>
    </message>
    <message>
        <source>Please enter a password that is at least 6 characters long</source>
        <translation>Introduce una contraseña de al menos 6 caracteres</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrarse</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>¿Olvidaste tu contraseña?</translation>
    </message>
    <message>
        <source>Don&apos;t have an account? Sign up</source>
        <translation>¿No tienes una cuenta? Regístrate</translation>
    </message>
    <message>
        <source>Already have an account? Sign in</source>
        <translation>¿Ya tienes una cuenta? Inicia sesión</translation>
    </message>
    <message>
        <source>Send password reset email</source>
        <translation>Enviar correo para restablecer la contraseña</translation>
    </message>
    <message>
        <source>Password reset email has been sent</source>
        <translation>Se ha enviado el correo para restablecer la contraseña</translation>
    </message>
    <message>
        <source>Back to sign in</source>
        <translation>Volver a iniciar sesión</translation>
    </message>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Se ha producido un error inesperado</translation>
    </message>
    <message>
        <source>Check your email and confirm your address, then sign in</source>
        <translation>Revisa tu correo y confirma tu dirección; después, inicia sesión</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>No account server is set up for this installation. Choose &quot;Use Locally&quot; to keep your clipboard on this device.</source>
        <translation>No hay ningún servidor de cuentas configurado para esta instalación. Elige «Usar en local» para mantener tu portapapeles en este dispositivo.</translation>
    </message>
    <message>
        <source>Connect it in Settings &gt; Syncing.</source>
        <translation>Conéctalo en Ajustes &gt; Sincronización.</translation>
    </message>
    <message>
        <source>The server did not answer in time. Please try again later.</source>
        <translation>El servidor no respondió a tiempo. Inténtalo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>The server could not take the item. It stays on this device.</source>
        <translation>El servidor no pudo aceptar el elemento. Se queda en este dispositivo.</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorderDialog</name>
    <message>
        <source>Type your shortcut using your keyboard and click </source>
        <translation>Escribe tu atajo con el teclado y haz clic en </translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Record keyboard shortcut.</source>
        <translation>Grabar atajo de teclado.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>HotkeyText</name>
    <message>
        <source>The keyboard shortcut cannot be read (%1).</source>
        <translation>No se puede leer el atajo de teclado (%1).</translation>
    </message>
</context>
<context>
    <name>ItemFileActions</name>
    <message>
        <source>Only web links can be opened in the browser.</source>
        <translation>Solo los enlaces web se pueden abrir en el navegador.</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>NotFoundPage</name>
    <message>
        <source>Not Found</source>
        <translation>No encontrado</translation>
    </message>
</context>
<context>
    <name>PageAppBar</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>ProTipCard</name>
    <message>
        <source>Pro Tip</source>
        <translation>Consejo</translation>
    </message>
</context>
<context>
    <name>SearchFilterButton</name>
    <message>
        <source>Apply Filter</source>
        <translation>Aplicar filtro</translation>
    </message>
</context>
<context>
    <name>SearchFilterDialog</name>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>Docs</source>
        <translation>Documentos</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Teléfono</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Última modificación</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Creación</translation>
    </message>
    <message>
        <source>Copy Count</source>
        <translation>Número de copias</translation>
    </message>
    <message>
        <source>Last Copied</source>
        <translation>Última copia</translation>
    </message>
    <message>
        <source>Search Filters</source>
        <translation>Filtros de búsqueda</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>Including</source>
        <translation>Incluir</translation>
    </message>
    <message>
        <source>Text Categories</source>
        <translation>Categorías de texto</translation>
    </message>
    <message>
        <source>( Exclusive )</source>
        <translation>( Exclusivo )</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Ordenar por</translation>
    </message>
    <message>
        <source>Asc</source>
        <translation>Asc</translation>
    </message>
    <message>
        <source>Desc</source>
        <translation>Desc</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Apply Filter</source>
        <translation>Aplicar filtro</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Ahora</translation>
    </message>
</context>
<context>
    <name>SearchResultsView</name>
    <message>
        <source>No Results were found</source>
        <translation>No se encontraron resultados</translation>
    </message>
</context>
<context>
    <name>Snackbar</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>SyncFab</name>
    <message>
        <source>Sync Not Available</source>
        <translation>Sincronización no disponible</translation>
    </message>
    <message>
        <source>Syncing Check Failed: </source>
        <translation>Error al comprobar la sincronización: </translation>
    </message>
    <message>
        <source>✅ Changes Synced</source>
        <translation>✅ Cambios sincronizados</translation>
    </message>
    <message>
        <source>⏱️ Rebuilding Database</source>
        <translation>⏱️ Reconstruyendo la base de datos</translation>
    </message>
    <message>
        <source>Please Wait...</source>
        <translation>Espera, por favor...</translation>
    </message>
    <message>
        <source>Checking for Records</source>
        <translation>Buscando registros</translation>
    </message>
</context>
<context>
    <name>WarningCard</name>
    <message>
        <source>⚠ Attention Needed!</source>
        <translation>⚠ ¡Se requiere atención!</translation>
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
        <translation>Modo compacto</translation>
    </message>
    <message>
        <source>Pin to Top</source>
        <translation>Fijar encima</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>XdgLaunchAtStartup</name>
    <message>
        <source>Could not remove %1: %2</source>
        <translation>No se pudo eliminar %1: %2</translation>
    </message>
</context>
<context>
    <name>quillet::AccountDetailsPage</name>
    <message>
        <source>Account Delete Request</source>
        <translation>Solicitud de eliminación de la cuenta</translation>
    </message>
    <message>
        <source>You will be redirected to the account delete request form, are you sure?</source>
        <translation>Se te redirigirá al formulario de solicitud de eliminación de la cuenta. ¿Seguro que quieres continuar?</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Mi cuenta</translation>
    </message>
    <message>
        <source>Reset your password</source>
        <translation>Restablecer la contraseña</translation>
    </message>
    <message>
        <source>Request Account Deletion</source>
        <translation>Solicitar la eliminación de la cuenta</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Nombre visible</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Account Settings</source>
        <translation>Ajustes de la cuenta</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Zona de peligro</translation>
    </message>
    <message>
        <source>Account deletion requests are not available in this installation.</source>
        <translation>Las solicitudes de eliminación de cuenta no están disponibles en esta instalación.</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionChooserDialog</name>
    <message>
        <source>Select a collection</source>
        <translation>Selecciona una colección</translation>
    </message>
    <message>
        <source>Create a new collection</source>
        <translation>Crear una nueva colección</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionChooserTile</name>
    <message>
        <source>Remove from collection</source>
        <translation>Quitar de la colección</translation>
    </message>
    <message>
        <source>Change Collection</source>
        <translation>Cambiar colección</translation>
    </message>
    <message>
        <source>No Collection</source>
        <translation>Sin colección</translation>
    </message>
    <message>
        <source>Choose Collection</source>
        <translation>Elegir colección</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionDetailPage</name>
    <message>
        <source>No Results were found</source>
        <translation>No se encontraron resultados</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionForm</name>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionTile</name>
    <message>
        <source>No description</source>
        <translation>Sin descripción</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>quillet::CollectionsPage</name>
    <message>
        <source>To ensure your important clips are always available regardless of time, across all your devices, save them in a collection!</source>
        <translation>Para que tus clips importantes estén siempre disponibles en todos tus dispositivos, ¡guárdalos en una colección!</translation>
    </message>
</context>
<context>
    <name>quillet::CreateCollectionFab</name>
    <message>
        <source>Create a new collection</source>
        <translation>Crear una colección nueva</translation>
    </message>
</context>
<context>
    <name>quillet::CreateEditCollectionPage</name>
    <message>
        <source>Edit Collection</source>
        <translation>Editar colección</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>Crear colección</translation>
    </message>
</context>
<context>
    <name>quillet::EmojiPickerDialog</name>
    <message>
        <source>Recents</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>No Recents</source>
        <translation>Sin recientes</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retroceso</translation>
    </message>
</context>
<context>
    <name>quillet::HomeListeners</name>
    <message>
        <source>Item Deleted</source>
        <translation>Elemento eliminado</translation>
    </message>
    <message>
        <source>Deleting from Cloud</source>
        <translation>Eliminando de la nube</translation>
    </message>
    <message>
        <source>Refresh Now</source>
        <translation>Actualizar ahora</translation>
    </message>
    <message>
        <source>Changes Available:</source>
        <translation>Cambios disponibles:</translation>
    </message>
    <message>
        <source>%1 Added, %2 Updated and %3 Deleted</source>
        <translation>%1 añadidos, %2 actualizados y %3 eliminados</translation>
    </message>
</context>
<context>
    <name>quillet::LoadMoreButton</name>
    <message>
        <source>Load More</source>
        <translation>Cargar más</translation>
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
        <translation>Un portapapeles, posibilidades ilimitadas</translation>
    </message>
    <message>
        <source>Use Locally</source>
        <translation>Usar en local</translation>
    </message>
    <message>
        <source>No syncing. All data stays on your device.</source>
        <translation>Sin sincronización. Todos los datos se quedan en tu dispositivo.</translation>
    </message>
    <message>
        <source>Privacy policies</source>
        <translation>Políticas de privacidad</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Condiciones del servicio</translation>
    </message>
    <message>
        <source>By continuing you agree to the following %1 and %2.</source>
        <extracomment>%1 is the link &quot;Privacy policies&quot;, %2 the link &quot;Terms of Service&quot;.</extracomment>
        <translation>Al continuar, aceptas las siguientes %1 y %2.</translation>
    </message>
</context>
<context>
    <name>quillet::MyAccountButton</name>
    <message>
        <source>My Account</source>
        <translation>Mi cuenta</translation>
    </message>
</context>
<context>
    <name>quillet::NoCollectionsView</name>
    <message>
        <source>No collection found</source>
        <translation>No se encontró ninguna colección</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>Crear colección</translation>
    </message>
</context>
<context>
    <name>quillet::OfflinePersistanceHolder</name>
    <message>
        <source>This text is too large to keep (%1)</source>
        <translation>Este texto es demasiado grande para guardarlo (%1)</translation>
    </message>
</context>
<context>
    <name>quillet::PasteFab</name>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
</context>
<context>
    <name>quillet::ResetPasswordPage</name>
    <message>
        <source>Reset your password</source>
        <translation>Restablecer la contraseña</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>View Licenses</source>
        <translation>Ver licencias</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Tonal Spot</source>
        <translation>Punto Tonal</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Expressive</source>
        <translation>Expresivo</translation>
    </message>
    <message>
        <source>Fidility</source>
        <translation>Fidelidad</translation>
    </message>
    <message>
        <source>Fruit Salad</source>
        <translation>Ensalada de frutas</translation>
    </message>
    <message>
        <source>Monochrome</source>
        <translation>Monocromo</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutro</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>Arcoíris</translation>
    </message>
    <message>
        <source>Vibrant</source>
        <translation>Vibrante</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Modo de color</translation>
    </message>
    <message>
        <source>Select the color mode to customize the appearance of the app. The default option is Tonal Spot.</source>
        <translation>Selecciona el modo de color para personalizar la apariencia de la aplicación. La opción predeterminada es Punto Tonal.</translation>
    </message>
    <message>
        <source>Theme Color</source>
        <translation>Color del tema</translation>
    </message>
    <message>
        <source>This color will influence the overall look and feel of the app.</source>
        <translation>Este color influirá en el aspecto general de la aplicación.</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Cambiar</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Select time</source>
        <translation>Seleccionar hora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Smart Paste</source>
        <translation>Pegado inteligente</translation>
    </message>
    <message>
        <source>Enable to paste clips directly to the last focused window.</source>
        <translation>Actívalo para pegar los elementos directamente en la última ventana enfocada.</translation>
    </message>
    <message>
        <source>Don't Auto Copy Over</source>
        <translation>No copiar automáticamente más de</translation>
    </message>
    <message>
        <source>Files and Media over a certain size (%1) will not be copied automatically.</source>
        <translation>Los archivos y medios de más de cierto tamaño (%1) no se copiarán automáticamente.</translation>
    </message>
    <message>
        <source>Is Paused?</source>
        <translation>¿En pausa?</translation>
    </message>
    <message>
        <source>Auto copy is not paused</source>
        <translation>La copia automática no está en pausa</translation>
    </message>
    <message>
        <source>Auto Copy is paused until %1</source>
        <translation>La copia automática está en pausa hasta %1</translation>
    </message>
    <message>
        <source>That time has already passed today.</source>
        <translation>Esa hora ya ha pasado hoy.</translation>
    </message>
    <message>
        <source>Launch At Startup</source>
        <translation>Iniciar al arrancar</translation>
    </message>
    <message>
        <source>Enable to start the app automatically when your device starts.</source>
        <translation>Actívalo para iniciar la aplicación automáticamente cuando arranque tu dispositivo.</translation>
    </message>
    <message>
        <source>Drag &amp; Drop</source>
        <translation>Arrastrar y soltar</translation>
    </message>
    <message>
        <source>Allow items to be moved freely in both directions within the app.</source>
        <translation>Permite mover elementos libremente en ambas direcciones dentro de la aplicación.</translation>
    </message>
    <message>
        <source>Clipboard Shortcut</source>
        <translation>Atajo del portapapeles</translation>
    </message>
    <message>
        <source>Effortlessly Access Clipboard Anywhere</source>
        <translation>Accede al portapapeles en cualquier lugar sin esfuerzo</translation>
    </message>
    <message>
        <source>Current Shortcut Key : </source>
        <translation>Atajo actual : </translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Sin asignar</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Customization</source>
        <translation>Personalización</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Sincronización</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Cifrado</translation>
    </message>
    <message>
        <source>Experimental</source>
        <translation>Experimental</translation>
    </message>
    <message>
        <source>Sync-related configurations are not available while using the local clipboard.</source>
        <translation>Los ajustes de sincronización no están disponibles al usar el portapapeles local.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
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
        <translation>Activar sincronización</translation>
    </message>
    <message>
        <source>Keep your clips synced across devices</source>
        <translation>Mantén tus clips sincronizados en todos tus dispositivos</translation>
    </message>
    <message>
        <source>Sync Files and Medias</source>
        <translation>Sincronizar archivos y medios</translation>
    </message>
    <message>
        <source>Keep your files and media items updated across devices.</source>
        <translation>Mantén tus archivos y medios actualizados en todos tus dispositivos.</translation>
    </message>
    <message>
        <source>Auto Sync Interval</source>
        <translation>Intervalo de sincronización automática</translation>
    </message>
    <message>
        <source>Clipboard will be automatically synced</source>
        <translation>El portapapeles se sincronizará automáticamente</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Instantáneo</translation>
    </message>
    <message>
        <source>Rapid</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>Swift</source>
        <translation>Ágil</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Equilibrado</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Pausado</translation>
    </message>
    <message>
        <source>Don't Auto Upload Over</source>
        <translation>No subir automáticamente más de</translation>
    </message>
    <message>
        <source>Files and Media over a certain size (%1) will not be uploaded automatically.</source>
        <translation>Los archivos y medios que superen cierto tamaño (%1) no se subirán automáticamente.</translation>
    </message>
    <message>
        <source>End-to-End Encryption Vault</source>
        <translation>Bóveda de cifrado de extremo a extremo</translation>
    </message>
    <message>
        <source>Access your E2EE vault settings</source>
        <translation>Accede a los ajustes de tu bóveda E2EE</translation>
    </message>
    <message>
        <source>Encrypt Clipboard</source>
        <translation>Cifrar portapapeles</translation>
    </message>
    <message>
        <source>Encrypt clipboard before syncing with the cloud.</source>
        <translation>Cifra el portapapeles antes de sincronizarlo con la nube.</translation>
    </message>
</context>
<context>
    <name>WhatsNew</name>
    <message>
        <source>Learn about all the features Quillet has to offer.</source>
        <translation>Descubre todas las funciones que ofrece Quillet.</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Aprender</translation>
    </message>
    <message>
        <source>Smart Cross-Platform Clipboard</source>
        <translation>Portapapeles inteligente multiplataforma</translation>
    </message>
    <message>
        <source>Seamlessly sync your clipboard content across all your devices. Whether it's text, images, or files, access your clipboard history wherever you go.</source>
        <translation>Sincroniza tu portapapeles en todos tus dispositivos. Textos, imágenes o archivos: tu historial te acompaña a donde vayas.</translation>
    </message>
    <message>
        <source>Unlimited History with Instant Search</source>
        <translation>Historial ilimitado con búsqueda instantánea</translation>
    </message>
    <message>
        <source>Never lose your copied items again. Our unlimited history feature ensures you can instantly search and retrieve any past clipboard item.</source>
        <translation>No vuelvas a perder lo que copias. El historial ilimitado te permite buscar y recuperar al instante cualquier elemento anterior.</translation>
    </message>
    <message>
        <source>Smart Paste</source>
        <translation>Pegado inteligente</translation>
    </message>
    <message>
        <source>Paste intelligently with context-aware suggestions. Save time by quickly accessing the right content for your current task.</source>
        <translation>Pega de forma inteligente con sugerencias según el contexto. Ahorra tiempo accediendo rápido al contenido adecuado.</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Colecciones</translation>
    </message>
    <message>
        <source>Organize your clipboard items into collections for easy access and management. Perfect for projects, research, and more.</source>
        <translation>Organiza tus elementos en colecciones para acceder a ellos y gestionarlos fácilmente. Perfecto para proyectos, investigación y más.</translation>
    </message>
    <message>
        <source>How to Use</source>
        <translation>Cómo usar</translation>
    </message>
    <message>
        <source>How to use Quillet? Read our documentation to get started.</source>
        <translation>¿Cómo usar Quillet? Lee nuestra documentación para empezar.</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>Tutoriales en vídeo</translation>
    </message>
    <message>
        <source>Learn how to make the most out of Quillet with our step-by-step video tutorials.</source>
        <translation>Aprovecha Quillet al máximo con nuestros tutoriales en vídeo paso a paso.</translation>
    </message>
    <message>
        <source>Share Your Feedback</source>
        <translation>Comparte tu opinión</translation>
    </message>
    <message>
        <source>We value your thoughts!, Whether it’s a suggestion, a bug report, or just to say hello, your input is invaluable to us.</source>
        <translation>¡Valoramos tu opinión! Ya sea una sugerencia, un informe de error o solo un saludo, tu aporte es muy valioso.</translation>
    </message>
    <message>
        <source>Join Our Discord Community</source>
        <translation>Únete a nuestra comunidad de Discord</translation>
    </message>
    <message>
        <source>Connect with other users, share ideas, get updates, and chat directly with us.</source>
        <translation>Conecta con otros usuarios, comparte ideas, recibe novedades y chatea directamente con nosotros.</translation>
    </message>
    <message>
        <source>Join Our Google Group</source>
        <translation>Únete a nuestro grupo de Google</translation>
    </message>
    <message>
        <source>Stay informed and collaborate with fellow users in our Google Group</source>
        <translation>Mantente informado y colabora con otros usuarios en nuestro grupo de Google</translation>
    </message>
    <message>
        <source>What's New?</source>
        <translation>¿Qué hay de nuevo?</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Empezar</translation>
    </message>
</context>
<context>
    <name>ClipboardDropZone</name>
    <message>
        <source>Maximum %1 drop items are allowed at once.</source>
        <translation>Se permiten como máximo %1 elementos a la vez.</translation>
    </message>
</context>
<context>
    <name>DropZoneOverlay</name>
    <message>
        <source>Drop your files, images or text here</source>
        <translation>Suelta aquí tus archivos, imágenes o texto</translation>
    </message>
</context>
<context>
    <name>EditDetailsPanel</name>
    <message>
        <source>Edit Details</source>
        <translation>Editar detalles</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>No collection</source>
        <translation>Sin colección</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>PreviewActionsBar</name>
    <message>
        <source>Downloading for offline</source>
        <translation>Descargar para usar sin conexión</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Abrir en el navegador</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <source>Nothing Here</source>
        <translation>Aquí no hay nada</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>PreviewPage</name>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>OfflineClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>El elemento no se eliminó porque no está guardado.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The history file is damaged and cannot be read:
%1

It can be kept aside under a new name, never deleted, and a new history started.</source>
        <translation>El archivo del historial está dañado y no se puede leer:
%1

Puede guardarse aparte con un nombre nuevo, sin borrarse nunca, y empezar un historial nuevo.</translation>
    </message>
    <message>
        <source>Keep It Aside and Start a New History</source>
        <translation>Guardarlo aparte y empezar un historial nuevo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>The damaged history file could not be kept aside:
%1

Quillet Clipboard quits now. Move the file away by hand, or free the folder, and start it again.</source>
        <translation>El archivo de historial dañado no se pudo apartar:
%1

Quillet Clipboard se cerrará ahora. Mueve el archivo a mano, o libera la carpeta, y vuelve a iniciarlo.</translation>
    </message>
    <message>
        <source>Quillet Clipboard could not start:
%1</source>
        <translation>Quillet Clipboard no pudo iniciarse:
%1</translation>
    </message>
</context>
<context>
    <name>quillet::HomePage</name>
    <message>
        <source>The history file is read-only: it is shown, but nothing new is recorded.</source>
        <translation>El archivo del historial es de solo lectura: se muestra, pero no se registra nada nuevo.</translation>
    </message>
</context>
<context>
    <name>ClipCollectionRepository</name>
    <message>
        <source>The collection was not deleted, because it is not stored.</source>
        <translation>La colección no se eliminó porque no está guardada.</translation>
    </message>
</context>
<context>
    <name>CloudClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>El elemento no se eliminó porque no está guardado.</translation>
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
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Mayús</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Bloq Mayús</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Supr</translation>
    </message>
    <message>
        <source>Ins</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation>RePág</translation>
    </message>
    <message>
        <source>PgDn</source>
        <translation>AvPág</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retroceso</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>PrtSc</source>
        <translation>Impr Pant</translation>
    </message>
    <message>
        <source>ScrLk</source>
        <translation>Bloq Despl</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Bloq Num</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Num Enter</source>
        <translation>Intro num</translation>
    </message>
</context>
<context>
    <name>Licences</name>
    <message>
        <source>Quillet Clipboard ships with:</source>
        <translation>Quillet Clipboard incluye:</translation>
    </message>
    <message>
        <source>The licence of the Poppins font:</source>
        <translation>La licencia de la fuente Poppins:</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Acerca de Qt</translation>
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
        <translation>Cerrar Sesión</translation>
    </message>
    <message>
        <source>⚠️ WARNING ⚠️

Logging out will delete unsynced changes in the local database. Are you sure you want to proceed?</source>
        <translation>⚠️ ADVERTENCIA ⚠️

Al cerrar sesión se eliminarán los cambios no sincronizados de la base de datos local. ¿Seguro que quieres continuar?</translation>
    </message>
    <message>
        <source>Logging you out! Please wait...</source>
        <translation>¡Cerrando sesión! Por favor espera...</translation>
    </message>
    <message>
        <source>Logged out successfully</source>
        <translation>Sesión cerrada con éxito</translation>
    </message>
    <message>
        <source>In local mode nothing is ever synced: logging out deletes the whole clipboard history on this device, its collections and its files.</source>
        <translation>En el modo local nunca se sincroniza nada: al cerrar sesión se elimina todo el historial del portapapeles de este dispositivo, sus colecciones y sus archivos.</translation>
    </message>
</context>
<context>
    <name>VaultPage</name>
    <message>
        <source>Setting Up E2EE Vault</source>
        <translation>Configurando la bóveda E2EE</translation>
    </message>
    <message>
        <source>If you lose your E2EE key and do not have a backup, your encrypted data will be permanently inaccessible. Keep your key safe and backed up.</source>
        <translation>Si pierdes tu clave E2EE y no tienes una copia, tus datos cifrados quedarán inaccesibles para siempre. Guarda tu clave en un lugar seguro y haz una copia.</translation>
    </message>
    <message>
        <source>Generate your E2EE Vault key and save it in a secure location. You will need this key to set up other devices to access your encrypted information.</source>
        <translation>Genera la clave de tu bóveda E2EE y guárdala en un lugar seguro. La necesitarás para acceder a tu información cifrada en otros dispositivos.</translation>
    </message>
    <message>
        <source>Generate E2EE Vault Key</source>
        <translation>Generar clave de la bóveda E2EE</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Generando...</translation>
    </message>
    <message>
        <source>Import E2EE Vault Key</source>
        <translation>Importar clave de la bóveda E2EE</translation>
    </message>
    <message>
        <source>⚠️ The imported key is invalid!</source>
        <translation>⚠️ ¡La clave importada no es válida!</translation>
    </message>
    <message>
        <source>Import your E2EE Vault key below to enable access to your encrypted information on this device. Make sure the key is securely stored and not shared with anyone.</source>
        <translation>Importa abajo la clave de tu bóveda E2EE para acceder a tu información cifrada en este dispositivo. Guarda la clave de forma segura y no la compartas con nadie.</translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation>Importando...</translation>
    </message>
    <message>
        <source>E2EE Vault</source>
        <translation>Bóveda E2EE</translation>
    </message>
    <message>
        <source>Congratulations, you have successfully configured the end-to-end encryption.</source>
        <translation>Enhorabuena, has configurado correctamente el cifrado de extremo a extremo.</translation>
    </message>
    <message>
        <source>Click the button below to export your E2EE Vault key.
Save the key in a secure location to ensure you can set up other devices to access your encrypted information.</source>
        <translation>Pulsa el botón de abajo para exportar la clave de tu bóveda E2EE.
Guárdala en un lugar seguro para poder configurar otros dispositivos y acceder a tu información cifrada.</translation>
    </message>
    <message>
        <source>Export E2EE Vault Key</source>
        <translation>Exportar clave de la bóveda E2EE</translation>
    </message>
    <message>
        <source>⏱️ Rebuilding Database
Please Wait...</source>
        <translation>⏱️ Reconstruyendo la base de datos
Por favor espera...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>✅ Successfully exported</source>
        <translation>✅ Exportada con éxito</translation>
    </message>
    <message>
        <source>E2EE Vault Key (*.%1)</source>
        <translation>Clave de la bóveda E2EE (*.%1)</translation>
    </message>
    <message>
        <source>%1 of the stored texts could not be decrypted and stay encrypted.</source>
        <translation>%1 de los textos guardados no se pudieron descifrar y siguen cifrados.</translation>
    </message>
</context>
<context>
    <name>quillet::TimeSyncWarningDialog</name>
    <message>
        <source>⚠️ Time Sync Warning</source>
        <translation>⚠️ Advertencia de sincronización de hora</translation>
    </message>
    <message>
        <source>Inconsistent Device Time Detected</source>
        <translation>Se detectó una hora del dispositivo incoherente</translation>
    </message>
    <message>
        <source>To ensure accurate clipboard syncing, please check and correct your device&apos;s time settings.</source>
        <translation>Para sincronizar el portapapeles correctamente, revisa y corrige la configuración de hora de tu dispositivo.</translation>
    </message>
    <message>
        <source>Inconsistent time settings may cause synchronization issues.</source>
        <translation>Una configuración de hora incoherente puede causar problemas de sincronización.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Comprobar de nuevo</translation>
    </message>
</context>
<context>
    <name>quillet::ConnectivityWatcher</name>
    <message>
        <source>Internet Connected</source>
        <translation>Internet Conectado</translation>
    </message>
    <message>
        <source>Internet Disconnected</source>
        <translation>Internet Desconectado</translation>
    </message>
</context>
<context>
    <name>ManualSync</name>
    <message>
        <source>Syncing</source>
        <translation>Sincronizando</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
</context>
<context>
    <name>quillet::AppLinkListener</name>
    <message>
        <source>Please Wait...</source>
        <translation>Espera, por favor...</translation>
    </message>
    <message>
        <source>This drive link was not asked for by this app, so it was ignored.</source>
        <translation>Esta aplicación no solicitó este enlace de Drive, así que se ha ignorado.</translation>
    </message>
</context>
<context>
    <name>quillet::AuthHolder</name>
    <message>
        <source>This password reset link can no longer be used. Ask for a new password reset email with &quot;Forgot your password?&quot; on the sign-in page.</source>
        <translation>Este enlace para restablecer la contraseña ya no se puede usar. Solicita un nuevo correo para restablecer la contraseña con «¿Olvidaste tu contraseña?» en la página de inicio de sesión.</translation>
    </message>
    <message>
        <source>The password reset link could not be checked because the backend cannot be reached. Open the link again when you are online.</source>
        <translation>No se pudo comprobar el enlace para restablecer la contraseña porque no se puede contactar con el backend. Vuelve a abrir el enlace cuando tengas conexión.</translation>
    </message>
</context>
<context>
    <name>BackendClient</name>
    <message>
        <source>Refusing to send a request over an unencrypted connection to %1; the backend address must start with https://</source>
        <translation>No se envía la solicitud por una conexión sin cifrar a %1; la dirección del backend debe empezar por https://</translation>
    </message>
    <message>
        <source>The backend sent the request on to another address (%1); it was not followed</source>
        <translation>El backend redirigió la solicitud a otra dirección (%1); la redirección no se siguió</translation>
    </message>
</context>
<context>
    <name>quillet::DriveConnectPage</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Please wait while we setup
syncing</source>
        <translation>Espera mientras configuramos
la sincronización</translation>
    </message>
    <message>
        <source>This might take about a minute to complete.
( Please do not close the app )</source>
        <translation>Esto puede tardar alrededor de un minuto.
( Por favor, no cierres la aplicación )</translation>
    </message>
    <message>
        <source>Drive Setup Done 🥳</source>
        <translation>Drive configurado 🥳</translation>
    </message>
</context>
<context>
    <name>quillet::UpdatePromptPanel</name>
    <message>
        <source>Update App?</source>
        <translation>¿Actualizar la aplicación?</translation>
    </message>
    <message>
        <source>A new version of %1 is available! Version %2 is now available - you have %3.</source>
        <translation>¡Hay una nueva versión de %1! La versión %2 ya está disponible; tú tienes la %3.</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notas de la versión</translation>
    </message>
    <message>
        <source>Would you like to update it now?</source>
        <translation>¿Quieres actualizarla ahora?</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Actualizar ahora</translation>
    </message>
    <message>
        <source>The page of this update is not a secure (https) address, so it was not opened.</source>
        <translation>La página de esta actualización no es una dirección segura (https), por lo que no se abrió.</translation>
    </message>
</context>
<context>
    <name>quillet::DriveConnectionTile</name>
    <message>
        <source>Authorizing...</source>
        <translation>Autorizando...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Connect Now</source>
        <translation>Conectar ahora</translation>
    </message>
    <message>
        <source>Your files and media are synced securely across devices using Google Drive to protect your privacy.</source>
        <translation>Tus archivos y medios se sincronizan de forma segura entre dispositivos mediante Google Drive para proteger tu privacidad.</translation>
    </message>
    <message>
        <source>Google Drive not connected, File and media syncing is disabled.</source>
        <translation>Google Drive no está conectado, la sincronización de archivos y medios está desactivada.</translation>
    </message>
    <message>
        <source>ⓘ Tips</source>
        <translation>ⓘ Consejos</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>No application could open this address.</source>
        <translation>Ninguna aplicación pudo abrir esta dirección.</translation>
    </message>
</context>
<context>
    <name>WindowFrameState</name>
    <message>
        <source>There is no notification area: the window was minimized instead of hidden.</source>
        <translation>No hay área de notificación: la ventana se minimizó en lugar de ocultarse.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>quillet::DialogHost</name>
    <message>
        <source>Discard changes?</source>
        <translation>¿Descartar los cambios?</translation>
    </message>
    <message>
        <source>Your changes have not been saved. Close without saving them?</source>
        <translation>Tus cambios no se han guardado. ¿Cerrar sin guardarlos?</translation>
    </message>
</context>
<context>
    <name>SyncManagerHolder</name>
    <message>
        <source>Entries that could not be read were skipped during sync: %1</source>
        <translation>Se omitieron entradas ilegibles durante la sincronización: %1</translation>
    </message>
    <message>
        <source>The entries changed too often while they were synced. Try again later.</source>
        <translation>Las entradas cambiaron demasiadas veces durante la sincronización. Inténtalo de nuevo más tarde.</translation>
    </message>
</context>
<context>
    <name>quillet::TrayHost</name>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation>¿Seguro que quieres salir?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
</TS>
