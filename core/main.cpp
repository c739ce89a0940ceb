#include <cstdio>

// Until start-up is built, the program only says who it is.
int main() {
    std::printf("ov01k7ms: Orvalen 2001, version 0.1\n");
    return 0;
}
