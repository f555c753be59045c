#pragma once

#include "display.h"

#include <QString>

#include <string>

namespace startup {

// An X server that goes away makes Qt's xcb platform warn in its own words and exit with status
// 1, and Xlib's connection say so in three lines and exit. From this call on, before the
// application starts, that warning is one line of ours instead, naming the display, and nothing
// else is said on the way out; every other message passes on unchanged.
void SayLostDisplayInOneLine(const PlatformRequest& request);

// Tells the loss in that one line and exits with status 1 when `text` is Qt's warning of a broken
// X connection; false when it is not.
bool SayIfDisplayLost(const QString& text);

// Whether the loss has been told.
bool DisplayLossTold();

// Has Xlib tell a broken connection in that one line, as it did after SayLostDisplayInOneLine;
// Qt's xcb platform puts in a handler of its own when it connects.
void TellXlibLossInOneLine();

// While one lives, made once the application has connected to an X server, whatever Qt says while
// that connection is broken is told as its loss, in that one line, and the program exits with
// status 1: Qt may warn of a request the broken connection refuses before it notices the break.
// Made after the application object, it ends before the application closes the connection.
class PlatformConnectionWatch {
public:
    PlatformConnectionWatch();
    ~PlatformConnectionWatch();
    PlatformConnectionWatch(const PlatformConnectionWatch&) = delete;
    PlatformConnectionWatch& operator=(const PlatformConnectionWatch&) = delete;
};

// The line, with its newline, that tells of the loss of `display`.
std::string LostDisplayLine(const std::string& display);

}  // namespace startup
