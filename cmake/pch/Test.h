// The headers most tests include, parsed once per build; the readable test values come first
// so that every test sees them as it would without a precompiled header.
#pragma once

#include "support/QtPrinters.h"

#include "Library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
