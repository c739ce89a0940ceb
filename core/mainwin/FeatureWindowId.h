#pragma once
// The control identifiers of the frame's feature windows and tabs.
#include "core/mainwin/Messages.h"

enum FeatureWindowId : unsigned {
    idArticleWin = 8001,
    idWanderlaneWin = 8002,
    idAtlasWin = 8003,
    idTableWin = 8004,
    idMediaWin = 8005,
    idErascopeWin = 8006,
    idSearchTab = 8007,
    idDictionaryTab = 8008,
    idPlusWin = 8009,
    idClearWin = 8015
};

// The commands the frame answers itself.
enum : unsigned {
    ID_OV_SHOW_ARTICLE = 40007,
    ID_OV_SHOW_WANDERLANE = 40008,
    ID_OV_SHOW_ATLAS = 40009,
    ID_OV_SHOW_ERASCOPE = 40010,
    ID_OV_SHOW_PLUS = 40011,
    ID_OV_SHOW_MEDIA = 40013,
    ID_OV_SEARCH_TAB = 40014,
    ID_OV_DICTIONARY_TAB = 40015,
    ID_OV_GO_BACK = 40016,
    ID_OV_GO_FORWARD = 40017
};
