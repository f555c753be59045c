#pragma once

// Lets QCOMPARE show the colours it compares.

#include "platform/painting/color.h"

#include <QColor>
#include <QTest>

namespace platform {

inline char* toString(const Color& color)
{
    if (color.isSystem()) {
        return QTest::toString(QStringLiteral("system colour %1").arg(color.systemCode()));
    }
    return QTest::toString(QColor{color.rgb()}.name());
}

}  // namespace platform
