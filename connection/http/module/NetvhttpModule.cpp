// The support library as a library of its own: when it is unloaded, its
// application object ends, taking every job with it.
#include "connection/http/IspWinsockApp.h"

__attribute__((destructor)) static void EndLibrary() {
    CIspWinsockApp::Destroy();
}
