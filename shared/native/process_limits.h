#pragma once
// What the operating system allows this process, read where work is planned.

#include <cstddef>

namespace tolvar {

// How many threads work that allocates much may use: one when the process's address
// space is capped (each thread's allocation arena reserves 64 MB of it, so threads
// would run out of memory long before the work does, wherever they happen to be),
// otherwise `most`.
std::size_t threads_for_allocating_work(std::size_t most = 8);

}  // namespace tolvar
