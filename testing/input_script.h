#pragma once
// Input for a program that waits in a loop of its own (a menu, a modal
// dialog): each step runs when the headless desktop would block for input, in
// turn; once they are used up the clock moves on to the next timer as usual.
#include <functional>
#include <vector>

namespace ov::testing {

void RunStepsWhileWaiting(std::vector<std::function<void()>> steps);

} // namespace ov::testing
