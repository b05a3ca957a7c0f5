/*
 * Counts the heap allocations one thread makes while a Scope is alive. Depending on the build,
 * either sanitizer hooks or replacements for the C allocation functions call noteAllocation, which
 * adds to the thread's counter if a Scope has switched counting on. Releases are not counted.
 * active() tells whether the counting is in place, so a count of zero means something only when it
 * returns true.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>

namespace
{

// Only the counting thread reads or writes these: no atomics needed.
thread_local bool t_counting = false;
thread_local long t_count = 0;

void noteAllocation()
{
    if (t_counting)
        ++t_count;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMO_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef LUMO_SANITIZER_ALLOCATOR

// The sanitizer owns the allocator; it calls these hooks for every allocation and release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace
{

void mallocHook(const volatile void*, std::size_t)
{
    noteAllocation();
}
void freeHook(const volatile void*) {}

// Runs during static initialisation. The call returns 0 when the hooks could not be installed, and
// active() then reports false.
const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(&mallocHook, &freeHook) != 0;

} // namespace

bool allocationCounter::active()
{
    return g_hooked;
}

#else

// The executable's definitions come first in the symbol search, so the plug-in module's calls
// land here too; glibc's own entry points do the work.
#define LUMO_ALLOCATOR __attribute__((visibility("default")))
// Forwarding to the __libc_ names avoids calling these replacements again without end. free is not
// replaced, as the blocks still come from glibc.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);

    LUMO_ALLOCATOR void* malloc(std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc(size);
    }

    LUMO_ALLOCATOR void* calloc(std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc(count, size);
    }

    LUMO_ALLOCATOR void* realloc(void* block, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc(block, size);
    }

    LUMO_ALLOCATOR void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign(alignment, size);
    }

    LUMO_ALLOCATOR void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign(alignment, size);
    }

    LUMO_ALLOCATOR int posix_memalign(void** block, std::size_t alignment,
                                      std::size_t size) noexcept
    {
        noteAllocation();
        // A power of two shares no bit with itself minus one: 16 & 15 is 0, but 24 & 23 is 16 and
        // is refused. Errors are returned, and a refused call has already been counted.
        if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *block = __libc_memalign(alignment, size);
        return *block != nullptr ? 0 : ENOMEM;
    }
}

bool allocationCounter::active()
{
    return true;
}

#endif

// The counter is not reset, so the start value is kept and count() subtracts it. Use one Scope at
// a time on a thread, since the destructor switches counting off altogether, and call count() on
// that same thread.
allocationCounter::Scope::Scope() : m_start(t_count)
{
    t_counting = true;
}

allocationCounter::Scope::~Scope()
{
    t_counting = false;
}

long allocationCounter::Scope::count() const
{
    return t_count - m_start;
}
