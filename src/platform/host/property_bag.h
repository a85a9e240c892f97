#pragma once
// The container's per-instance store of persisted properties. Keys match regardless of letter
// case and keep the order they were first written in; every read names a default.
#include "platform/host/colors.h"
#include "platform/host/picture.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

// A colour value in a bag or a by-name call: a distinct type so that a bag knows to read
// "&H00C0C0C0&" as a colour.
struct Color {
    OleColor value = 0;
    bool operator==(const Color&) const = default;
};

class PropertyBag {
public:
    struct Entry {
        QString key;
        QVariant value;
        int line = 0;       // where the form file gave it; 0 when written in memory
        mutable bool read = false;   // whether a read asked for it
    };

    // The stored value converted to the default's type (text, integer, Boolean, Color, QFont,
    // PicturePtr); the default itself when the key is missing. A stored value that cannot be
    // converted throws Error 13 naming the key (and, through the form loader, file and line).
    QVariant read(const QString& key, const QVariant& defaultValue) const;
    QString readString(const QString& key, const QString& def) const { return read(key, def).toString(); }
    int readInt(const QString& key, int def) const { return read(key, def).toInt(); }
    bool readBool(const QString& key, bool def) const { return read(key, def).toBool(); }
    OleColor readColor(const QString& key, OleColor def) const;
    QFont readFont(const QString& key, const QFont& def) const { return read(key, def).value<QFont>(); }
    PicturePtr readPicture(const QString& key, const PicturePtr& def = {}) const;

    // A value equal to its default is not stored (and a stored one is removed).
    void write(const QString& key, const QVariant& value, const QVariant& defaultValue);
    void writeColor(const QString& key, OleColor value, OleColor def) {
        write(key, QVariant::fromValue(Color{value}), QVariant::fromValue(Color{def}));
    }
    void writePicture(const QString& key, const PicturePtr& value) {
        write(key, QVariant::fromValue(value), QVariant::fromValue(PicturePtr()));
    }

    // Raw access for the form loader and emitter.
    void setRaw(const QString& key, const QVariant& value, int line = 0);
    bool contains(const QString& key) const { return find(key) >= 0; }
    const QVector<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    void setSourceName(const QString& file) { source_ = file; }
    // The keys that reads asked for, found or not, each once in the order first asked: what
    // the control that restored itself from the bag knows. An entry no read asked for is a key
    // the control does not have.
    const QStringList& keysAsked() const { return asked_; }

private:
    int find(const QString& key) const;
    QVector<Entry> entries_;
    QString source_;
    mutable QStringList asked_;
};

// Converts a value as a bag read does; returns false when it cannot.
bool convertValue(const QVariant& stored, const QVariant& like, QVariant* out);
QString typeNameOf(const QVariant& like);

}  // namespace platform

Q_DECLARE_METATYPE(platform::Color)
