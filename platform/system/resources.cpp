#include "resources.h"

#include <QDirIterator>
#include <QImageReader>

namespace platform {

QImage LoadResourceBitmap(const QString& name)
{
    QDirIterator entries{QStringLiteral(":/"), QDir::Files};
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            // The program's pictures are XPM. Reading them as such, and only as such, spares Qt
            // loading every image plugin to ask each whether it knows the picture.
            QImageReader reader{path, "XPM"};
            reader.setAutoDetectImageFormat(false);
            const QImage picture = reader.read();
            return picture.isNull() ? QImage{path} : picture;
        }
    }
    return {};
}

}  // namespace platform
