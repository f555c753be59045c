#include "resources.h"

#include <QDirIterator>

namespace platform {

QImage LoadResourceBitmap(const QString& name)
{
    QDirIterator entries{QStringLiteral(":/"), QDir::Files};
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            return QImage{path};
        }
    }
    return {};
}

}  // namespace platform
