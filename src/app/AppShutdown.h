#pragma once

#include <QCoro/QCoroTask>

namespace quillet {

class ServiceLocator;

// Ends the program without losing a copied item: the clipboard monitor stops first, so
// nothing new comes in; work already running in the background finishes and its results are
// stored; the JSON cache writes what it still holds and its worker stops; the other workers
// stop; then the event loop ends with `exitCode`. The database closes when the locator
// releases it after the loop. A second request while one runs is ignored.
QCoro::Task<void> shutDownInOrder(ServiceLocator *locator, int exitCode = 0);

} // namespace quillet
