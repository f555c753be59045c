#pragma once

namespace test_support {

// The windowed tests draw on Qt's offscreen platform, wherever they are started from: called
// before the application object is made (from a test's initMain), it picks that platform, with
// the same 1600 x 1200 screen as under CTest, unless QT_QPA_PLATFORM already names one.
void ChooseOffscreenPlatform();

}  // namespace test_support
