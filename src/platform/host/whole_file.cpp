#include "platform/host/whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace platform {

namespace {

// Unbuffered, so that each write reaches the file at once and a refused one is seen where it
// happens: a buffered write succeeds into memory and fails only at a flush whose result a
// commit does not look at.
class Writer {
public:
    explicit Writer(const QString& path) : file_(path) {}

    bool open(QString* why) {
        if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
        return fail(why);
    }
    QIODevice& device() { return file_; }
    bool write(const QByteArray& bytes, QString* why) {
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 n = file_.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0) return fail(why);
            done += n;
        }
        return true;
    }
    bool finish(QString* why) {
        if (file_.error() != QFileDevice::NoError || !file_.flush()) return fail(why);
        if (!file_.commit()) return fail(why, false);
        return true;
    }
    void cancel() { file_.cancelWriting(); }

private:
    bool fail(QString* why, bool cancel = true) {
        if (why) {
            *why = file_.errorString();
            if (why->isEmpty()) *why = QCoreApplication::translate("platform::WholeFile", "the file could not be written");
        }
        if (cancel) file_.cancelWriting();
        return false;
    }
    QSaveFile file_;
};

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why) {
    Writer w(path);
    return w.open(why) && w.write(bytes, why) && w.finish(why);
}

bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* why) {
    Writer w(path);
    if (!w.open(why)) return false;
    if (!write(w.device())) {
        // A stream that stopped for a reason of its own has told its caller; one the device
        // refused says so below.
        if (w.device().isOpen() && static_cast<QSaveFile&>(w.device()).error() == QFileDevice::NoError) {
            w.cancel();
            if (why) why->clear();
            return false;
        }
        return w.finish(why);   // reports the device's error and cancels
    }
    return w.finish(why);
}

bool writeWholeImage(const QString& path, const QImage& image, QString* why) {
    QByteArray format = "png";
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) format = suffix;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, format.constData())) {
        if (why) *why = QCoreApplication::translate("platform::WholeFile", "the picture could not be encoded");
        return false;
    }
    return writeWholeFile(path, bytes, why);
}

}  // namespace platform
