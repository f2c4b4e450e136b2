/*
 * Starts the server with the write end of a pipe and builds the display name from the digits it
 * sends back.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vesk::test
{
VirtualDisplay::VirtualDisplay(const juce::File& log, const std::string& size)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;

    server = std::make_unique<ChildGroup>(std::vector<std::string>{"Xvfb", "-displayfd",
                                                                   std::to_string(fds[1]), "-screen", "0",
                                                                   size + "x24", "-nolisten", "tcp"},
                                          std::vector<std::string>{}, log, fds[1]);
    // With this copy closed, read() sees the end of the pipe if the server exits.
    close(fds[1]);

    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // The 10 seconds apply to each byte, not to the whole number.
    while (server->started() && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // Without a number the name stays empty, and isRunning() is false.
    if (!number.empty())
        name = ":" + number;
}
} // namespace vesk::test
