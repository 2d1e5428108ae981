// XvfbServer: a private X server for tests that need a real display, started on a free
// display number and stopped with the object; and programs run against it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class XvfbServer {
public:
    // screen: width x height x depth of screen 0.
    explicit XvfbServer(const std::string& screen = "1024x768x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server could not start.
    const std::string& Name() const { return fName; }
    // Runs a program (found on PATH) with DISPLAY set to this server and waits for it; its
    // exit status, or -1 when it could not start or ran longer than the timeout.
    int Run(const std::vector<std::string>& arguments, int timeoutMilliseconds = 60000) const;
    // Runs xdotool with the arguments against this server; its exit status as Run gives it.
    int Xdotool(const std::vector<std::string>& arguments) const;
    // Saves a window (its X id; 0 for the whole screen) as a PNG file, by xwd and convert;
    // the intermediate dump goes into the scratch folder. Whether both ran.
    bool SaveScreenshot(unsigned long window, const std::string& png, const std::string& scratchFolder) const;

private:
    pid_t fPid = -1;
    std::string fName;
};

} // namespace testing_support
