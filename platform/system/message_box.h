#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace platform {

enum class MessageIcon { Exclamation, Error, Information };

// An application-modal box with one OK button, owned by no window: every window of the program
// takes no input until it is closed. Returns when the box is closed.
void ShowMessage(const QString& text, const QString& caption, MessageIcon icon);

// Shows an error the way the program reports a failure of the system: the message with a full
// stop added, under the application's name.
void ShowException(const std::exception& error);

// Wraps an event handler so that a failure it throws is shown to the user instead of leaving
// the event loop.
std::function<void()> Guarded(std::function<void()> handler);

}  // namespace platform
