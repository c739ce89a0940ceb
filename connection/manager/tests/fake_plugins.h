#pragma once
// What the fake dialer and fake support library answer and what they were
// asked: the test program owns one script of each, and the fakes (library
// files loaded by the manager) find it among the program's exports.
#include <string>
#include <vector>

struct FakeDialerScript {
    int connect = 16401;
    int disconnect = 16401;
    int isConnected = 16424;
    int launchBrowser = 16401;
    int setupWinsock = 16401;
    std::string knownType = "Fake ISP"; // dlrSetConnectionType answers 16385 for others
    std::vector<std::string> calls;
};

struct FakeSupportScript {
    int initialize = 16401;
    int requestUrl = 16401;
    int cancel = 16401;
    int hostAvailable = 16424;
    int loads = 0; // libraries of the fake currently loaded
    std::string hostAsked;
    int portAsked = 0;
    std::vector<std::string> calls;
};

extern "C" FakeDialerScript ov_fake_dialer_script;
extern "C" FakeSupportScript ov_fake_support_script;
