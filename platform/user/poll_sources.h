#pragma once
// Descriptors that the message loop watches beside its own, for layer modules
// that turn host readiness into window messages (the sockets of
// WSAAsyncSelect). The loop asks each source which poll events matter now,
// waits for them together with everything else, and hands what came to the
// source on the UI thread; the source posts its messages from there.
#include <functional>

namespace pl::user {

struct PollSource {
    int fd = -1;
    std::function<short()> wanted;    // 0: nothing at the moment
    std::function<void(short)> ready; // the revents that came
};

// Answers an id for RemovePollSource. UI thread only.
int AddPollSource(PollSource source);
void RemovePollSource(int id);

} // namespace pl::user
