#pragma once
// Host libraries under the layer keep a little memory they never free
// (fontconfig's parsed configuration, the display connection of SDL and X11,
// the GL driver). The leak checker of sanitizer builds is told to ignore
// those; our own allocations stay checked. Define OV_HOST_LEAK_SUPPRESSIONS
// in exactly the files that the host libraries come with.
#ifdef OV_HOST_LEAK_SUPPRESSIONS
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libSDL2\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:dri.so\n"
           "leak:swrast\n"
           "leak:libLLVM\n";
}
#endif
