/*
 * Runs malloc_trim as a one-shot pool job, so the awaiting thread is not blocked while the heap is
 * trimmed.
 */
#include "FreedMemory.h"

#include "Background.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillet {

QCoro::Task<void> giveBackFreedMemory() {
#if defined(__GLIBC__)
    auto job = [] { malloc_trim(0); };
    auto trimming = runInBackground(std::move(job));
    co_await std::move(trimming);
#else
    co_return;
#endif
}

} // namespace quillet
