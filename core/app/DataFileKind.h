#pragma once
// The kinds of data file the locator resolves to a folder.
enum DataFileKind {
    kindDiscRoot = 0,
    kindDataFolder = 1,
    kindIndexFolder = 2,
    kindVideos = 3,
    kindAnimations = 4,
    kindBubbleViews = 5,
    kindSounds = 6,
    kindResourceLibraries = 7,
    kindWizards = 8,
    kindMillennium = 9,
    kindSimulations = 10,
    kindArticleStore = 11,
    kindAtlasLocations = 12,
    kindDictionary = 13,
    kindDistanceCalculator = 14
};
