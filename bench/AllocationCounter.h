#pragma once
// Counts the program's heap allocations, so a benchmark can check that a hot path makes none.
// Linked only into the benchmarks that count: it replaces the global operator new.

namespace bench {

/// Heap allocations made so far by the whole program.
long Allocations();

}  // namespace bench
