#pragma once

#include <QImage>
#include <QString>

namespace platform {

// A picture compiled into the program, found by its name whatever the case of its letters.
// A null image when there is none.
QImage LoadResourceBitmap(const QString& name);

}  // namespace platform
