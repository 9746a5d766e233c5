// Allocation failures on demand: `operator new` of this test program throws std::bad_alloc for the
// next allocation of a thread that asked for it.
#pragma once

namespace allocfail {

// The next `operator new` on the calling thread throws std::bad_alloc (once).
void FailNextOnThisThread();

} // namespace allocfail
