#pragma once
// The page limit every printout of the program keeps: off unless the
// edition's "LPL" setting is "y" (either case); then at most "MP" pages, and
// at least one page even when "MP" is missing or 0.
class COVAppServices;

// 0 for no limit, else the most pages a printout may have.
int OVPrintPageLimit(const COVAppServices* pApp);
