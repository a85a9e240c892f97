/*
 * Builds a live Form from the TOML text of a form file. The three entry points feed each other: a
 * path is read to bytes, the bytes are checked and decoded to text, and the text is parsed and
 * walked, the [form] table first, then each [[control]] in file order. A value becomes a QVariant,
 * passes the range checks, and is then written as a Qt property or, for a user control's own keys,
 * gathered in a PropertyBag that the control reads back in restore(). Loading stops at the first
 * mistake with an Error of code ErrFormFile that names the file and, where known, the line.
 */
#include "platform/host/form_file.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/nearest_name.h"
#include "platform/host/property_bag.h"
#include "platform/host/toml_reader.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMetaProperty>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace platform {

namespace {

// Keys the host itself handles, on a user control as well: they never go into its bag. Class,
// Name, Index and Container are used up while the control is made; the others are written as Qt
// properties.
const QStringList& extenderKeys() {
    static const QStringList k = {QStringLiteral("Class"), QStringLiteral("Name"), QStringLiteral("Index"),
                                  QStringLiteral("Container"), QStringLiteral("Left"), QStringLiteral("Top"),
                                  QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Visible"),
                                  QStringLiteral("ToolTipText"), QStringLiteral("TabIndex"), QStringLiteral("TabStop"),
                                  QStringLiteral("Tag")};
    return k;
}

// With a line above 0 the message reads "main.form:12: what", otherwise "main.form: what". Because
// it is [[noreturn]], callers may end a branch, or a function with a result, on a call to it.
[[noreturn]] void fail(const QString& file, int line, const QString& what) {
    throw Error(ErrFormFile, line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                                      : QStringLiteral("%1: %2").arg(file, what));
}

using toml::Value;

// The reader gives 64-bit integers, while an int property holds -2147483648 to 2147483647.
bool fitsInt(qint64 v) { return v >= INT_MIN && v <= INT_MAX; }

// "KEY has no property NAME", with the known name it most likely meant.
QString noProperty(const QString& who, const QString& key, const QStringList& known) {
    // An empty answer means that no known name is close enough, and the message then makes no
    // suggestion.
    const QString near = nearestName(key, known);
    if (near.isEmpty()) return QCoreApplication::translate("platform::FormFile", "%1 has no property %2").arg(who, key);
    return QCoreApplication::translate("platform::FormFile", "%1 has no property %2 (did you mean %3?)").arg(who, key, near);
}

// What the steps of one load share. It is filled by position (file, baseDir, strict), so the order
// of these fields matters. `form` stays null until the text has parsed, and leftOut() needs it
// set.
struct Loader {
    QString file;
    QString baseDir;
    bool strict = false;
    Form* form = nullptr;   // where what is left out is told

    // Property keys are matched without regard to letter case; the top-level names form, control
    // and designer are compared exactly.
    static bool is(const QString& k, const char* name) { return k.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

    // Starts from a default QFont and changes only what the table names, so a key left out keeps
    // its default and an empty table gives the default font.
    QVariant fontFrom(const Value& t) {
        QFont f;
        for (const Value& n : t.items) {
            const QString& k = n.key;
            if (is(k, "Name") && n.kind == Value::String) {
                f.setFamily(n.text);
            } else if (is(k, "Size") && (n.kind == Value::Float || n.kind == Value::Integer)) {
                // TOML reads 9 as an integer and 9.75 as a float, and both are sizes. The range
                // test below is written as a negation so that nan, which fails every comparison,
                // is refused too.
                const double size = n.kind == Value::Integer ? double(n.integer) : n.number;
                // Beyond these a font draws nothing readable, and Qt refuses sizes of 0 or less.
                if (!(size >= 1 && size <= 1000)) fail(file, n.line, QCoreApplication::translate("platform::FormFile", "a font's Size is from 1 to 1000 points"));
                f.setPointSizeF(size);
            } else if (is(k, "Bold") && n.kind == Value::Boolean) {
                f.setBold(n.boolean);
            } else if (is(k, "Italic") && n.kind == Value::Boolean) {
                f.setItalic(n.boolean);
            } else if (is(k, "Underline") && n.kind == Value::Boolean) {
                f.setUnderline(n.boolean);
            } else if (is(k, "Strikethrough") && n.kind == Value::Boolean) {
                f.setStrikeOut(n.boolean);
            } else {
                // Reached by an unknown key and by a known one of the wrong type alike: Bold = 1
                // ends here, since 1 is an integer and not a Boolean.
                fail(file, n.line, QCoreApplication::translate("platform::FormFile", "a font takes Name, Size, Bold, Italic, Underline and Strikethrough; %1 is not one of them or has the wrong type").arg(k));
            }
        }
        return QVariant::fromValue(f);
    }

    // The first entry with this key, letter case aside, or null. The pointer leads into `t`
    // itself, so it holds only as long as that table does.
    static const Value* member(const Value& t, const char* key) {
        for (const Value& v : t.items)
            if (is(v.key, key)) return &v;
        return nullptr;
    }

    // The forms are tried in the order Empty, File, Png, and the first that fits wins. Empty =
    // false does not count as a choice and lets the search go on to File and Png.
    QVariant pictureFrom(const Value& t) {
        const int line = t.line;
        if (auto* e = member(t, "Empty"); e && e->kind == Value::Boolean && e->boolean) return QVariant::fromValue(Picture::empty());
        if (auto* f = member(t, "File"); f && f->kind == Value::String) {
            const QString& rel = f->text;
            const QString path = QDir::isAbsolutePath(rel) ? rel : QDir(baseDir).filePath(rel);
            // An empty name would resolve to the base directory itself, so it is refused along
            // with directories and missing files.
            if (rel.isEmpty() || !QFileInfo(path).isFile()) fail(file, line, QCoreApplication::translate("platform::FormFile", "picture file not found: %1").arg(rel));
            try {
                return QVariant::fromValue(Picture::load(path));
            } catch (const Error& e) {
                // The loader's own message says nothing of the form file, so the error is thrown
                // anew with the file and line in front.
                fail(file, line, e.description());
            }
        }
        if (auto* p = member(t, "Png"); p && p->kind == Value::String) {
            // Base64 decoding skips characters it does not know instead of failing, so damaged
            // text shows only when the PNG fails to load.
            const QByteArray data = QByteArray::fromBase64(p->text.toLatin1());
            QImage img;
            if (!img.loadFromData(data, "PNG")) fail(file, line, QCoreApplication::translate("platform::FormFile", "the embedded picture is not a PNG image"));
            // Icon is read only beside Png; with File the key has no effect.
            const Value* icon = member(t, "Icon");
            return QVariant::fromValue(icon && icon->kind == Value::Boolean && icon->boolean ? Picture::fromIcon(img) : Picture::fromBitmap(img));
        }
        fail(file, line, QCoreApplication::translate("platform::FormFile", "a picture is { File = \"...\" }, { Png = \"...\" } or { Empty = true }"));
    }

    // A file value as a QVariant: text, integer, number, Boolean, font or picture.
    QVariant value(const Value& n, const QString& key) {
        // Decides by the kind written in the file alone, before the property's type is known;
        // forProperty() fits the result to that type later. The cases that end in fail() do not
        // fall through, because it never returns.
        switch (n.kind) {
            case Value::String: return n.text;
            case Value::Integer:
                if (fitsInt(n.integer)) return int(n.integer);
                // Colours with the top bit set lie beyond an int. 2147483653 (&H80000005) does not
                // fit, but is within 0 to 4294967295 and so travels as a Color; 4294967296 is
                // refused.
                if (n.integer >= 0 && n.integer <= qint64(UINT_MAX)) return QVariant::fromValue(Color{OleColor(n.integer)});
                fail(file, n.line, QCoreApplication::translate("platform::FormFile", "%1: the number %2 is out of range").arg(key).arg(n.integer));
            case Value::Float:
                // TOML can write inf and nan, so they have to be turned away here.
                if (!std::isfinite(n.number)) fail(file, n.line, QCoreApplication::translate("platform::FormFile", "%1: inf and nan are not property values").arg(key));
                return n.number;
            case Value::Boolean: return n.boolean;
            case Value::Table:
                // One of the three picture keys makes the table a picture, whatever the key's
                // value; a table without them is taken for a font.
                if (member(n, "File") || member(n, "Empty") || member(n, "Png")) return pictureFrom(n);
                return fontFrom(n);
            case Value::Array: break;
        }
        // A list of inline tables (a grid's splits): each table a map of its values.
        if (!n.items.empty() && std::all_of(n.items.begin(), n.items.end(), [](const Value& v) { return v.isTable() && !v.fromHeader; })) {
            // Only tables written inline get here, not ones under a [[header]]. An empty array is
            // refused below: the test for items is needed because all_of is true of an empty
            // range.
            QVariantList list;
            for (const Value& item : n.items) {
                QVariantMap m;
                // Each member goes through value() again, so it may itself be a font, a picture or
                // a list. The key grows to "Splits.Width" so that a message points at the inner
                // member.
                for (const Value& member : item.items) m.insert(member.key, value(member, key + QLatin1Char('.') + member.key));
                list << m;
            }
            return list;
        }
        fail(file, n.line, QCoreApplication::translate("platform::FormFile", "%1: arrays are not property values, but for a list of tables [ { ... }, ... ]").arg(key));
    }

    // Positions and sizes beyond what any screen shows are refused here rather than clamped,
    // since in a file they are typing mistakes.
    void checkGeometry(const QString& key, const QVariant& v, int line) {
        const bool position = is(key, "Left") || is(key, "Top");
        const bool size = is(key, "Width") || is(key, "Height");
        // Only an int is judged here. A value of another type, such as a text or a float, goes on
        // to forProperty(), which converts or refuses it.
        if ((!position && !size) || v.metaType().id() != QMetaType::Int) return;
        // A position may be negative, down to the mirror of its upper limit; a size starts at 0.
        const int low = position ? -units::MaxCoordinateTwips : 0;
        const int high = position ? units::MaxCoordinateTwips : units::MaxSizeTwips;
        const int t = v.toInt();
        if (t < low || t > high)
            fail(file, line, (position ? QCoreApplication::translate("platform::FormFile", "%1 = %2 is out of range: a position is from %3 to %4 twips")
                                       : QCoreApplication::translate("platform::FormFile", "%1 = %2 is out of range: a size is from %3 to %4 twips"))
                                 .arg(key).arg(t).arg(low).arg(high));
    }

    // Converts a file value to a property's own type.
    QVariant forProperty(const QVariant& v, const QMetaProperty& p, const QString& key, int line) {
        const QMetaType t = p.metaType();
        // Does not return, since fail() throws; the lines after each call rely on the type having
        // been right.
        auto wrong = [&](const QString& expected) {
            fail(file, line, QCoreApplication::translate("platform::FormFile", "%1 should be %2").arg(key, expected));
        };
        if (t.id() == QMetaType::UInt) {   // every unsigned 32-bit property is a colour
            // The value is converted to a Color first, so that the colour notations are
            // understood, and then unwrapped to the plain quint32 the property holds.
            QVariant out;
            if (!convertValue(v, QVariant::fromValue(Color{}), &out)) wrong(QCoreApplication::translate("platform::FormFile", "a colour (&H00BBGGRR& or an integer)"));
            return QVariant(quint32(out.value<Color>().value));
        }
        // Fonts, lists and pictures must arrive as just that type. They skip convertValue(), so a
        // text is never taken for one of them.
        if (t.id() == QMetaType::QFont) {
            if (v.metaType().id() != QMetaType::QFont) wrong(QCoreApplication::translate("platform::FormFile", "a font { Name = ..., Size = ... }"));
            return v;
        }
        if (t.id() == QMetaType::QVariantList) {
            if (v.metaType().id() != QMetaType::QVariantList) wrong(QCoreApplication::translate("platform::FormFile", "a list of tables [ { ... }, ... ]"));
            return v;
        }
        if (t == QMetaType::fromType<PicturePtr>()) {
            if (v.metaType() != QMetaType::fromType<PicturePtr>()) wrong(QCoreApplication::translate("platform::FormFile", "a picture { File = ... }"));
            return v;
        }
        QVariant out;
        // An empty value of the property's type: the model convertValue() works towards, and the
        // source of the type's name in the message.
        QVariant like(t);
        if (!convertValue(v, like, &out)) wrong(typeNameOf(like));
        return out;
    }

    // An enumerated property (one whose published type is an enumeration of its class) may be
    // written by an enumerator's published name, letter case aside, as well as by number.
    // A number that names no enumerator is refused too, with the numbers and their names.
    QVariant enumerated(const ClassInfo& info, const QString& key, const QVariant& v, int line) {
        // A key that is no property of the class, or whose type is no enumeration, passes through
        // unchanged; later steps judge it.
        const MemberInfo* m = info.member(key);
        const EnumInfo* e = m && m->kind == MemberInfo::Property ? info.enumeration(m->type) : nullptr;
        if (!e) return v;
        if (v.metaType().id() == QMetaType::QString) {
            QStringList names;
            for (const auto& [name, number] : e->values) {
                // The name gives way to its number, so the steps after this see the same value
                // whichever way the file wrote it.
                if (name.compare(v.toString(), Qt::CaseInsensitive) == 0) return number;
                names << QLatin1Char('"') + name + QLatin1Char('"');
            }
            fail(file, line, QCoreApplication::translate("platform::FormFile", "%1: \"%2\" is not one of %3").arg(key, v.toString(), names.join(QStringLiteral(", "))));
        }
        // Held in 64 bits so that a number above the int range, which value() delivered as a
        // Color, is compared and reported as written: 3000000000 does not turn negative.
        qint64 number = 0;
        if (v.metaType().id() == QMetaType::Int) number = v.toInt();
        else if (v.metaType() == QMetaType::fromType<Color>()) number = v.value<Color>().value;   // beyond an int
        else return v;   // of another type: the bag's read says so
        QStringList names;
        for (const auto& [name, n] : e->values) {
            if (n == number) return v;
            names << QStringLiteral("%1 \"%2\"").arg(n).arg(name);
        }
        fail(file, line, QCoreApplication::translate("platform::FormFile", "%1: %2 is not one of %3").arg(key).arg(number).arg(names.join(QStringLiteral(", "))));
    }

    // A key that the control does not have: a warning the form tells as it opens, or with
    // `strict`, the file refused.
    void leftOut(int line, const QString& what) {
        // When not strict, the load goes on without the key and the form keeps the message in its
        // warnings.
        if (strict) fail(file, line, what);
        form->addWarning(line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what) : QStringLiteral("%1: %2").arg(file, what));
    }

    // The keys a library control did not read from its bag.
    void checkBagKeys(const PropertyBag& bag, const ClassInfo& info, const QString& who) {
        // Makes sense only after the control's restore(), since the entries it read are told from
        // the others by their `read` mark.
        for (const PropertyBag::Entry& e : bag.entries()) {
            if (e.read) continue;
            const MemberInfo* m = info.member(e.key);
            if (m && (m->kind == MemberInfo::Property || m->kind == MemberInfo::ReadOnlyProperty)) {
                // A property of the class that its bag does not keep (a button's Value).
                if (m->kind == MemberInfo::Property && m->persisted) continue;
                // A persisted property that the control did not ask for has been passed over
                // without a word. What remains here is a read-only property or one the class does
                // not persist.
                leftOut(e.line, QCoreApplication::translate("platform::FormFile", "%1: %2 is not kept in a form file").arg(who, e.key));
                continue;
            }
            // The names a suggestion may come from: the keys the control asked its bag for, the
            // persisted properties of its class, and the keys the host handles.
            QStringList known = bag.keysAsked();
            for (const MemberInfo& k : info.members)
                if (k.kind == MemberInfo::Property && k.persisted) known << k.key();
            known << extenderKeys();
            leftOut(e.line, noProperty(who, e.key, known));
        }
    }

    // Writes one file value to a Qt property of the form or of a control. `who` is only for
    // messages.
    void applyProperty(QObject* obj, const QString& key, const QVariant& raw, int line, const QString& who) {
        const QMetaObject* m = obj->metaObject();
        int idx = -1;
        // Searched from the end because a meta-object lists inherited properties first: where a
        // class declares a base's property again, its own is found.
        for (int i = m->propertyCount() - 1; i >= 0; --i)
            if (QString::fromLatin1(m->property(i).name()).compare(key, Qt::CaseInsensitive) == 0) { idx = i; break; }
        // The test of idx must come first, since property(idx) is asked only when something was
        // found. A property that exists but is not published is treated as unknown.
        if (idx < 0 || !publishedProperties(m).contains(QString::fromLatin1(m->property(idx).name()))) {
            QStringList known;
            for (const QString& name : publishedProperties(m))
                if (m->property(m->indexOfProperty(name.toLatin1().constData())).isWritable()) known << name;
            // The form's Name is set by loadFormFromText() and is not writable as a property, so
            // it has to be added by hand to be suggested for a slip such as "Nmae".
            if (obj == form) known << QStringLiteral("Name");
            fail(file, line, noProperty(who, key, known));
        }
        const QMetaProperty p = m->property(idx);
        if (!p.isWritable()) fail(file, line, QCoreApplication::translate("platform::FormFile", "%1: %2 is read-only").arg(who, key));
        const QVariant v = forProperty(raw, p, key, line);
        try {
            if (!p.write(obj, v)) fail(file, line, QCoreApplication::translate("platform::FormFile", "%1: %2 cannot take this value").arg(who, key));
        } catch (const Error& e) {
            fail(file, line, QStringLiteral("%1: %2: %3").arg(who, key, e.description()));
        }
    }
};

}  // namespace

// Letter case aside, this divides a user control's keys: true means written to the control
// directly, false means put into its bag.
bool isExtenderKey(const QString& key) { return extenderKeys().contains(key, Qt::CaseInsensitive); }

namespace {

// The classes a form can place, sorted, the one closest to the unknown name first when one is
// close (a typing mistake, or a library class named without its "Tavrion." prefix).
QString unknownClass(const QString& name) {
    QStringList known;
    for (const QString& n : ClassRegistry::instance().names())
        if (const ClassInfo* c = ClassRegistry::instance().find(n); c->creatable && c->create) known << n;
    std::sort(known.begin(), known.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    qsizetype closest = -1;
    // The limit grows with the name. For 10 letters best starts at 10 / 3 + 1 = 4, and as a
    // distance must be below it, up to 3 edits count as close; for 2 letters it starts at 2, so
    // just one edit does.
    int best = std::max<int>(1, int(name.size()) / 3) + 1;
    for (qsizetype i = 0; i < known.size(); ++i) {
        const QString& k = known[i];
        // Measured against the full name and against the part after the last dot, so a bare "Grid"
        // is at distance 0 from "Tavrion.Grid". Without a dot, lastIndexOf gives -1 and mid(0) is
        // the whole name.
        const int d = std::min(nameDistance(name, k), nameDistance(name, k.mid(k.lastIndexOf(QLatin1Char('.')) + 1)));
        if (d < best) best = d, closest = i;
    }
    // -1 means nothing was close, and 0 is in front already; neither needs a move.
    if (closest > 0) known.move(closest, 0);
    return QCoreApplication::translate("platform::FormFile", "no control class \"%1\"; the known classes are: %2").arg(name, known.join(QStringLiteral(", ")));
}

// The line of the first byte that is not UTF-8, or 0 when all of it is.
int firstBadUtf8Line(const QByteArray& bytes) {
    // Read as unsigned: with a signed char, bytes from 0x80 up would be negative and the
    // comparisons below would go wrong.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Counted from 1, which leaves 0 free to mean that all is well.
    int line = 1;
    for (qsizetype i = 0; i < n;) {
        const unsigned c = p[i];
        if (c == '\n') ++line;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // `more` is the number of bytes that follow the lead byte, `cp` the bits the lead byte
        // carries, and `min` the smallest code point that needs this length. A continuation byte
        // in lead position, or a lead of 0xF8 and up, is bad at once.
        int more = 0;
        unsigned cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07, min = 0x10000;
        else return line;
        for (int k = 1; k <= more; ++k) {
            // Catches a sequence cut off by the end of the data, and one broken by another
            // character. A newline is no continuation byte, so none is swallowed and the line
            // count stays right.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) return line;
            // Each byte adds six bits. For E2 82 AC: 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44
            // = 8364, which is U+20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses a code point written longer than needed (C0 80 gives 0, below 0x80), one past
        // the end of Unicode, and the surrogates, which belong to UTF-16 alone.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return line;
        i += more + 1;
    }
    return 0;
}

}  // namespace

// Relative picture paths resolve against the folder of the form file, made absolute here; messages
// name the path as the caller gave it.
std::unique_ptr<Form> loadForm(const QString& path, const FormLoadOptions& options) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrFormFile, QCoreApplication::translate("platform::FormFile", "%1: cannot open the form file (%2)").arg(path, f.errorString()));
    return loadFormFromBytes(f.readAll(), path, QFileInfo(path).absolutePath(), options);
}

std::unique_ptr<Form> loadFormFromBytes(const QByteArray& bytes, const QString& fileName, const QString& baseDir,
                                        const FormLoadOptions& options) {
    // Checked before decoding, because the decoder would put replacement characters for bad bytes
    // and carry on, and the line would be lost.
    if (const int bad = firstBadUtf8Line(bytes)) fail(fileName, bad, QCoreApplication::translate("platform::FormFile", "the file is not UTF-8 text"));
    // Decoded with its byte-order mark, which the reader takes once at the start: a decoding
    // that dropped it would let a second one pass.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(bytes);
    return loadFormFromText(text, fileName, baseDir, options);
}

// Does the actual building. The caller gets a form with every control placed, or an Error; nothing
// half-built is handed out.
std::unique_ptr<Form> loadFormFromText(const QString& text, const QString& fileName, const QString& baseDir,
                                       const FormLoadOptions& options) {
    Loader L{fileName, baseDir, options.strict};
    Value doc;
    try {
        doc = toml::parse(text);
    } catch (const toml::ParseError& e) {
        // The parser is given only the text and cannot name the file, so its error is turned into
        // one that does.
        fail(fileName, e.line, e.what);
    }

    // Held by unique_ptr from the start: when a later step throws, the form goes, and with it the
    // controls parented to it.
    auto form = std::make_unique<Form>();
    // Directory and user mode are set before any control exists, so that they already hold when
    // the controls are created and restored.
    form->setDirectory(baseDir);
    form->setUserMode(options.userMode);
    L.form = form.get();

    // Looks over all top-level entries before anything is applied, so a misspelt section stops the
    // load instead of being ignored.
    for (const Value& n : doc.items) {
        if (n.key == QLatin1String("form") || n.key == QLatin1String("control")) continue;
        if (n.key == QLatin1String("designer") && n.isTable()) continue;   // the designer's own, not the run time's
        if (n.fromHeader)
            fail(fileName, n.line, QCoreApplication::translate("platform::FormFile", "unknown section [%1]; a form file has [form] and [[control]]").arg(n.key));
        fail(fileName, n.line, QCoreApplication::translate("platform::FormFile", "%1 stands outside [form] and [[control]]").arg(n.key));
    }
    // The [form] table may be missing; the form then keeps its defaults.
    if (const Value* fn = doc.get(u"form")) {
        if (!fn->isTable()) fail(fileName, fn->line, QCoreApplication::translate("platform::FormFile", "form must be a table"));
        for (const Value& n : fn->items) {
            const QVariant v = L.value(n, n.key);
            // Name is set through setName(), since the form declares it as a property without a
            // WRITE and applyProperty() would refuse it as read-only.
            if (Loader::is(n.key, "Name")) {
                if (v.metaType().id() != QMetaType::QString) fail(fileName, n.line, QCoreApplication::translate("platform::FormFile", "Name should be a text"));
                form->setName(v.toString());
            } else {
                L.checkGeometry(n.key, v, n.line);
                L.applyProperty(form.get(), n.key, v, n.line, QCoreApplication::translate("platform::FormFile", "the form"));
            }
        }
    }

    const Value* cn = doc.get(u"control");
    // A single [control] is a plain table, not a list of them, and is refused.
    if (cn && !cn->isArrayOfTables()) fail(fileName, cn->line, QCoreApplication::translate("platform::FormFile", "control must be written [[control]]"));
    if (cn) {
        // File order is creation order: a container must stand before the controls inside it.
        for (const Value& t : cn->items) {
            const int line = t.line;
            // Fetches a text of this control. An optional key left out gives an empty string; a
            // key that is present with another type is an error even when optional.
            auto text = [&](const char* key, bool required) -> QString {
                const Value* n = Loader::member(t, key);
                if (!n) {
                    if (required) fail(fileName, line, QCoreApplication::translate("platform::FormFile", "a control needs %1").arg(QLatin1String(key)));
                    return {};
                }
                if (n->kind != Value::String) fail(fileName, n->line, QCoreApplication::translate("platform::FormFile", "%1 should be a text").arg(QLatin1String(key)));
                return n->text;
            };
            const QString cls = text("Class", true);
            const QString name = text("Name", true);
            // -1 means that the control is not an element of a control array.
            int index = -1;
            if (const Value* in = Loader::member(t, "Index")) {
                if (in->kind != Value::Integer || in->integer < 0 || in->integer > 32767)
                    fail(fileName, in->line, QCoreApplication::translate("platform::FormFile", "Index should be an integer from 0 to 32767"));
                index = int(in->integer);
            }
            // Without a Container, or with an empty one, the control sits on the form itself.
            QWidget* container = form.get();
            const QString containerName = text("Container", false);
            if (!containerName.isEmpty()) {
                QString cname = containerName;
                int cindex = -1;
                if (cname.endsWith(QLatin1Char(')')) && cname.contains(QLatin1Char('('))) {
                    // "Frame1(2)" has 9 characters and its bracket at 6, so mid(7, 1) gives "2":
                    // the name is Frame1 and the index 2. "Frame1()" gives an empty text that is
                    // no number, hence -2.
                    const int p = int(cname.indexOf(QLatin1Char('(')));
                    bool ok = false;
                    cindex = cname.mid(p + 1, cname.size() - p - 2).toInt(&ok);
                    if (!ok || cindex < 0) cindex = -2;   // names no element
                    cname = cname.left(p);
                }
                // -1 looks for a control without an index, while -2 must not reach find(), as it
                // names nothing. Only controls already placed are in the list.
                Control* cc = cindex == -2 ? nullptr : form->controls().find(cname, cindex);
                if (!cc) fail(fileName, Loader::member(t, "Container")->line, QCoreApplication::translate("platform::FormFile", "the container %1 is not a control listed before this one").arg(containerName));
                container = cc;
            }
            const ClassInfo* info = ClassRegistry::instance().find(cls);
            // Class problems are told before anything is created, at the line of the Class key.
            if (!info) fail(fileName, Loader::member(t, "Class")->line, unknownClass(cls));
            if (!info->creatable || !info->create) fail(fileName, Loader::member(t, "Class")->line, QCoreApplication::translate("platform::FormFile", "the class \"%1\" cannot be placed on a form").arg(cls));
            // Declared outside the try so that the handler can delete it. If create() threw, it is
            // still null and delete does nothing; if place() threw, the control is destroyed
            // before the error goes on.
            Control* c = nullptr;
            try {
                c = ClassRegistry::instance().create(cls, container);
                form->place(c, name, index);
            } catch (const Error& e) {
                delete c;
                fail(fileName, line, e.description());
            }
            c->setSourceLocation(fileName, line);
            // The control as messages name it: "Frame1(2)" for an array element, else the bare
            // name.
            const QString who = index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
            auto* uc = qobject_cast<UserControl*>(c);
            // Filled for a user control only; for other controls it stays empty and is not looked
            // at.
            PropertyBag bag;
            bag.setSourceName(fileName);
            for (const Value& n : t.items) {
                const QString& k = n.key;
                // These four were used up in making the control and are not properties to write.
                if (Loader::is(k, "Class") || Loader::is(k, "Name") || Loader::is(k, "Index") || Loader::is(k, "Container")) continue;
                const QVariant v = L.enumerated(*info, k, L.value(n, k), n.line);
                L.checkGeometry(k, v, n.line);
                // The line goes along with the raw value, so that a mistake found as the control
                // reads its bag can still name its place.
                if (uc && !isExtenderKey(k)) bag.setRaw(k, v, n.line);
                else L.applyProperty(c, k, v, n.line, who);
            }
            if (uc) {
                // Runs after the loop, since keys may stand in any order: the bag is complete and
                // the host's own properties are already written. Initialize() comes before
                // restore(), so values from the file land on top of what it sets.
                uc->Initialize();
                try {
                    uc->restore(&bag);
                } catch (const Error& e) {
                    // A bad value in the bag already names the file and line.
                    if (e.description().startsWith(fileName + QLatin1Char(':')))
                        throw Error(ErrFormFile, QCoreApplication::translate("platform::FormFile", "%1 (in %2)").arg(e.description(), who));
                    // An error without the file's name in front came from the control itself, so
                    // the best place known is the line where the control begins.
                    fail(fileName, line, QStringLiteral("%1: %2").arg(who, e.description()));
                }
                // Comes after restore(), which is what marks the entries as read; any earlier,
                // every key would look unread.
                L.checkBagKeys(bag, *info, who);
            }
        }
    }
    return form;
}

}  // namespace platform
