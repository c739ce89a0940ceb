/*
 * Installs a block handler that runs one queued step per call.
 */
#include "testing/input_script.h"

#include "platform/user/desktop.h"

#include <memory>

namespace ov::testing {

void RunStepsWhileWaiting(std::vector<std::function<void()>> steps) {
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    // Held by pointer so copies of the handler share one position.
    auto next = std::make_shared<size_t>(0);
    pl::user::SetBlockHandler([shared, next] {
        if (*next >= shared->size())
            return false;
        (*shared)[(*next)++]();
        return true;
    });
}

} // namespace ov::testing
