#pragma once
// Picture objects: a bitmap or an icon held by reference. "None" is a null PicturePtr; an empty
// picture is an object that holds no image (Type 0, Handle 0, size 0) — a different state.
#include <QImage>
#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <memory>

namespace platform {

class Picture {
public:
    enum Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3 };

    static std::shared_ptr<Picture> empty();
    // A bitmap keeps its pixels opaque; an icon keeps its alpha as its own transparency.
    static std::shared_ptr<Picture> fromBitmap(const QImage& image);
    static std::shared_ptr<Picture> fromIcon(const QImage& image);
    // Loads a BMP, PNG (bitmap) or ICO (icon) file; throws Error 481 or 53 with the path.
    static std::shared_ptr<Picture> load(const QString& path);

    int Type() const { return type_; }
    // Nonzero for a picture that holds an image, unique for its life; 0 for the empty picture.
    quintptr Handle() const { return handle_; }
    int Width() const;    // HIMETRIC
    int Height() const;   // HIMETRIC
    const QImage& image() const { return image_; }   // ARGB32 (icons) or RGB32 (bitmaps)
    int pixelWidth() const { return image_.width(); }
    int pixelHeight() const { return image_.height(); }
    const QString& sourceFile() const { return source_; }   // where it was loaded from, if anywhere

    // The picture whose handle this is, while it lives; null otherwise.
    static std::shared_ptr<Picture> fromHandle(quintptr handle);

    Picture(int type, QImage image, QString source);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

private:
    int type_;
    quintptr handle_;
    QImage image_;
    QString source_;
};

using PicturePtr = std::shared_ptr<Picture>;

// A picture's face in Qt Designer, a QPixmap: a null pixmap is no picture (none, as is the
// empty picture read back); a pixmap with an alpha channel becomes an icon, which keeps it as
// its transparency, any other a bitmap.
QPixmap toPixmap(const PicturePtr& p);
PicturePtr fromPixmap(const QPixmap& pixmap);

}  // namespace platform

Q_DECLARE_METATYPE(platform::PicturePtr)
