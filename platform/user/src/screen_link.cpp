// The link between the window manager and the display.
#include "platform/user/src/screen_link.h"

#include "platform/user/src/queue.h"

namespace pl::user {

SIZE ScreenSize() { return SIZE{1024, 768}; }
void PumpScreenEvents() {}
int ScreenWaitFd() { return -1; }

} // namespace pl::user
