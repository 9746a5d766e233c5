// Export marker of the toolform shared library (built with hidden visibility).
#pragma once

#define TOOLFORM_API __attribute__((visibility("default")))
