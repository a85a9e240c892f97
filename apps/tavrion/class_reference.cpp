/*
 * Builds the reference of control classes in two stages. describeClass turns one registry entry
 * into a ClassEntry of finished strings, and classesText or classesMarkdown lays a list of those
 * entries out as plain text or Markdown. Default values come from live controls: samplesOf makes
 * them on forms of their own, readOf fetches their properties and valueText writes these out, all
 * before describeClass returns. A class with a member table follows that table; one without is
 * described from its Qt meta object. The class registry must be filled before describeClasses is
 * called.
 */
#include "apps/tavrion/class_reference.h"

#include "platform/host/colors.h"
#include "platform/host/control_collection.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/translations.h"
#include "platform/host/property_bag.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tavrion_app {

namespace {

using platform::ClassInfo;
using platform::Control;
using platform::MemberInfo;

// The published type of a property the registry has no member table for.
QString typeOf(const QMetaProperty& p) {
    // PicturePtr is compared as a type before the switch because a type registered at run time has
    // no constant id to use as a case label.
    const QMetaType t = p.metaType();
    if (t == QMetaType::fromType<platform::PicturePtr>()) return QStringLiteral("Picture");
    if (t.flags() & QMetaType::PointerToQObject) {
        // A pointer type's name ends in a star, which chop removes, and mid keeps what follows the
        // last colon: platform::Form* becomes Form. With no colon lastIndexOf gives -1, so mid
        // keeps the whole name.
        QString n = QString::fromLatin1(t.name());
        n.chop(1);
        return n.mid(n.lastIndexOf(QLatin1Char(':')) + 1);
    }
    switch (t.id()) {
        case QMetaType::Bool: return QStringLiteral("Boolean");
        case QMetaType::Short: return QStringLiteral("Integer");
        case QMetaType::Int:
        case QMetaType::LongLong: return QStringLiteral("Long");
        case QMetaType::UInt: return QStringLiteral("Color");   // every unsigned property is a colour
        case QMetaType::Float: return QStringLiteral("Single");
        case QMetaType::Double: return QStringLiteral("Double");
        case QMetaType::QString: return QStringLiteral("String");
        case QMetaType::QFont: return QStringLiteral("Font");
        case QMetaType::QVariant: return QStringLiteral("Variant");
        case QMetaType::QVariantList: return QStringLiteral("list of tables");
        default: return QString::fromLatin1(t.name());
    }
}

// Whether a form file can give a value of this type at all.
bool fileCanWrite(const QMetaType& t) {
    // Object pointers, QVariant and types not listed here give false. describeClass then leaves
    // the key empty, even if Qt marks the property as stored. Classes with a member table do not
    // pass through this test.
    if (t == QMetaType::fromType<platform::PicturePtr>()) return true;
    switch (t.id()) {
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::QString:
        case QMetaType::QFont:
        case QMetaType::QVariantList: return true;
        default: return false;
    }
}

QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString fontText(const QFont& f) {
    // One arg call fills both places in a single pass, so a percent sign in the family name is not
    // taken for a place marker. The style keys below are added just when set.
    QString s = QStringLiteral("{ Name = %1, Size = %2").arg(quoted(f.family()), numberText(f.pointSizeF()));
    if (f.bold()) s += QStringLiteral(", Bold = true");
    if (f.italic()) s += QStringLiteral(", Italic = true");
    if (f.underline()) s += QStringLiteral(", Underline = true");
    if (f.strikeOut()) s += QStringLiteral(", Strikethrough = true");
    return s + QStringLiteral(" }");
}

// The name the samples of each class are given, told apart from other texts: a default equal to
// it is the control's own name.
constexpr const char* SampleName = "Sample_1";

// A value as a form file would write it, or in words where a file cannot write it.
QString valueText(const QVariant& v, const QString& type, const ClassInfo& info, const QFont& formFont) {
    // Has to come before the branches that read a value out of the variant. The invalid variant
    // readOf returns for an unreadable property has none of the three types tested here and ends
    // as the word empty.
    if (!v.isValid() || v.isNull()) {
        if (v.metaType() == QMetaType::fromType<platform::PicturePtr>()) return QStringLiteral("none");
        if (v.metaType().flags() & QMetaType::PointerToQObject) return QStringLiteral("none");
        if (v.metaType().id() == QMetaType::QString) return QStringLiteral("\"\"");
        return QStringLiteral("empty");
    }
    // The published type name decides here, not the C++ type. With 6 named Standard Button the
    // result is 6 ("Standard Button"), a shape valueCell matches again by pattern, so the two must
    // change together. If two names share a number the first one is shown; a number without a name
    // is printed alone.
    if (const platform::EnumInfo* e = info.enumeration(type)) {
        for (const auto& [name, number] : e->values)
            if (number == v.toInt()) return QStringLiteral("%1 (%2)").arg(number).arg(quoted(name));
        return QString::number(v.toInt());
    }
    if (v.metaType() == QMetaType::fromType<platform::PicturePtr>()) {
        const platform::PicturePtr p = v.value<platform::PicturePtr>();
        return !p ? QStringLiteral("none") : p->Type() == platform::Picture::None ? QStringLiteral("{ Empty = true }") : QStringLiteral("a picture");
    }
    if (v.metaType() == QMetaType::fromType<platform::Color>()) return quoted(platform::colorToText(v.value<platform::Color>().value));
    if (v.metaType().flags() & QMetaType::PointerToQObject) return v.value<QObject*>() ? QStringLiteral("an object") : QStringLiteral("none");
    switch (v.metaType().id()) {
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QMetaType::UInt:
            if (type == QLatin1String("Color")) return quoted(platform::colorToText(v.toUInt()));
            return QString::number(v.toUInt());
        case QMetaType::Float:
        case QMetaType::Double: return numberText(v.toDouble());
        case QMetaType::QString: return v.toString() == QLatin1String(SampleName) ? QStringLiteral("its Name") : quoted(v.toString());
        case QMetaType::QFont: return v.value<QFont>() == formFont ? QStringLiteral("the form's font") : fontText(v.value<QFont>());
        case QMetaType::QVariantList: {
            QStringList items;
            // Each item is a table whose members go through valueText again. QVariantMap keeps its
            // keys sorted, so Locked = true and ColumnCount = 2 give { ColumnCount = 2, Locked =
            // true }, whatever order they were set in.
            for (const QVariant& item : v.toList()) {
                const QVariantMap m = item.toMap();
                QStringList members;
                for (auto it = m.constBegin(); it != m.constEnd(); ++it)
                    members << QStringLiteral("%1 = %2").arg(it.key(), valueText(it.value(), QString(), info, formFont));
                items << QStringLiteral("{ ") + members.join(QStringLiteral(", ")) + QStringLiteral(" }");
            }
            return QStringLiteral("[ ") + items.join(QStringLiteral(", ")) + QStringLiteral(" ]");
        }
        default: break;
    }
    return v.canConvert<QString>() ? v.toString() : QStringLiteral("—");
}

// The first member index that is the class's own: below it lie Qt's and the container's bases,
// whose signals (boundValueEdited, propertyChanged) are not events of any control.
int firstOwnMethod(const QMetaObject* meta) {
    // Goes from the class towards its bases and stops at the nearer of UserControl and Control.
    // methodCount includes inherited methods, so it is also the index of the first method declared
    // below the stop: with 30 methods up to Control, the class's own begin at 30. A class with
    // neither base starts after QObject's methods.
    for (const QMetaObject* m = meta; m; m = m->superClass())
        if (m == &platform::UserControl::staticMetaObject || m == &Control::staticMetaObject) return m->methodCount();
    return QObject::staticMetaObject.methodCount();
}

QString signatureOf(const QMetaMethod& m) {
    QString s;
    if (m.methodType() != QMetaMethod::Signal) s = QString::fromLatin1(m.typeName()) + QLatin1Char(' ');
    QStringList params;
    const QList<QByteArray> names = m.parameterNames();
    for (int i = 0; i < m.parameterCount(); ++i)
        params << QStringLiteral("%1 %2").arg(QString::fromLatin1(m.parameterTypeName(i)), QString::fromLatin1(names.value(i))).trimmed();
    return s + QString::fromLatin1(m.name()) + QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Serves methods and events alike: wantSignals picks which half of the public members is returned,
// in index order, base classes first. Overloads stay separate entries, since nothing here merges
// equal names.
QList<QMetaMethod> ownMethods(const QMetaObject* meta, bool wantSignals) {
    QList<QMetaMethod> out;
    for (int i = firstOwnMethod(meta); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.access() != QMetaMethod::Public) continue;
        // A property's NOTIFY signal is no event: the property's entry covers it.
        if (m.methodType() == QMetaMethod::Signal && platform::isNotifySignal(meta, i)) continue;
        if ((m.methodType() == QMetaMethod::Signal) == wantSignals) out << m;
    }
    return out;
}

// Compares exact spelling, letter case included, and takes the lowest index, so a base's method is
// found before one of the same name in a derived class. propertyIndex below searches the other way
// round.
std::optional<QMetaMethod> methodNamed(const QMetaObject* meta, const QString& name) {
    for (int i = 0; i < meta->methodCount(); ++i)
        if (QString::fromLatin1(meta->method(i).name()) == name) return meta->method(i);
    return std::nullopt;
}

// Searches from the end because derived classes' properties have the higher indexes: if Caption
// stands at 12 in a base and at 40 in the class itself, 40 is returned. -1 means there is no such
// property.
int propertyIndex(const QMetaObject* meta, const QString& name) {
    for (int i = meta->propertyCount() - 1; i >= 0; --i)
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Two instances of a class: one as a form file that gives no keys places it (what a key left
// out of a file means), and a library control as a designer newly places it.
struct Samples {
    std::unique_ptr<platform::Form> fileForm;
    // Both Control pointers are borrowed from the forms beside them and must not outlive this
    // struct. They stay null for a class that cannot be created, and placed also for one that is
    // not a library control.
    Control* fromFile = nullptr;
    std::unique_ptr<platform::Form> newForm;
    Control* placed = nullptr;
};

Samples samplesOf(const ClassInfo& info) {
    Samples s;
    if (!info.creatable || !info.create) return s;
    const QString text = QStringLiteral("[[control]]\nClass = %1\nName = \"%2\"\n").arg(quoted(info.progId), QLatin1String(SampleName));
    // The text holds one block, so the control made from it is item 0 of the form. A
    // platform::Error raised while a sample is made is not caught here and passes through
    // describeClass to the caller.
    s.fileForm = platform::loadFormFromText(text, QStringLiteral("sample.form"), QDir::tempPath());
    s.fromFile = s.fileForm->controls().Item(0);
    if (info.userControl) {
        s.newForm = std::make_unique<platform::Form>();
        // A class flagged userControl must derive from UserControl, as the cast below gives null
        // for any other. The control is created, placed under its name, initialised and then
        // restored with null in place of a property bag, all before its properties are read.
        Control* c = platform::ClassRegistry::instance().create(info.progId, s.newForm.get());
        s.newForm->place(c, QString::fromLatin1(SampleName));
        auto* uc = qobject_cast<platform::UserControl*>(c);
        uc->Initialize();
        uc->restore(nullptr);
        s.placed = c;
    }
    return s;
}

const QStringList& bindingKeys() {
    static const QStringList k = {QStringLiteral("DataSource"), QStringLiteral("DataField"), QStringLiteral("DataChanged")};
    return k;
}

QVariant readOf(const Control* c, const QString& name) {
    // A missing control and a property whose read throws platform::Error both give an invalid
    // variant. One unreadable property therefore costs its own default and not the whole
    // reference.
    if (!c) return {};
    try {
        return platform::getProperty(c, name);
    } catch (const platform::Error&) {
        return {};
    }
}

}  // namespace

// The entry takes texts and numbers from the samples and no pointers into them, as both forms are
// destroyed when this returns. Members come either from the member table, with the meta object
// filling its gaps, or from the meta object alone.
ClassEntry describeClass(const ClassInfo& info) {
    ClassEntry e;
    e.progId = info.progId;
    e.summary = info.summary;
    e.library = info.userControl;
    // The same two conditions as in samplesOf, so that an entry marked creatable has a sample
    // behind its size and defaults. For other classes the size stays 0 and the defaults stay
    // empty.
    e.creatable = info.creatable && bool(info.create);
    e.defaultInterface = info.defaultInterface;
    e.eventInterface = info.eventInterface;
    e.enums = info.enums;
    e.example = info.example.trimmed();
    const Samples s = samplesOf(info);
    const QFont formFont = s.fileForm ? s.fileForm->font() : QFont();
    if (s.fromFile) {
        e.newWidth = s.fromFile->Width();
        e.newHeight = s.fromFile->Height();
    }
    const QMetaObject* meta = info.meta;

    if (!info.members.isEmpty()) {
        // The published member table: interface order, identifiers, help strings.
        for (const MemberInfo& m : info.members) {
            if (m.kind == MemberInfo::Property || m.kind == MemberInfo::ReadOnlyProperty) {
                PropertyEntry p{m.name, m.type, QString()};
                const int idx = propertyIndex(meta, m.name);
                if (p.type.isEmpty() && idx >= 0) p.type = typeOf(meta->property(idx));
                // Read-only if either source says so: the table's kind, or a Qt property without a
                // setter. A table entry with no Qt property behind it is judged by its kind alone.
                p.readOnly = m.kind == MemberInfo::ReadOnlyProperty || (idx >= 0 && !meta->property(idx).isWritable());
                const bool bag = info.userControl;
                // For a library control the table decides whether there is a key and what it is
                // called. For other classes the Qt property must exist and be stored, and the key
                // is the property's name. A read-only property gets no key, whatever the table
                // says.
                if (!p.readOnly && (bag ? m.persisted : idx >= 0 && meta->property(idx).isStored())) p.key = bag ? m.key() : m.name;
                p.dispid = m.dispid;
                p.help = m.help;
                if (s.fromFile) p.defaultValue = valueText(readOf(s.fromFile, m.name), p.type, info, formFont);
                if (s.placed) {
                    // The values are compared as finished texts. If a width is 1200 in both
                    // samples newValue stays empty; if the new control has 1500, newValue becomes
                    // 1500 and is shown after the default.
                    const QString placed = valueText(readOf(s.placed, m.name), p.type, info, formFont);
                    if (placed != p.defaultValue) p.newValue = placed;
                }
                e.properties << p;
            } else {
                const auto mm = methodNamed(meta, m.name);
                MemberEntry me{m.name, mm ? signatureOf(*mm) : m.name + QStringLiteral("()"), m.dispid, m.help};
                (m.kind == MemberInfo::Method ? e.methods : e.events) << me;
            }
        }
        // The table is the full list for its class: a member it leaves out is not added from the
        // meta object.
        return e;
    }

    // No member table: the meta object's published members, as the container reaches them;
    // the class's own properties first, then those every control has.
    QStringList names = platform::publishedProperties(meta);
    // Stable, so each of the two groups keeps its order: Name, Caption, Left, Style becomes
    // Caption, Style, Name, Left if Control declares Name and Left.
    std::stable_partition(names.begin(), names.end(), [](const QString& n) {
        return Control::staticMetaObject.indexOfProperty(n.toLatin1().constData()) < 0;
    });
    for (const QString& name : names) {
        if (platform::isExtenderKey(name)) continue;   // the keys every control takes
        // Binding is published by every control but means something only to bindable ones.
        if (s.fromFile && !s.fromFile->isBindable() && bindingKeys().contains(name)) continue;
        const QMetaProperty mp = meta->property(propertyIndex(meta, name));
        PropertyEntry p{name, typeOf(mp), QString()};
        p.readOnly = !mp.isWritable();
        if (!p.readOnly && mp.isStored() && fileCanWrite(mp.metaType())) p.key = name;
        p.help = info.helpOf(name);
        if (s.fromFile) p.defaultValue = valueText(readOf(s.fromFile, name), p.type, info, formFont);
        // A class may publish again a property of its base: the most derived declaration wins,
        // as by-name access has it, in the base's place.
        auto same = std::find_if(e.properties.begin(), e.properties.end(), [&](const PropertyEntry& q) { return q.name == name; });
        if (same != e.properties.end()) *same = p;
        else e.properties << p;
    }
    for (const QMetaMethod& m : ownMethods(meta, false)) e.methods << MemberEntry{QString::fromLatin1(m.name()), signatureOf(m)};
    for (const QMetaMethod& m : ownMethods(meta, true)) e.events << MemberEntry{QString::fromLatin1(m.name()), signatureOf(m)};
    return e;
}

namespace {

// Events and values under 256 stay decimal, so 5 remains 5. Others become eight hexadecimal
// digits: 1610743818 gives 0x6002000A. toUpper also raises the x of the prefix, which the last
// replace puts back. A member without an identifier gives an empty text.
QString dispidText(const std::optional<qint32>& d, bool event) {
    if (!d) return {};
    if (event || *d < 0x100) return QString::number(*d);   // negative ones are the standard identifiers
    return QStringLiteral("0x%1").arg(quint32(*d), 8, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

// ------------------------------------------------------------------------------------------------
// Plain text.

QString padded(const QString& s, int width) { return s.size() >= width ? s + QLatin1Char(' ') : s.leftJustified(width); }

// The read-only test comes first because a read-only property has an empty key as well, and would
// otherwise be called not persisted.
QString keyText(const PropertyEntry& p) {
    if (p.readOnly) return QStringLiteral("(read-only)");
    if (p.key.isEmpty()) return QStringLiteral("(not persisted)");
    return p.key;
}

}  // namespace

QList<ClassEntry> describeClasses() {
    QList<const ClassInfo*> infos;
    for (const QString& n : platform::ClassRegistry::instance().names()) infos << platform::ClassRegistry::instance().find(n);
    // classesMarkdown needs this grouping by kind: it writes a section heading whenever the kind
    // changes from one class to the next, so a mixed list would repeat the headings.
    std::sort(infos.begin(), infos.end(), [](const ClassInfo* a, const ClassInfo* b) {
        if (a->userControl != b->userControl) return a->userControl;
        return a->progId.compare(b->progId, Qt::CaseInsensitive) < 0;
    });
    QList<ClassEntry> out;
    for (const ClassInfo* info : infos) out << describeClass(*info);
    return out;
}

QString classesText(const QList<ClassEntry>& classes) {
    QString out;
    for (const ClassEntry& c : classes) {
        if (!out.isEmpty()) out += QLatin1Char('\n');
        out += c.progId;
        if (!c.summary.isEmpty()) out += QStringLiteral(" - ") + c.summary;
        out += QLatin1Char('\n');
        QStringList facts;
        if (!c.creatable) facts << QStringLiteral("not placed by forms");
        else if (c.library) facts << QStringLiteral("a library control, restored from its property bag");
        if (c.creatable) facts << QStringLiteral("new size %1 x %2 twips").arg(c.newWidth).arg(c.newHeight);
        if (!c.defaultInterface.isEmpty()) facts << QStringLiteral("interface %1").arg(c.defaultInterface);
        if (!c.eventInterface.isEmpty()) facts << QStringLiteral("events %1").arg(c.eventInterface);
        if (!facts.isEmpty()) out += QStringLiteral("  ") + facts.join(QStringLiteral("; ")) + QLatin1Char('\n');
        if (!c.properties.isEmpty()) {
            out += c.creatable ? QStringLiteral("  properties: name, type, default, form-file key\n") : QStringLiteral("  properties: name, type\n");
            for (const PropertyEntry& p : c.properties) {
                // padded adds one blank even to a text that fills or overruns its column, so
                // neighbours do not run together: a name of 10 characters gets 12 blanks, one of
                // 30 gets a single blank and pushes the rest of its line to the right.
                QString line = QStringLiteral("    ") + padded(p.name, 22);
                line += c.creatable ? padded(p.type, 18) + padded(p.defaultValue, 26) + keyText(p) : p.type;
                if (!p.newValue.isEmpty()) line += QStringLiteral("; newly placed: ") + p.newValue;
                out += line + QLatin1Char('\n');
            }
        }
        if (!c.methods.isEmpty()) {
            out += QStringLiteral("  methods:\n");
            for (const MemberEntry& m : c.methods) out += QStringLiteral("    ") + m.signature + QLatin1Char('\n');
        }
        if (!c.events.isEmpty()) {
            out += QStringLiteral("  events:\n");
            for (const MemberEntry& m : c.events) out += QStringLiteral("    ") + m.signature + QLatin1Char('\n');
        }
        for (const platform::EnumInfo& en : c.enums) {
            QStringList values;
            for (const auto& [name, number] : en.values) values << QStringLiteral("%1 %2").arg(number).arg(quoted(name));
            out += QStringLiteral("  %1: %2\n").arg(en.name, values.join(QStringLiteral(", ")));
        }
    }
    return out;
}

namespace {

QString cell(const QString& s) {
    // A bare bar would end the table cell, so A|B is written as A\|B.
    QString t = s;
    t.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    return t;
}
QString code(const QString& s) { return s.isEmpty() ? QString() : QStringLiteral("`") + cell(s) + QStringLiteral("`"); }

// A value in the file's own syntax as code; one told in words ("the form's font") as it is.
QString valueCell(const QString& v) {
    // Matches what valueText writes for an enumeration: 6 ("Standard Button") becomes two code
    // pieces, the number and the quoted name, with the brackets outside. The greedy middle lets a
    // name contain quotes of its own.
    static const QRegularExpression enumerator(QStringLiteral("^(-?\\d+) \\((\".*\")\\)$"));
    if (const auto m = enumerator.match(v); m.hasMatch()) return QStringLiteral("%1 (%2)").arg(code(m.captured(1)), code(m.captured(2)));
    // The first character tells syntax from words: a quote, brace, square bracket, minus or digit
    // starts a value. So none, empty and its Name stay plain. For an empty text c is the null
    // character, which matches nothing below.
    const QChar c = v.isEmpty() ? QChar() : v.front();
    const bool syntax = c == QLatin1Char('"') || c == QLatin1Char('{') || c == QLatin1Char('[') || c == QLatin1Char('-') || c.isDigit() ||
                        v == QLatin1String("true") || v == QLatin1String("false");
    return syntax ? code(v) : v;
}

// GitHub's anchor for a heading: lower case, punctuation dropped, spaces as dashes.
QString anchor(const QString& heading) {
    // Lib.Push Button gives libpush-button: the dot is dropped and the blank becomes a dash. A
    // link works as long as its heading is written from the same text as its anchor, so change the
    // two together.
    QString a;
    for (QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) a += c;
        else if (c == QLatin1Char(' ')) a += QLatin1Char('-');
    }
    return a;
}

QString markdownClass(const ClassEntry& c) {
    QString out = QStringLiteral("### %1\n\n").arg(c.progId);
    if (!c.summary.isEmpty()) out += c.summary + QStringLiteral("\n\n");
    QStringList facts;
    if (!c.creatable) facts << QStringLiteral("Not placed by forms: only the library makes these.");
    if (c.creatable) facts << QStringLiteral("`Class = \"%1\"`; a new one is %2 × %3 twips.").arg(c.progId).arg(c.newWidth).arg(c.newHeight);
    if (!c.defaultInterface.isEmpty() || !c.eventInterface.isEmpty()) {
        QStringList i;
        if (!c.defaultInterface.isEmpty()) i << QStringLiteral("interface `%1`").arg(c.defaultInterface);
        if (!c.eventInterface.isEmpty()) i << QStringLiteral("events `%1`").arg(c.eventInterface);
        facts << QStringLiteral("Published as ") + i.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    out += facts.join(QLatin1Char(' ')) + QStringLiteral("\n\n");

    if (!c.properties.isEmpty()) {
        // The identifier and description columns appear if at least one property fills them.
        // Header, separator and rows are built separately, so each must add the same columns in
        // the same order, or the table falls apart.
        const bool ids = std::any_of(c.properties.begin(), c.properties.end(), [](const PropertyEntry& p) { return p.dispid.has_value(); });
        const bool help = std::any_of(c.properties.begin(), c.properties.end(), [](const PropertyEntry& p) { return !p.help.isEmpty(); });
        const bool placed = c.creatable;   // defaults and keys are those of a form's control
        out += placed ? QStringLiteral("| Property | Type | Default | Form-file key |") : QStringLiteral("| Property | Type |");
        out += QString(ids ? QStringLiteral(" DISPID |") : QString()) + QString(help ? QStringLiteral(" Description |") : QString());
        out += (placed ? QStringLiteral("\n|---|---|---|---|") : QStringLiteral("\n|---|---|")) + QString(ids ? QStringLiteral("---|") : QString()) +
               QString(help ? QStringLiteral("---|") : QString()) + QLatin1Char('\n');
        for (const PropertyEntry& p : c.properties) {
            QString def = p.defaultValue.isEmpty() ? QStringLiteral("—") : valueCell(p.defaultValue);
            if (!p.newValue.isEmpty()) def += QStringLiteral(" (newly placed: %1)").arg(valueCell(p.newValue));
            const QString key = p.readOnly ? QStringLiteral("read-only") : p.key.isEmpty() ? QStringLiteral("not persisted") : code(p.key);
            const QString& type = p.type;
            const bool isEnum = std::any_of(c.enums.begin(), c.enums.end(), [&](const platform::EnumInfo& e) { return e.name == type; });
            out += QStringLiteral("| `%1` | %2 |").arg(p.name, isEnum ? QStringLiteral("[%1](#%2)").arg(type, anchor(type)) : type);
            if (placed) out += QStringLiteral(" %1 | %2 |").arg(def, key);
            if (ids) out += QStringLiteral(" %1 |").arg(dispidText(p.dispid, false));
            if (help) out += QStringLiteral(" %1 |").arg(cell(p.help));
            out += QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    for (const auto* list : {&c.methods, &c.events}) {
        if (list->isEmpty()) continue;
        // The loop walks pointers to the two lists themselves, so comparing addresses tells which
        // one this is. The answer selects the column titles and makes dispidText keep event
        // numbers decimal: 600 is 600 for an event and 0x00000258 for a method.
        const bool events = list == &c.events;
        const bool ids = std::any_of(list->begin(), list->end(), [](const MemberEntry& m) { return m.dispid.has_value(); });
        const bool help = std::any_of(list->begin(), list->end(), [](const MemberEntry& m) { return !m.help.isEmpty(); });
        out += events ? QStringLiteral("| Event |") : QStringLiteral("| Method |");
        out += QString(ids ? (events ? QStringLiteral(" No. |") : QStringLiteral(" DISPID |")) : QString()) + QString(help ? QStringLiteral(" Description |") : QString());
        out += QStringLiteral("\n|---|") + QString(ids ? QStringLiteral("---|") : QString()) + QString(help ? QStringLiteral("---|") : QString()) + QLatin1Char('\n');
        for (const MemberEntry& m : *list) {
            out += QStringLiteral("| %1 |").arg(code(m.signature));
            if (ids) out += QStringLiteral(" %1 |").arg(dispidText(m.dispid, events));
            if (help) out += QStringLiteral(" %1 |").arg(cell(m.help));
            out += QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    for (const platform::EnumInfo& en : c.enums) {
        out += QStringLiteral("#### %1\n\n| Value | Name |\n|---|---|\n").arg(en.name);
        for (const auto& [name, number] : en.values) out += QStringLiteral("| %1 | %2 |\n").arg(number).arg(code(quoted(name)));
        out += QLatin1Char('\n');
    }
    if (!c.example.isEmpty()) out += QStringLiteral("```toml\n%1\n```\n\n").arg(c.example);
    return out;
}

}  // namespace

// Joins fixed texts with computed parts: contents, value syntax, the keys common to all controls,
// then one section per class. The value table is plain text that follows no change in the code, so
// it has to be kept in step by hand with valueText and the form loader.
QString classesMarkdown(const QList<ClassEntry>& classes) {
    QString out = QStringLiteral(
        "# Tavrion classes\n\n"
        "<!-- Generated by `tavrion classes --markdown`; edit the class registrations, not this file. -->\n\n"
        "Every class a form file can name with `Class = \"...\"`, with its properties, methods and events, as "
        "the class registry publishes them. A property's default is the value a control gets when its form "
        "file leaves the key out; where a library control newly placed by a designer starts otherwise, that "
        "value follows in brackets. The form-file key is what to write; a property marked not persisted is "
        "not saved with the form. Methods and events are for code: events are Qt signals, raised synchronously, "
        "with by-reference parameters a handler may change.\n\n");
    out += QStringLiteral("## Contents\n\n");
    // Goes through the list once for each kind, so the contents come out grouped whatever the
    // order of the classes. A kind with no classes gets no line.
    for (const bool library : {true, false}) {
        QStringList links;
        for (const ClassEntry& c : classes)
            if (c.library == library) links << QStringLiteral("[%1](#%2)").arg(c.progId, anchor(c.progId));
        if (!links.isEmpty())
            out += (library ? QStringLiteral("- Library controls: ") : QStringLiteral("- Widgets, data controls and others: ")) +
                   links.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    out += QStringLiteral(
        "\n## Values in a form file\n\n"
        "| Type | How a form file writes it |\n|---|---|\n"
        "| Boolean | `true` or `false` |\n"
        "| Integer, Long | a whole number: `345` |\n"
        "| Single, Double | a number: `8.25` |\n"
        "| String | a text in double quotes: `\"Nome\"` |\n"
        "| Color | `\"&H00BBGGRR&\"` (blue, green, red), or an integer; `\"&H80000000&\"` and up are system colours, such as `\"&H8000000F&\"` the button face |\n"
        "| Font | `{ Name = \"DejaVu Sans\", Size = 9, Bold = true }` (also `Italic`, `Underline`, `Strikethrough`) |\n"
        "| Picture | `{ File = \"pics/open.bmp\" }` (BMP, PNG or ICO, relative to the form file), or `{ Empty = true }` for an empty picture; no key at all is none |\n"
        "| an enumeration | an enumerator's name as published, letter case aside: `Style = \"Standard Button\"`; or its number: `Style = 6` |\n"
        "| list of tables | `[ { ColumnCount = 2, Locked = true }, { ColumnCount = 0 } ]` |\n\n"
        "A form file is refused as a whole, with its file and line, for a class that is not below, a key its "
        "control does not have, a value of the wrong type, or an enumerator name its enumeration does not "
        "have. A library control is the exception for keys: it reads the keys it knows from its property "
        "bag and passes over the others, so check their spelling against its table.\n\n"
        "## Keys every control takes\n\n"
        "| Key | What it is |\n|---|---|\n");
    // Keys that share a description sit in one row, as Left and Top do. The limits come from
    // platform::units, so the text follows a change there.
    const QList<QPair<QStringList, QString>> common = {
        {{QStringLiteral("Class")}, QStringLiteral("the class, as named below (letter case aside)")},
        {{QStringLiteral("Name")}, QStringLiteral("the control's name, unique on the form but among the elements of a control array")},
        {{QStringLiteral("Index")}, QStringLiteral("for an element of a control array: its index, 0 to 32767")},
        {{QStringLiteral("Container")},
         QStringLiteral("a frame, panel or other control listed before this one (`\"Frame1\"`, `\"Panel1(2)\"`); the form when left out")},
        {{QStringLiteral("Left"), QStringLiteral("Top")},
         QStringLiteral("the position in its container, in twips (15 a pixel): from %1 to %2").arg(-platform::units::MaxCoordinateTwips).arg(platform::units::MaxCoordinateTwips)},
        {{QStringLiteral("Width"), QStringLiteral("Height")},
         QStringLiteral("the size in twips, up to %1; each class's new size below when left out").arg(platform::units::MaxSizeTwips)},
        {{QStringLiteral("Visible")}, QStringLiteral("Boolean, `true` when left out")},
        {{QStringLiteral("ToolTipText")}, QStringLiteral("String")},
        {{QStringLiteral("TabIndex")}, QStringLiteral("Long")},
        {{QStringLiteral("Tag")}, QStringLiteral("String, for the program's own use")},
    };
    QStringList described;
    for (const auto& [keys, text] : common) {
        QStringList names;
        for (const QString& k : keys) names << code(k);
        out += QStringLiteral("| %1 | %2 |\n").arg(names.join(QStringLiteral(", ")), text);
        described << keys;
    }
    // A key the container gained since: listed with its type until it is described above.
    const QMetaObject* control = &Control::staticMetaObject;
    for (const QString& k : platform::publishedProperties(control)) {
        // describeClass uses isExtenderKey to leave these keys out when it works from the meta
        // object, so a key dropped there still turns up in this table. The lookup in described is
        // by exact spelling.
        if (!platform::isExtenderKey(k) || described.contains(k)) continue;
        out += QStringLiteral("| %1 | %2 |\n").arg(code(k), typeOf(control->property(control->indexOfProperty(k.toLatin1().constData()))));
    }
    out += QLatin1Char('\n');
    // Starts as the opposite of the first class's kind, so that the first pass through the loop
    // writes a section heading: with a library control in front it starts false, differs at once
    // and becomes true.
    bool library = !classes.isEmpty() && !classes.front().library;
    for (const ClassEntry& c : classes) {
        if (c.library != library) {
            library = c.library;
            out += library ? QStringLiteral("## Library controls\n\n"
                                            "Their keys, but those every control takes, go to the control's property bag, "
                                            "which it reads itself.\n\n")
                           : QStringLiteral("## Widgets, data controls and others\n\n"
                                            "Their keys are set as properties by name.\n\n");
        }
        // Each class section ends in a blank line. After the last one the loop below removes
        // single characters until the document ends in one line break.
        out += markdownClass(c);
    }
    while (out.endsWith(QStringLiteral("\n\n"))) out.chop(1);
    return out;
}

}  // namespace tavrion_app
