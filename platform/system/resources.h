#pragma once

#include <QImage>
#include <QString>

namespace platform {

// A picture compiled into the program, found by its name whatever the case of its letters.
// A null image when there is none.
QImage LoadResourceBitmap(const QString& name);

// While one lives, every picture compiled into the program is kept decoded, and
// LoadResourceBitmap hands out the kept picture. The pictures are decoded on a thread of their
// own, so that a start that waits for something else decodes them meanwhile; LoadResourceBitmap
// waits for that thread. Made and used on the GUI thread.
class ResourceBitmapsDecodedAhead {
public:
    ResourceBitmapsDecodedAhead();
    ~ResourceBitmapsDecodedAhead();
    ResourceBitmapsDecodedAhead(const ResourceBitmapsDecodedAhead&) = delete;
    ResourceBitmapsDecodedAhead& operator=(const ResourceBitmapsDecodedAhead&) = delete;
};

}  // namespace platform
