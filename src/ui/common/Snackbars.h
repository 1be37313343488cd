#pragma once

// Everything a caller needs to show snackbars: the options, the handle and the free functions
// that reach the app's messenger.
#include "AppMessenger.h"
#include "Snackbar.h"
#include "SnackbarHandle.h"
