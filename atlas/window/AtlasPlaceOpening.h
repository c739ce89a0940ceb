#pragma once
// How the atlas's place lists open a place: a reference to the place's map
// that carries where on the map the place lies, so that the map frames it.
#include "platform/afx/afx.h"

class CReference;

// A new reference to the map nRin with a hit list holding the one location
// (section, offset, length); the RIN stays when the link table lacks it.
CReference* MakePlaceReference(long nRin, long nSection, long nOffset, long nLength);
