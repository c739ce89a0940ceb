#pragma once
// The timeline window's commands and child identifiers, by name; its
// messages are the program's (core/mainwin/Messages.h).
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"

enum : unsigned {
    // The dial's controls and commands.
    ID_ES_YEAR_EDIT = 1051,
    ID_ES_ERA = 19002,
    ID_ES_TOGGLE_CATEGORIES = 19003,
    ID_ES_GO = 19004,
    ID_ES_MILLENNIUM = 19005,
    ID_ES_CENTURY = 19006,
    ID_ES_DECADE = 19007,
    ID_ES_YEAR = 19008,
    ID_ES_ERA_LIST = 19009,
    ID_ES_CATEGORY_LIST = 19010,
    ID_ES_AD = 19011,
    ID_ES_BC = 19012,
    ID_ES_ERA_CHOOSER = 19017,
    ID_ES_CATEGORY_CHOOSER = 19018,
    ID_ES_GREYED_CATEGORIES = 19020,
    ID_ES_UP = 19032,
    ID_ES_DOWN = 19033,
    ID_ES_CLOSE_DIAL = 19034,
    // The status strip's NEW button and its labels (19032 + index).
    ID_ES_NEW = 19031,
    ID_ES_LABEL_FIRST = 19032,
};

// The dial's arrow repeat timer.
enum : UINT_PTR { kEsRepeatTimer = 1 };
