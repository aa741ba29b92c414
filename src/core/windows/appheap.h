#pragma once

namespace appheap {

// Small blocks freed go back to the heap at once instead of waiting in glibc's fast
// lists, which are merged only at the next large request: a view that replaces a tree
// of many thousand nodes would otherwise pay for the old nodes again inside its build.
// Called first thing by the program and by the benches that measure it.
void tune();

} // namespace appheap
