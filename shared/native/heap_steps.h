#pragma once
// How the process heap grows, for programs whose commands build and drop values of
// tens of megabytes (a whole company document) on worker threads.

namespace tolvar {

// glibc gives each worker thread an arena of its own that grows a page at a time and
// hands freed pages straight back, so every large command paid for its pages again
// (about half of a 10 MB document save). This keeps one arena that grows in 64 MiB
// steps and keeps up to that much free for the next command. Blocks up to 32 MiB (a
// save's argument text, its printed file, the previous file's bytes) come from that arena
// too, so later commands reuse their pages: taken from fresh mappings, each 10 MB save
// paid about 3,400 page faults again. It must run before any
// thread but the first allocates (a program's static initialisation will do); on a
// C library other than glibc it does nothing.
void grow_heap_in_large_steps();

// Whether this process keeps its freed heap for the next command (the call above was
// made): then only a long quiet time should give that memory back to the system.
bool heap_kept_for_next_command();

}  // namespace tolvar
