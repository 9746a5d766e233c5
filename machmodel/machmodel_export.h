// Export marker of the machmodel shared library (built with hidden visibility).
#pragma once

#define MACHMODEL_API __attribute__((visibility("default")))
