#pragma once
// Names the framework and its modules share: element kinds, state and option
// flags, audio commands and results, fonts.
#include "platform/afx/win/afxwin.h"

class ZimStage;
class ZimPlayer;
class ZimActor;
class ZimDecorator;
class ZimHotSpot;
class ZimPopUp;
class ZimStdButton;
class ZimDataScaler;
class ZimBackgroundActor;

enum ZimActorType {
    ZIM_ACTOR_BACKGROUND = 0,
    ZIM_ACTOR_BITMAP = 1,
    ZIM_ACTOR_LINE = 2,
    ZIM_ACTOR_3D = 3
};

enum ZimDecoratorType {
    ZIM_DECORATOR_BITMAP = 0,
    ZIM_DECORATOR_READOUT = 1,
    ZIM_DECORATOR_TEXT = 2,
    ZIM_DECORATOR_ARROW = 3,
    ZIM_DECORATOR_CHECKBOX = 4,
    ZIM_DECORATOR_BITMAPBUTTON = 5,
    ZIM_DECORATOR_SPINNER = 6,
    ZIM_DECORATOR_TEXTBOX = 7,
    ZIM_DECORATOR_INDICATOR = 8,
    ZIM_DECORATOR_POPUP = 9
};

// State flags of every element.
enum : int {
    ZIM_STATE_VISIBLE = 0x1,
    ZIM_STATE_ENABLED = 0x2,
    ZIM_STATE_CHANGED = 0x4,
    ZIM_STATE_DRAWN = 0x8,
    ZIM_STATE_WINDOWED = 0x10,
    ZIM_STATE_REGISTERED = 0x20,
    ZIM_STATE_TOUCHED = 0x40,
    ZIM_STATE_HOTSPOT_HIDDEN = 0x80,
    ZIM_STATE_SPINNERS = 0x100,
    ZIM_STATE_IN_POPUP = 0x200
};

// Option flags the bases read (the kinds have more).
enum : int {
    ZIM_OPTION_FRAME = 0x20,
    ZIM_OPTION_PIXELS = 0x400,
    ZIM_OPTION_STOPPED_ONLY = 0x800,
    ZIM_OPTION_TWO_STATE = 0x1000
};

// Decorator option flags of the kinds.
enum : int {
    ZIM_OPTION_ARROW_BOTH_HEADS = 0x10,
    ZIM_OPTION_ARROW_LABEL = 0x40,
    ZIM_OPTION_ARROW_NO_Y = 0x80,
    ZIM_OPTION_ARROW_NO_X = 0x100,
    ZIM_OPTION_TRANSPARENT = 0x200,
    ZIM_OPTION_ARROW_TAIL_HEAD = 0x2000,
    ZIM_OPTION_ARROW_HEAD_HEAD = 0x4000,
    ZIM_OPTION_ARROW_DOT = 0x8000,
    ZIM_OPTION_ARROW_RELATIVE = 0x10000,
    ZIM_OPTION_POPUP_HIDDEN = 0x20000,
    ZIM_OPTION_POPUP_NO_FRAME = 0x40000
};

enum tagZIM_AUDIOCOMMAND {
    ZIM_AUDIO_NONE = 0,
    ZIM_AUDIO_QUEUE = 1,
    ZIM_AUDIO_QUEUE_PAUSE = 2,
    ZIM_AUDIO_CLEAR_QUEUE = 3,
    ZIM_AUDIO_PLAY = 4,
    ZIM_AUDIO_STOP = 5,
    ZIM_AUDIO_CLOSE = 6,
    ZIM_AUDIO_REOPEN = 7,
    ZIM_AUDIO_IS_IDLE = 8,
    ZIM_AUDIO_QUEUE_FRAME = 9,
    ZIM_AUDIO_QUEUE_RUN = 10,
    ZIM_AUDIO_QUEUE_DECORATOR_VISIBLE = 11,
    ZIM_AUDIO_QUEUE_ACTOR_VISIBLE = 12
};

enum tagZIM_AUDIOSTATUS {
    ZIM_AUDIO_PLAYING = 0,
    ZIM_AUDIO_IDLE = 1,
    ZIM_AUDIO_NOT_SUPPORTED = 2,
    ZIM_AUDIO_DONE = 3,
    ZIM_AUDIO_REFUSED = 4
};

enum ZIM_FONT_TYPE { ZIM_FONT_0 = 0, ZIM_FONT_1 = 1 };
typedef int ZIM_FONTID;

// The standard buttons' kinds, which are also their control identifiers.
enum : int {
    ZIM_BUTTON_RESET = 1,
    ZIM_BUTTON_RUNSTOP = 2,
    ZIM_BUTTON_NEXT = 3,
    ZIM_BUTTON_PREV = 4
};

// The dirty rectangles of one paint cycle.
enum { ZIM_MAX_DIRTY_RECTS = 199 };
struct ZimDirtyRects {
    int count = 0;
    CRect bounds{0, 0, 0, 0};
    CRect rects[ZIM_MAX_DIRTY_RECTS];
};

// The module's three entries, named by the simulation name.
typedef void(WINAPI* ZimSetupProc)(ZimStage* pStage);
typedef void(WINAPI* ZimEngineProc)(ZimStage* pStage, double dSeconds);
typedef void(WINAPI* ZimCleanupProc)(ZimStage* pStage);
