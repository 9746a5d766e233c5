// Export marker of the cadbridge shared library (built with hidden visibility). Callers see the same
// default visibility, so that their references to the classes bind to this library.
#pragma once

#define CADBRIDGE_API __attribute__((visibility("default")))
