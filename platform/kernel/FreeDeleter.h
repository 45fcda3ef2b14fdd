#pragma once

#include <cstdlib>
#include <memory>

// Owns blocks that a C interface hands out with malloc, such as resource copies and
// looked-up texts.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

template <typename T>
using MallocPtr = std::unique_ptr<T, FreeDeleter>;
