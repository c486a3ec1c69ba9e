#pragma once
// The laid-out score of a long piece is tens of megabytes of small blocks, and every layout pass
// walks them: on 4 KB pages each step misses the processor's address cache, which makes a long
// score cost more per page than a short one. The C library puts its heap on the kernel's huge
// pages only when told so before the program starts, so a program that lays out scores starts
// itself once more with that setting.

namespace nuo4 {

// Call first in main, before anything allocates, starts a thread or opens a file. Starts the
// program anew (the same process, arguments and environment) with the heap on huge pages where
// the system offers them and the user did not set the allocator's huge-page setting; returns
// when it goes on in this process: after the new start (the environment then is the caller's
// again, so that programs it starts see no change), or where a new start is not needed or fails.
void Nuo4RestartWithHugePageHeap(char** argv);

}  // namespace nuo4
