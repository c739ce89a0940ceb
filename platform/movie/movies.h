#pragma once
// The movie toolbox: movie files opened into movies, shown in a window under
// a standard controller (a play button and a position bar) that plays them
// with their sound. Pictures and sound come from the media reader
// (platform/mm/media_reader.h); the sound goes to the wave player's sink and
// the pictures follow its clock. A window that hosts movies gets every
// message turned into a movie event and handed to its controller
// (ControllerHandleEvent), which draws on WM_PAINT, answers the mouse in its
// bar and, while playing, ticks on a window timer of its own.
//
// A movie whose file says it is a panorama (the "comment" tag of the file is
// "panorama") is a scene: its one picture is an all-round view that the
// mouse turns, drawn by the panorama renderer (platform/movie/panorama.h);
// it does not play.
#include "platform/base/windef.h"
#include "platform/user/winuser.h"

#include <cstdint>

typedef short OSErr;
typedef int32_t Fixed;
typedef int32_t ComponentResult;

#define noErr 0
#define movieNotInitialisedErr (-2000)
#define movieFileNotFoundErr (-43)
#define moviePathTooLongErr (-37)
#define movieInvalidErr (-2010)
#define movieInvalidRefErr (-2009)
#define movieBadArgErr (-50)

typedef struct MovieObject* Movie;
typedef struct MovieControllerObject* MovieController;
typedef struct MoviePortObject* MoviePort;

// A movie's rectangle in the toolbox's order and 16-bit fields.
struct MovieRect {
    short top, left, bottom, right;
};

// A file as the toolbox names it: its path as the program gave it.
struct MovieFileRef {
    char path[256];
};

// A window message as the controller sees it.
struct MovieEvent {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT where; // the cursor, in screen coordinates
};

// Controller actions.
#define mcActionSetGrowBoxBounds 25
#define mcActionSetFlags 38
#define mcActionGetFlags 39
#define mcActionPlay 8
// Controller flags.
#define mcFlagsUseWindowPalette 8
// Controller information.
#define mcInfoIsPlaying 0x40
// NewMovieController options.
#define mcTopLeftMovie 1
#define mcScaleMovieToFit 2

#define fixed1 ((Fixed)0x00010000)

// The client library: 0 when started. Started more than once, it counts.
OSErr StartMovieClient(long flags);
void EndMovieClient();
OSErr EnterMovies();
void ExitMovies();

// A window able to host a movie and its controller; 0 on success.
OSErr AttachMovieWindow(HWND hwnd, long reserved1, long reserved2);
void DetachMovieWindow(MoviePort port);
// The window's movie port (null when it is not attached) and the port in use.
MoviePort GetWindowMoviePort(HWND hwnd);
void SetCurrentMoviePort(MoviePort port, long reserved);

// The path comes as a counted string (length byte first), hence the 255
// characters; a path that does not fit is refused, never cut.
OSErr PathToMovieFileRef(const unsigned char* countedPath, long reserved1, long reserved2,
                         MovieFileRef* file);
// Permission 1 is reading.
OSErr OpenMovieFileToRead(const MovieFileRef* file, short* refNum, signed char permission);
OSErr CloseMovieFileRef(short refNum);
OSErr NewMovieFromFile(Movie* movie, short refNum, short* resId, unsigned char* resName,
                       short flags, BOOLEAN* changed);
void ReadMovieBox(Movie movie, MovieRect* box);
// The error of the last toolbox call, 0 when none.
OSErr GetMoviesError();
void ActivateMovie(Movie movie, BOOLEAN active);
void DisposeMovie(Movie movie);

// A controller for the movie in the current port, at the rectangle's top left.
MovieController NewMovieController(Movie movie, const MovieRect* rect, long options);
void DisposeMovieController(MovieController mc);
// mcActionPlay: params is the rate (Fixed, 0 stops); mcActionGetFlags: a long*;
// mcActionSetFlags: the flags as a long; mcActionSetGrowBoxBounds: a MovieRect*.
ComponentResult MCDoAction(MovieController mc, short action, void* params);
// The movie and its bar.
ComponentResult ControllerBounds(MovieController mc, MovieRect* bounds);
ComponentResult ControllerInfoFlags(MovieController mc, long* flags);
// TRUE when the message could be turned into an event.
BOOL MessageToMovieEvent(const MSG* msg, MovieEvent* event);
// Non-zero when the controller took the event as its own.
ComponentResult ControllerHandleEvent(MovieController mc, const MovieEvent* event);

// For tests and the program's checks: where a controller's movie is (ms) and
// how long it is; whether the window palette flag is set.
uint32_t ControllerPositionMs(MovieController mc);
uint32_t ControllerDurationMs(MovieController mc);
