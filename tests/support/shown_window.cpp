/*
 * Shows a window for a test; a missed exposure gives a warning and the test goes on.
 */
#include "shown_window.h"

#include <QTest>
#include <QtGlobal>

namespace test_support {

void ShowAndWaitForExposure(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qWarning("the test window was not exposed");
    }
}

}  // namespace test_support
