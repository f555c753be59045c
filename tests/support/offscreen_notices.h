#pragma once

namespace test_support {

// The offscreen platform says it cannot raise a popup list or grab the keyboard each time a list
// opens; tests that send their events straight to the list lose nothing by it. From the first
// call to the second these notices are dropped and every other message goes on to the handler
// that was installed before.
void DropOffscreenPopupNotices();
void KeepOffscreenPopupNotices();

}  // namespace test_support
