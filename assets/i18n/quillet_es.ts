<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
    <name>Snackbar</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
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
    <name>quillet::ResetPasswordPage</name>
    <message>
        <source>Reset your password</source>
        <translation>Restablecer la contraseña</translation>
    </message>
</context>
</TS>
