#pragma once

namespace platform {

// Makes the platform's controls known to Qt's accessibility, once for the whole program:
// containers list their graphic controls as accessible objects of their own, each graphic control
// is one, track bars tell their value as the window shows it, the colour list is named and lets
// its entries be chosen. Calling it again does nothing.
void InstallAccessibleObjects();

}  // namespace platform
