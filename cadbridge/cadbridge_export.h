// Export macro of the cadbridge shared library.
#pragma once

#if defined(CADBRIDGE_BUILD)
#define CADBRIDGE_API __attribute__((visibility("default")))
#else
#define CADBRIDGE_API
#endif
