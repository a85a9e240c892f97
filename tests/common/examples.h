#pragma once
// Tests over the example forms: they work on copies, so that what a test saves leaves the
// repository's files alone. The test program defines TAVRION_EXAMPLES_DIR.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tavtest {

// Copies the example folder `name` into `dir`; the copy's folder, or nothing when a file failed.
inline QString copyExample(const QTemporaryDir& dir, const QString& name) {
    const QDir src(QStringLiteral(TAVRION_EXAMPLES_DIR "/") + name);
    for (const QString& f : src.entryList(QDir::Files))
        if (!QFile::copy(src.filePath(f), dir.filePath(f))) return {};
    return dir.path();
}

}  // namespace tavtest
