#pragma once

namespace platform {

// Makes the platform's controls known to Qt's accessibility, once for the whole program, after the
// application object is made: containers list their graphic controls as accessible objects of
// their own, each graphic control is one, track bars tell their value as the window shows it, the
// colour list is named and lets its entries be chosen; a control enabled or disabled tells it.
// Calling it again does nothing.
void InstallAccessibleObjects();

}  // namespace platform
