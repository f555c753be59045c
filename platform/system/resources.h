#pragma once

#include <QImage>
#include <QString>

namespace platform {

// A picture compiled into the program, found by its name whatever the case of its letters.
// A null image when there is none.
QImage LoadResourceBitmap(const QString& name);

// While one lives, every picture compiled into the program is kept decoded, and
// LoadResourceBitmap hands out the kept picture. A start that has to wait for something else
// decodes the pictures meanwhile, rather than when the window that shows them is made.
class ResourceBitmapsDecodedAhead {
public:
    ResourceBitmapsDecodedAhead();
    ~ResourceBitmapsDecodedAhead();
    ResourceBitmapsDecodedAhead(const ResourceBitmapsDecodedAhead&) = delete;
    ResourceBitmapsDecodedAhead& operator=(const ResourceBitmapsDecodedAhead&) = delete;
};

}  // namespace platform
