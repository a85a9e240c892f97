/*
 * Creates bitmap and icon pictures from images, files or pixmaps, and makes them findable by
 * number. The factories fix the pixel format, the constructor takes the next handle, and
 * registered() enters the object in a process-wide table. fromHandle() looks it up there, and the
 * destructor removes the entry.
 */
#include "platform/host/picture.h"

#include "platform/host/error.h"
#include "platform/host/units.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <cmath>

namespace platform {

namespace {
struct HandleTable {
    quintptr next = 0x1000;
    // Weak references, so the table does not keep a picture alive.
    QHash<quintptr, std::weak_ptr<Picture>> live;
};
HandleTable& handles() {
    static HandleTable t;
    return t;
}
}  // namespace

Picture::Picture(int type, QImage image, QString source)
    : type_(type), handle_(0), image_(std::move(image)), source_(std::move(source)) {
    if (type_ != None) handle_ = handles().next++;
}

Picture::~Picture() {
    if (handle_) handles().live.remove(handle_);
}

// Runs after make_shared because the constructor has no shared_ptr to put in the table yet; a
// bitmap or icon constructed directly gets a handle that fromHandle cannot find.
static PicturePtr registered(PicturePtr p) {
    if (p->Handle()) handles().live.insert(p->Handle(), p);
    return p;
}

PicturePtr Picture::empty() { return std::make_shared<Picture>(None, QImage(), QString()); }

PicturePtr Picture::fromBitmap(const QImage& image) {
    return registered(std::make_shared<Picture>(Bitmap, image.convertToFormat(QImage::Format_RGB32), QString()));
}

PicturePtr Picture::fromIcon(const QImage& image) {
    return registered(std::make_shared<Picture>(Icon, image.convertToFormat(QImage::Format_ARGB32), QString()));
}

// An unknown handle, 0 included, yields an empty weak_ptr, whose lock is null.
PicturePtr Picture::fromHandle(quintptr handle) { return handles().live.value(handle).lock(); }

PicturePtr Picture::load(const QString& path) {
    QFileInfo info(path);
    if (!info.exists())
        throw Error(ErrFileNotFound, QCoreApplication::translate("platform::Picture", "Picture file not found: %1").arg(path));
    QImageReader reader(path);
    const QByteArray format = reader.format().toLower();
    QImage img = reader.read();
    if (img.isNull())
        throw Error(ErrInvalidPicture, QCoreApplication::translate("platform::Picture", "Invalid picture: %1 (%2)").arg(path, reader.errorString()));
    // The file format decides here, not transparency: a PNG with alpha becomes a bitmap and loses
    // it, while fromPixmap turns a pixmap with alpha into an icon.
    PicturePtr p = (format == "ico" || format == "cur") ? fromIcon(img) : fromBitmap(img);
    p->source_ = info.absoluteFilePath();
    return p;
}

QPixmap toPixmap(const PicturePtr& p) { return p && !p->image().isNull() ? QPixmap::fromImage(p->image()) : QPixmap(); }

PicturePtr fromPixmap(const QPixmap& pixmap) {
    if (pixmap.isNull()) return {};
    const QImage image = pixmap.toImage();
    return pixmap.hasAlphaChannel() ? Picture::fromIcon(image) : Picture::fromBitmap(image);
}

int Picture::Width() const { return int(std::lround(units::pixelsToHimetric(image_.width()))); }
int Picture::Height() const { return int(std::lround(units::pixelsToHimetric(image_.height()))); }

}  // namespace platform
