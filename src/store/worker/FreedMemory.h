#pragma once

#include <QCoro/QCoroTask>

namespace quillet {

// Gives the memory freed so far back to the system, on a thread of the pool: glibc keeps freed
// pages in its arenas for later allocations, and a pass or a page of long texts may have held
// hundreds of megabytes. Completes at once where the C library has no such call.
QCoro::Task<void> giveBackFreedMemory();

} // namespace quillet
