#pragma once
// The What's Online hub (8009) as the frame's feature-window factory makes
// it, with the online manager and the update process the program has (each
// NULL while the program has none).
#include <functional>

class CBaseWindow;
class CCloud;
class IUpdateNowProcess;

void RegisterPlusWindows(CBaseWindow& frame, std::function<CCloud*()> cloud,
                         std::function<IUpdateNowProcess*()> update);
