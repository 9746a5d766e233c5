#pragma once

// Marks the classes and functions that other deliverables call. Everything else stays hidden.
#if defined(NCKERNEL_BUILD)
#define NCKERNEL_API __attribute__((visibility("default")))
#else
#define NCKERNEL_API
#endif
