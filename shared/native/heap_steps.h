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

// For a program whose worker threads now and then build and drop a value of tens of
// megabytes (a sealed file) but that keeps no heap for them: every thread allocates
// from the one main arena, so the window's malloc_trim gives all the freed memory back.
// malloc_trim gives back the free space at the top of the main arena only; the top of a
// worker thread's arena stays held until a later free there passes the trim threshold,
// which glibc raises to twice the largest mapped block freed so far (a window held
// 38 MiB so after a large export, on every screen after it). Like the call above it
// must run before any thread but the first allocates; on a C library other than glibc
// it does nothing.
void one_heap_for_every_thread();

// Whether this process keeps its freed heap for the next command (grow_heap_in_large_steps
// was called): then only a long quiet time should give that memory back to the system.
bool heap_kept_for_next_command();

}  // namespace tolvar
