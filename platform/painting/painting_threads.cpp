/*
 * Gives Qt's global thread pool an expiry timeout of zero milliseconds.
 */
#include "painting_threads.h"

#include <QThreadPool>

namespace platform {

void LetPaintingThreadsLeaveWhenDone()
{
    QThreadPool::globalInstance()->setExpiryTimeout(0);
}

}  // namespace platform
