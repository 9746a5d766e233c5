// The STEP conversion of attachment parts runs OpenCASCADE's data-exchange toolkits, which keep
// process-lifetime caches that LeakSanitizer reports at exit, as does the software GL driver of the
// drawing tests; they are not ours to free.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libTKernel\n"
           "leak:libTKXSBase\n"
           "leak:libTKSTEP\n"
           "leak:libTKSTEPBase\n"
           "leak:libTKIGES\n"
           "leak:swrast_dri\n";
}
