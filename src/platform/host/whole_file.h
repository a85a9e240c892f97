#pragma once
// Writing a file whole or not at all. The bytes go to a temporary file beside it, which takes
// the file's place only once every write, the flush and the commit succeeded; a short write
// (a full disk, a file-size limit), a failed flush or a failed rename leaves the file as it
// was, byte for byte, and says why. Every file the library and its programs write goes through
// here: form files, PDF exports, the class reference, screenshots.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class QImage;

namespace platform {

// True when the file now holds exactly `bytes`; otherwise false, `why` (when given) says what
// failed, in the system's words ("No space left on device"), and the file is untouched.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// The same for what is written as a stream (a PDF): `write` gets the open device and returns
// false to give up (nothing is then written, and `why` stays empty).
bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* why = nullptr);
// An image in the format its file name asks for (PNG by default).
bool writeWholeImage(const QString& path, const QImage& image, QString* why = nullptr);

}  // namespace platform
