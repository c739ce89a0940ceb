#pragma once
// The notice a media device sends its window when a play ends, with the
// Win32 values.
#ifndef MM_MCINOTIFY
#define MM_MCINOTIFY 0x3B9
#endif
#ifndef MCI_NOTIFY_SUCCESSFUL
#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008
#endif
