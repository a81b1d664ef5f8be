#pragma once

// Counts the heap allocations that the constructing thread makes while the counter lives. The unit-test program
// replaces the global allocation functions (the operator new family and, on glibc, malloc, calloc and realloc,
// which JUCE's buffers use) with versions that count only on a thread where a counter is alive. Under a sanitizer,
// which owns the allocator, the sanitizer's allocation hook counts instead.
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    // Allocations made by this thread since the counter was created.
    long allocations() const noexcept;

    // Whether malloc, calloc and realloc are counted too. Only glibc or a sanitizer lets a program see them:
    // elsewhere the allocations of JUCE's HeapBlock go unseen, and the Linux run proves that processing makes none.
    static bool countsMalloc() noexcept;

private:
    long countAtStart;
};
