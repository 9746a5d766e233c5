// Mesa's software rasteriser (swrast_dri) keeps buffers of GL_SELECT mode past the destruction of the
// context; they are the driver's, not ours, so the leak checker is told to ignore them in this program.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n";
}
