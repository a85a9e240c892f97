#include "navigator/navrel_pictures.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>

// Resources of a static library are registered by hand.
static void initPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace navigator {

namespace {

// Loaded once; every navigator's buttons hold the same pictures by reference. The cache lives
// as long as the process: pictures must not outlast the container's table of handles, which
// goes at exit.
platform::PicturePtr named(const char* name) {
    static auto& cache = *new QHash<QString, platform::PicturePtr>;
    const QString key = QString::fromLatin1(name);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    initPictureResources();
    // Read as the BMP it is: telling the format from the bytes would load every image plugin.
    QImageReader reader(QStringLiteral(":/navigator/%1.bmp").arg(key), "BMP");
    reader.setAutoDetectImageFormat(false);
    const QImage img = reader.read();
    Q_ASSERT(!img.isNull());
    platform::PicturePtr p = platform::Picture::fromBitmap(img);
    cache.insert(key, p);
    return p;
}

}  // namespace

platform::PicturePtr toolbarPicture(int index) {
    static const char* const names[] = {"primo", "indietro", "avanti", "ultimo", "cerca", "primo",
                                        "aggiungi", "elimina", "modifica", "salva", "annulla"};
    return index >= 0 && index < 11 ? named(names[index]) : platform::PicturePtr();
}

platform::PicturePtr closeCrossPicture() { return named("chiudi"); }
platform::PicturePtr closeBarPicture() { return named("accetta"); }

platform::PropertyBag navigatorButtonBag(const platform::PicturePtr& picture, bool showFlatGrey) {
    platform::PropertyBag bag;
    bag.setRaw(QStringLiteral("Style"), 0);
    bag.setRaw(QStringLiteral("BackColor"), QVariant::fromValue(platform::Color{0x00C0C0C0u}));
    bag.setRaw(QStringLiteral("MaskColor"), QVariant::fromValue(platform::Color{0x8000000Fu}));
    bag.setRaw(QStringLiteral("ShowFlatGrey"), showFlatGrey);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    bag.setRaw(QStringLiteral("Font"), QVariant::fromValue(font));
    bag.setRaw(QStringLiteral("Picture"), QVariant::fromValue(picture));
    return bag;
}

}  // namespace navigator
