// Mesa's software GL driver keeps process-lifetime allocations that LeakSanitizer reports at exit
// after the picking and drawing tests; they are not ours to free. Also applies where the test program
// runs without the CI's suppression file.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\n"
           "leak:libGLX_mesa\n"
           "leak:libOSMesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n";
}
