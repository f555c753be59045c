#include "resources.h"

#include <QDirIterator>
#include <QImageReader>

#include <thread>
#include <vector>

namespace platform {

namespace {

struct KeptBitmap {
    QString fileName;
    QImage picture;
};

// The pictures kept decoded while a ResourceBitmapsDecodedAhead lives, and the thread that
// decodes them. The thread alone touches the pictures until it is joined.
struct DecodedAhead {
    std::vector<KeptBitmap> kept;
    std::thread decoder;
};

DecodedAhead& Ahead()
{
    static DecodedAhead ahead;
    return ahead;
}

// The kept pictures, once the thread that decodes them is done.
const std::vector<KeptBitmap>& Kept()
{
    DecodedAhead& ahead = Ahead();
    if (ahead.decoder.joinable()) {
        ahead.decoder.join();
    }
    return ahead.kept;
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
    DecodedAhead& ahead = Ahead();
    ahead.decoder = std::thread{[&kept = ahead.kept] {
        QDirIterator entries{QStringLiteral(":/"), QDir::Files};
        while (entries.hasNext()) {
            const QString path = entries.next();
            kept.push_back({entries.fileName(), Decode(path)});
        }
    }};
}

ResourceBitmapsDecodedAhead::~ResourceBitmapsDecodedAhead()
{
    Kept();
    std::vector<KeptBitmap>{}.swap(Ahead().kept);
}

}  // namespace platform
