#pragma once
// The simulation library as the media window embeds it: its embedding
// functions bound once, and the maker of the media window's simulations.
class IMediaItemMaker;

// The maker of simulation windows; other kinds go to pNext (may be NULL).
IMediaItemMaker* SimulationItemMaker(IMediaItemMaker* pNext);
