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
        <translation>Portapapeles</translation>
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
    <name>ClipboardListView</name>
    <message>
        <source>Your clipboard is empty</source>
        <translation>Tu portapapeles está vacío</translation>
    </message>
</context>
<context>
    <name>ClipboardWriterService</name>
    <message>
        <source>Save to</source>
        <translation>Guardar en</translation>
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
    <name>OfflineClipboardRepository</name>
    <message>
        <source>The item was not deleted, because it is not stored.</source>
        <translation>El elemento no se eliminó porque no está guardado.</translation>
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
    <name>Snackbar</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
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
</context>
<context>
    <name>quillet::CreateCollectionFab</name>
    <message>
        <source>Create a new collection</source>
        <translation>Crear una colección nueva</translation>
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
</TS>
