/*
 * Every allocation path calls noteAllocation, which adds to a thread-local total only while at
 * least one AllocationCounter is alive on that thread. Under a sanitizer, the sanitizer's malloc
 * hook does the counting. On glibc, malloc, calloc and realloc are replaced and forward to glibc's
 * internal entry points. Elsewhere only the operator new family counts. Each counter records the
 * running total when it is built and reports the difference, so counters may nest and each sees
 * only what followed its own construction.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Compilers report a sanitizer either through these macros or through __has_feature, and either
// one selects the hook path.
#define VORLANE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VORLANE_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace
{
// This is a depth rather than a flag, so when counters nest, counting goes on until the outermost
// one is destroyed.
thread_local int armedCounters = 0;
// The running total for this thread is never reset; each counter subtracts its own starting value
// instead.
thread_local long allocationCount = 0;

void noteAllocation() noexcept
{
    if (armedCounters > 0)
        ++allocationCount;
}
} // namespace

#if defined(VORLANE_SANITIZER_ALLOCATOR)
// A sanitizer owns the whole allocator family and must see every block it frees come from its own malloc, so
// nothing is replaced: its allocation hook, called for malloc, calloc, realloc, memalign and every operator new,
// does the counting.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
void countSanitizerAllocation (const volatile void*, std::size_t) noexcept { noteAllocation(); }

// The runtime installs a malloc hook only together with a free hook; frees are not counted.
void ignoreSanitizerFree (const volatile void*) noexcept {}

// Calling the install function from a namespace-scope initializer registers the hooks during
// static initialization, before any test arms a counter.
[[maybe_unused]] const int sanitizerHookSlot =
    __sanitizer_install_malloc_and_free_hooks (countSanitizerAllocation, ignoreSanitizerFree);
} // namespace

bool AllocationCounter::countsMalloc() noexcept { return true; }
#else
#if defined(__GLIBC__)
// glibc's own entry points: the replacements below count, then hand the request to them.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* block, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);

    // Every malloc on the thread, including those made inside library code, passes through here.
    // Forwarding to __libc_malloc rather than malloc keeps the call from re-entering this
    // replacement.
    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    // Each realloc call counts as one allocation, whatever size it asks for.
    void* realloc (void* block, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (block, size);
    }
}

namespace
{
// A zero-byte operator new must still return a distinct non-null pointer, so zero is raised to one
// byte.
void* allocate (std::size_t size) noexcept { return __libc_malloc (size == 0 ? 1 : size); }

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    // glibc blocks from memalign are released by free, which is why releaseAligned can use
    // std::free here.
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

void releaseAligned (void* block) noexcept { std::free (block); }
} // namespace

bool AllocationCounter::countsMalloc() noexcept { return true; }
#else
namespace
{
void* allocate (std::size_t size) noexcept { return std::malloc (size == 0 ? 1 : size); }

#if defined(_WIN32)
// The Windows C runtime has no aligned_alloc, and its aligned blocks need their own release.
void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    return _aligned_malloc (size == 0 ? 1 : size, static_cast<std::size_t> (alignment));
}

void releaseAligned (void* block) noexcept { _aligned_free (block); }
#else
void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc takes a size that is a whole multiple of the alignment, so the size is rounded
    // up: 100 bytes at alignment 64 gives (100 + 63) / 64 * 64 = 128.
    return std::aligned_alloc (align, (size + align - 1) / align * align);
}

void releaseAligned (void* block) noexcept { std::free (block); }
#endif
} // namespace

// Without glibc only the operator new family is replaced, so the malloc, calloc and realloc test
// skips itself on this path.
bool AllocationCounter::countsMalloc() noexcept { return false; }
#endif

// The count is taken before the request, so a request that fails still counts once before
// bad_alloc is thrown.
void* operator new (std::size_t size)
{
    noteAllocation();

    if (auto* block = allocate (size))
        return block;

    throw std::bad_alloc();
}

// The array forms forward to the scalar forms, so every path is counted exactly once.
void* operator new[] (std::size_t size) { return operator new (size); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return allocate (size);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();

    if (auto* block = allocateAligned (size, alignment))
        return block;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return allocateAligned (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new (size, alignment, tag);
}

// Plain blocks come from the malloc family and are released with std::free. Over-aligned blocks go
// through releaseAligned, which on Windows pairs _aligned_malloc with _aligned_free.
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, std::size_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { releaseAligned (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { releaseAligned (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept { releaseAligned (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { releaseAligned (block); }
void operator delete (void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (block); }
void operator delete[] (void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (block); }
#endif

// The starting value is read before the counter is armed, and allocations() subtracts it from the
// thread's total.
AllocationCounter::AllocationCounter() noexcept : countAtStart (allocationCount) { ++armedCounters; }

AllocationCounter::~AllocationCounter() noexcept { --armedCounters; }

long AllocationCounter::allocations() const noexcept { return allocationCount - countAtStart; }
