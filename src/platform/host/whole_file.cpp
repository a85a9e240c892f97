#include "platform/host/whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace platform {

namespace {

// Writes all it is given to the file or records that it could not: a write that the disk cuts
// short (the room ran out halfway) is one, though the file reports no error for it.
class Checked : public QIODevice {
public:
    explicit Checked(QSaveFile& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        for (qint64 done = 0; done < len;) {
            const qint64 n = file_.write(data + done, len - done);
            if (n <= 0) {
                failed_ = true;
                return -1;
            }
            done += n;
        }
        return len;
    }

private:
    QSaveFile& file_;
    bool failed_ = false;
};

// Unbuffered, so that each write reaches the file at once and a refused one is seen where it
// happens: a buffered write succeeds into memory and fails only at a flush whose result a
// commit does not look at.
class Writer {
public:
    explicit Writer(const QString& path) : file_(path), checked_(file_) {}

    bool open(QString* why) {
        if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
        return fail(why);
    }
    // What a stream writes to: every write whole, or the writer knows.
    QIODevice& device() { return checked_; }
    bool failed() const { return checked_.failed() || file_.error() != QFileDevice::NoError; }
    bool write(const QByteArray& bytes, QString* why) {
        if (checked_.write(bytes) != bytes.size()) return fail(why);
        return true;
    }
    bool finish(QString* why) {
        if (failed() || !file_.flush()) return fail(why);
        if (!file_.commit()) return fail(why, false);
        return true;
    }
    void cancel() { file_.cancelWriting(); }

private:
    bool fail(QString* why, bool cancel = true) {
        if (why) {
            *why = file_.errorString();
            if (why->isEmpty() || file_.error() == QFileDevice::NoError)
                *why = QCoreApplication::translate("platform::WholeFile", "the file could not be written");
        }
        if (cancel) file_.cancelWriting();
        return false;
    }
    QSaveFile file_;
    Checked checked_;
};

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why) {
    Writer w(path);
    return w.open(why) && w.write(bytes, why) && w.finish(why);
}

bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* why) {
    Writer w(path);
    if (!w.open(why)) return false;
    if (!write(w.device()) && !w.failed()) {
        // A stream that stopped for a reason of its own has told its caller.
        w.cancel();
        if (why) why->clear();
        return false;
    }
    return w.finish(why);   // a write the device refused is told and nothing replaced
}

bool writeWholeImage(const QString& path, const QImage& image, QString* why) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The suffix's format where one can write it, PNG otherwise. Only that format's writer is
    // looked for: listing every format would load each image plugin, for PNG, which needs none.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    QImageWriter writer(&buffer, suffix.isEmpty() ? QByteArray("png") : suffix);
    if (!writer.canWrite()) writer.setFormat("png");
    if (image.isNull() || !writer.write(image)) {
        if (why) *why = QCoreApplication::translate("platform::WholeFile", "the picture could not be encoded");
        return false;
    }
    return writeWholeFile(path, bytes, why);
}

}  // namespace platform
