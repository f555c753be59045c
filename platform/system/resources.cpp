#include "resources.h"

#include <QDirIterator>
#include <QImageReader>

#include <utility>
#include <vector>

namespace platform {

namespace {

struct KeptBitmap {
    QString fileName;
    QImage picture;
};

// The pictures kept decoded while a ResourceBitmapsDecodedAhead lives; used from the GUI thread
// only.
std::vector<KeptBitmap>& Kept()
{
    static std::vector<KeptBitmap> kept;
    return kept;
}

QImage Decode(const QString& path)
{
    // The program's pictures are XPM. Reading them as such, and only as such, spares Qt loading
    // every image plugin to ask each whether it knows the picture.
    QImageReader reader{path, "XPM"};
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    return picture.isNull() ? QImage{path} : picture;
}

}  // namespace

QImage LoadResourceBitmap(const QString& name)
{
    for (const KeptBitmap& kept : Kept()) {
        if (kept.fileName.compare(name, Qt::CaseInsensitive) == 0) {
            return kept.picture;
        }
    }
    QDirIterator entries{QStringLiteral(":/"), QDir::Files};
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            return Decode(path);
        }
    }
    return {};
}

ResourceBitmapsDecodedAhead::ResourceBitmapsDecodedAhead()
{
    std::vector<KeptBitmap> kept;
    QDirIterator entries{QStringLiteral(":/"), QDir::Files};
    while (entries.hasNext()) {
        const QString path = entries.next();
        kept.push_back({entries.fileName(), Decode(path)});
    }
    Kept() = std::move(kept);
}

ResourceBitmapsDecodedAhead::~ResourceBitmapsDecodedAhead()
{
    Kept().clear();
    Kept().shrink_to_fit();
}

}  // namespace platform
