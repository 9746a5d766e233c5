// Export marker of the cutsolid shared library (built with hidden visibility).
#pragma once

#define CUTSOLID_API __attribute__((visibility("default")))
