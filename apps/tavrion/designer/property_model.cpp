/*
 * Decides which properties of a form or control can be edited, what kind each one is, and how its
 * value is read, written, compared, shown and parsed. propertiesOf gathers candidate names
 * according to the target's type, and gridPropertyOf joins Qt's meta-object with the class
 * registry's member table to settle each kind. That kind then picks the branch in displayText and
 * parseTypedValue, so the two have to agree on the text they produce and accept. Name and Index
 * bypass the generic property access, and their rules are enforced in writeProperty, so text that
 * parses can still be refused when written. Failures in writing are thrown; failures in parsing
 * come back as false with a reason.
 */
#include "apps/tavrion/designer/property_model.h"

#include "platform/host/class_registry.h"
#include "platform/host/colors.h"
#include "platform/host/control.h"
#include "platform/host/control_collection.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/picture.h"
#include "platform/host/property_bag.h"
#include "platform/host/user_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMetaProperty>
#include <QRegularExpression>
#include <algorithm>

namespace designer {

using platform::Control;
using platform::Form;
using platform::PicturePtr;

namespace {

// The container's own keys of a library control, as a form file keeps them.
const QStringList& extenderProperties() {
    static const QStringList k = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                  QStringLiteral("Height"), QStringLiteral("Visible"), QStringLiteral("ToolTipText"),
                                  QStringLiteral("TabIndex"), QStringLiteral("Tag")};
    return k;
}

// Properties no designer shows: run-time state.
bool runTimeOnly(const QString& name) {
    return name == QLatin1String("DataChanged") || name == QLatin1String("Recordset");
}

// Gives the first guess at a kind from the C++ type alone; gridPropertyOf may later turn Integer
// into Enum or Colour from the registry. A type with no match gives nullopt, which keeps the
// property out of the list.
std::optional<Kind> kindOfMetaType(QMetaType t) {
    switch (t.id()) {
        case QMetaType::QString: return Kind::Text;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong: return Kind::Integer;
        case QMetaType::UInt: return Kind::Colour;   // every unsigned 32-bit property is a colour
        case QMetaType::Bool: return Kind::Boolean;
        case QMetaType::Double:
        case QMetaType::Float: return Kind::Number;
        case QMetaType::QFont: return Kind::Font;
        default: break;
    }
    // The id of a type registered at run time is no compile-time constant, so it cannot be a case
    // label and is compared here instead.
    if (t == QMetaType::fromType<PicturePtr>()) return Kind::Picture;
    // A published enumeration typed as a C++ enum is an integer with names, as the registry says.
    if (t.flags().testFlag(QMetaType::IsEnumeration)) return Kind::Integer;
    return std::nullopt;
}

// Searches from the last index down because Qt numbers inherited properties first: where a
// subclass declares a property again, its own declaration is found before the base's. No match
// gives an invalid QMetaProperty, which the caller has to test.
QMetaProperty metaProperty(const QObject* o, const QString& name) {
    const QMetaObject* m = o->metaObject();
    for (int i = m->propertyCount() - 1; i >= 0; --i)
        if (QString::fromLatin1(m->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) return m->property(i);
    return {};
}

// Looks the class up by its registered name first and by its meta-object second. The result can
// still be null; gridPropertyOf then works from the meta-object alone, without help text or
// enumeration names.
const platform::ClassInfo* classOf(const Control* c) {
    const platform::ClassInfo* info = platform::ClassRegistry::instance().find(c->className());
    return info ? info : platform::ClassRegistry::instance().findByMeta(c->metaObject());
}

// A property of the object as the grid shows it; nullopt for a type it cannot edit.
std::optional<GridProperty> gridPropertyOf(const QObject* o, const QString& name, const platform::ClassInfo* info) {
    const QMetaProperty p = metaProperty(o, name);
    if (!p.isValid()) return std::nullopt;
    std::optional<Kind> kind = kindOfMetaType(p.metaType());
    GridProperty gp;
    // Takes the declared spelling rather than the caller's, so asking for "caption" still yields a
    // row named "Caption".
    gp.name = QString::fromLatin1(p.name());
    gp.readOnly = !p.isWritable();
    if (info) {
        for (const platform::MemberInfo& m : info->members) {
            if (m.name.compare(gp.name, Qt::CaseInsensitive) != 0) continue;
            // A method or event may share the property's name; its help text and type must not be
            // applied to the row.
            if (m.kind == platform::MemberInfo::Method || m.kind == platform::MemberInfo::Event) continue;
            gp.help = m.help;
            // The member table can only tighten access: it makes a writable property read-only,
            // but never a read-only one writable.
            if (m.kind == platform::MemberInfo::ReadOnlyProperty) gp.readOnly = true;
            for (const platform::EnumInfo& e : info->enums)
                if (e.name.compare(m.type, Qt::CaseInsensitive) == 0 && kind == Kind::Integer) {
                    // Leaving Integer here also ends the search in effect: the Integer tests on
                    // later enumerations and on Color no longer hold, so the first matching
                    // enumeration wins.
                    kind = Kind::Enum;
                    gp.enumValues = e.values;
                }
            if (m.type.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0 && kind == Kind::Integer) kind = Kind::Colour;
        }
    }
    // Tested after the registry has been consulted, yet the registry cannot rescue an unknown
    // type, since its refinements apply only to a kind that is already Integer.
    if (!kind) return std::nullopt;
    gp.kind = *kind;
    // A data source is plain text as far as its C++ type goes; only the name tells it apart, and
    // the match is on exact spelling.
    if (gp.name == QLatin1String("DataSource") && gp.kind == Kind::Text) gp.kind = Kind::DataSource;
    return gp;
}

// Puts the Name row first and the rest in alphabetical order regardless of case. When exactly one
// side is Name, the answer is whether that side is a, which keeps the ordering consistent
// whichever way round the pair is passed.
void sortGridProperties(QList<GridProperty>& gridProperties) {
    std::stable_sort(gridProperties.begin(), gridProperties.end(), [](const GridProperty& a, const GridProperty& b) {
        const bool an = a.kind == Kind::Name, bn = b.kind == Kind::Name;
        if (an != bn) return an;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Drops properties without an editable type, and names already present in any case. The first
// entry wins, so the order in which propertiesOf adds its sources decides which one is kept.
void addUnique(QList<GridProperty>& out, std::optional<GridProperty> s) {
    if (!s) return;
    if (findGridProperty(out, s->name)) return;
    out.push_back(*s);
}

// Built by hand, not from the meta-object, because readProperty and writeProperty treat Name
// separately from ordinary properties.
GridProperty nameGridProperty() {
    GridProperty s;
    s.name = QStringLiteral("Name");
    s.kind = Kind::Name;
    return s;
}

// A control's name as its form lists it: a letter, then letters, digits or underscores.
void checkName(const QString& name) {
    // One leading letter plus up to 39 further characters gives the limit of 40 stated in the
    // message. The pattern is static so that it is compiled once.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    if (!valid.match(name).hasMatch())
        throw platform::Error(ErrInvalidPropertyValue,
                              QCoreApplication::translate("designer::PropertyModel",
                                  "The name \"%1\" is not valid: it starts with a letter and holds only letters, digits "
                                  "and _ (40 at most)")
                                  .arg(name));
}

}  // namespace

// The pointer refers into the caller's list: it lasts only while that list lives and is not
// changed, so a temporary list must not be passed. Null means no such property.
const GridProperty* findGridProperty(const QList<GridProperty>& gridProperties, const QString& name) {
    for (const GridProperty& s : gridProperties)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// Lists the rows for one target. A null target gives an empty list, and an object that is neither
// a form nor a control gives just the Name row.
QList<GridProperty> propertiesOf(const QObject* target) {
    QList<GridProperty> out;
    if (!target) return out;
    out.push_back(nameGridProperty());
    if (qobject_cast<const Form*>(target)) {
        // A form shows this fixed set and returns before the Index row is added. No class info is
        // passed, so these rows carry no help text and integers stay plain integers.
        for (const char* n : {"Caption", "Width", "Height", "BackColor", "Font"})
            addUnique(out, gridPropertyOf(target, QString::fromLatin1(n), nullptr));
        sortGridProperties(out);
        return out;
    }
    const auto* c = qobject_cast<const Control*>(target);
    if (!c) return out;
    const platform::ClassInfo* info = classOf(c);
    if (qobject_cast<const platform::UserControl*>(c)) {
        // The container's properties go in first, so a member of the class with the same name is
        // dropped by addUnique as a duplicate.
        for (const QString& n : extenderProperties()) addUnique(out, gridPropertyOf(c, n, info));
        bool listed = false;
        if (info)
            for (const platform::MemberInfo& m : info->members)
                if (m.kind == platform::MemberInfo::Property || m.kind == platform::MemberInfo::ReadOnlyProperty) {
                    addUnique(out, gridPropertyOf(c, m.name, info));
                    // Set even when addUnique turned the member down: a table that lists only
                    // types without an editor still counts as a table, and the fallback below
                    // stays off.
                    listed = true;
                }
        if (!listed) {
            // A class without a member table: the properties it declares itself.
            const QMetaObject* m = c->metaObject();
            // Property indexes run from base to derived, so UserControl's own count is the index
            // of the first property added below it. If UserControl ended with 20 properties, the
            // loop would start at index 20.
            for (int i = platform::UserControl::staticMetaObject.propertyCount(); i < m->propertyCount(); ++i)
                addUnique(out, gridPropertyOf(c, QString::fromLatin1(m->property(i).name()), info));
        }
    } else {
        // Other controls list what they publish. Unlike the branch above, this one leaves out
        // properties that cannot be written instead of showing them as read-only.
        const QMetaObject* m = c->metaObject();
        for (const QString& n : platform::publishedProperties(m)) {
            if (n == QLatin1String("Name") || runTimeOnly(n)) continue;
            // The data binding rows make sense only on a control that can be bound, so the others
            // do not show them.
            if ((n == QLatin1String("DataSource") || n == QLatin1String("DataField")) && !c->isBindable()) continue;
            // indexOfProperty is case-sensitive and gives -1 for an unknown name; the invalid
            // property that follows reports itself as neither stored nor writable, so the next
            // test skips it.
            const QMetaProperty p = m->property(m->indexOfProperty(n.toLatin1().constData()));
            if (!p.isStored() || !p.isWritable()) continue;
            addUnique(out, gridPropertyOf(c, n, info));
        }
    }
    // Blank outside a control array; a number makes the control an element of one.
    GridProperty index;
    index.name = QStringLiteral("Index");
    index.kind = Kind::Index;
    out.push_back(index);
    sortGridProperties(out);
    return out;
}

// Reads a value the way the rows name it. Name comes from the object's accessor and Index from
// arrayIndex; a target that fits neither cast falls through to the generic lookup.
QVariant readProperty(const QObject* target, const QString& name) {
    if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        if (const auto* f = qobject_cast<const Form*>(target)) return f->Name();
        if (const auto* c = qobject_cast<const Control*>(target)) return c->Name();
    }
    // -1 outside an array, where the control's own Index fails.
    if (name.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0)
        if (const auto* c = qobject_cast<const Control*>(target)) return c->arrayIndex();
    return platform::getProperty(target, name);
}

// Writes one value or throws platform::Error. Name and Index together identify a control in its
// collection, so changing either goes through rename, which is given the other half unchanged.
void writeProperty(QObject* target, const QString& name, const QVariant& value) {
    if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        const QString n = value.toString();
        // Checked before the target is looked at, so forms and controls obey the same naming rule
        // and a bad name changes nothing.
        checkName(n);
        if (auto* f = qobject_cast<Form*>(target)) {
            f->setName(n);
            return;
        }
        auto* c = qobject_cast<Control*>(target);
        // Renaming is the collection's work, so a control that belongs to none cannot be renamed.
        if (!c || !c->collection()) throw platform::Error(platform::ErrNotSupported);
        c->collection()->rename(c, n, c->arrayIndex());
        return;
    }
    if (name.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0) {
        auto* c = qobject_cast<Control*>(target);
        if (!c || !c->collection()) throw platform::Error(platform::ErrNotSupported);
        bool ok = true;
        // Blank text means no index and becomes -1, with ok left true. Anything else is parsed
        // from its text form, so the integer 4 and the string " 4 " both give 4. An invalid
        // QVariant is not a string, so it reaches toInt as empty text and is refused.
        const int index = value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty() ? -1
                          : value.toString().trimmed().toInt(&ok);
        // -1 is let through because readProperty reports it for a control outside an array, so a
        // value read there can be written back. 32767 passes and 32768 throws.
        if (!ok || index < -1 || index > 32767)
            throw platform::Error(ErrInvalidPropertyValue, QCoreApplication::translate("designer::PropertyModel",
                                                                                       "An index is a whole number from 0 to 32767, or blank outside a control array"));
        c->collection()->rename(c, c->Name(), index);
        return;
    }
    platform::setProperty(target, name, value);
}

// Tells whether two property values count as equal, with separate rules for pictures and fonts,
// where QVariant's own comparison does not fit.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.metaType() == QMetaType::fromType<PicturePtr>() || b.metaType() == QMetaType::fromType<PicturePtr>())
        return a.value<PicturePtr>() == b.value<PicturePtr>();
    if (a.metaType().id() == QMetaType::QFont && b.metaType().id() == QMetaType::QFont) {
        // Compares just the attributes that fontText shows. QFont's own operator also weighs
        // details such as hinting, which would make fonts differ that read the same in the row.
        const QFont fa = a.value<QFont>(), fb = b.value<QFont>();
        return fa.family() == fb.family() && fa.pointSizeF() == fb.pointSizeF() && fa.bold() == fb.bold() &&
               fa.italic() == fb.italic() && fa.underline() == fb.underline() && fa.strikeOut() == fb.strikeOut();
    }
    // The type test comes first because QVariant can find numbers of different types equal, such
    // as the integer 1 and the double 1.0.
    return a.metaType() == b.metaType() && a == b;
}

QString fontText(const QVariant& v) {
    const QFont f = v.value<QFont>();
    // The Italian locale writes a decimal comma, so 8.25 points in bold Arial reads "Arial, 8,25
    // pt, bold". This text is for display only: parseTypedValue does not accept a whole font.
    QString s = QStringLiteral("%1, %2 pt").arg(f.family(), QLocale(QLocale::Italian).toString(f.pointSizeF()));
    if (f.bold()) s += QCoreApplication::translate("designer::PropertyModel", ", bold");
    if (f.italic()) s += QCoreApplication::translate("designer::PropertyModel", ", italic");
    if (f.underline()) s += QCoreApplication::translate("designer::PropertyModel", ", underlined");
    if (f.strikeOut()) s += QCoreApplication::translate("designer::PropertyModel", ", struck out");
    return s;
}

// Keeps two cases apart that both have nothing to draw: a null pointer is "(None)", while a
// picture object of type None is "(Empty)". parseTypedValue turns each text back into the matching
// value.
QString pictureText(const QVariant& v) {
    const PicturePtr p = v.value<PicturePtr>();
    if (!p) return QCoreApplication::translate("designer::PropertyModel", "(None)");
    if (p->Type() == platform::Picture::None) return QCoreApplication::translate("designer::PropertyModel", "(Empty)");
    const QString kind = p->Type() == platform::Picture::Icon ? QCoreApplication::translate("designer::PropertyModel", "(Icon)") : QCoreApplication::translate("designer::PropertyModel", "(Bitmap)");
    const QString size = QStringLiteral("%1 × %2").arg(p->pixelWidth()).arg(p->pixelHeight());
    // Gives, for example, "(Bitmap) logo.bmp, 32 × 16". Passing all the strings to one arg call
    // matters: a file name that itself contains "%2" is not taken for a placeholder.
    if (!p->sourceFile().isEmpty()) return QStringLiteral("%1 %2, %3").arg(kind, QFileInfo(p->sourceFile()).fileName(), size);
    return QStringLiteral("%1 %2").arg(kind, size);
}

// Turns a value into the text of its row. Kinds without a case of their own, such as Text and
// Integer, use QVariant's plain string form.
QString displayText(const GridProperty& gp, const QVariant& v) {
    switch (gp.kind) {
        case Kind::Index: return v.toInt() < 0 ? QString() : QString::number(v.toInt());
        case Kind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Enum: {
            const int value = v.toInt();
            // A value outside the enumeration is shown as a bare number, so the row still tells
            // what the control holds.
            for (const auto& [name, n] : gp.enumValues)
                if (n == value) return QStringLiteral("%1 - %2").arg(n).arg(name);
            return QString::number(value);
        }
        case Kind::Colour: return platform::colorToText(v.toUInt());
        case Kind::Font: return fontText(v);
        case Kind::Picture: return pictureText(v);
        // The C locale keeps a decimal point whatever the user's settings, and parseTypedValue
        // reads with the same locale. Fifteen significant digits hide binary rounding: the sum of
        // 0.1 and 0.2 shows as 0.3.
        case Kind::Number: return QLocale::c().toString(v.toDouble(), 'g', 15);
        default: return v.toString();
    }
}

QList<SystemColour> systemColours() {
    // QT_TRANSLATE_NOOP only marks the names for the translation tools; the table holds the source
    // text, and the lookup happens in the loop below.
    static const struct { quint32 value; const char* name; } table[] = {
        {0x80000000u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Scroll Bars")},
        {0x80000001u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Desktop")},
        {0x80000002u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Active Title Bar")},
        {0x80000003u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Inactive Title Bar")},
        {0x80000004u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Menu Bar")},
        {0x80000005u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Window Background")},
        {0x80000006u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Window Frame")},
        {0x80000007u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Menu Text")},
        {0x80000008u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Window Text")},
        {0x80000009u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Active Title Bar Text")},
        {0x8000000Au, QT_TRANSLATE_NOOP("designer::PropertyModel", "Active Border")},
        {0x8000000Bu, QT_TRANSLATE_NOOP("designer::PropertyModel", "Inactive Border")},
        {0x8000000Cu, QT_TRANSLATE_NOOP("designer::PropertyModel", "Application Workspace")},
        {0x8000000Du, QT_TRANSLATE_NOOP("designer::PropertyModel", "Highlight")},
        {0x8000000Eu, QT_TRANSLATE_NOOP("designer::PropertyModel", "Highlighted Text")},
        {0x8000000Fu, QT_TRANSLATE_NOOP("designer::PropertyModel", "Button Face")},
        {0x80000010u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Button Shadow")},
        {0x80000011u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Disabled Text")},
        {0x80000012u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Button Text")},
        {0x80000013u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Inactive Title Bar Text")},
        {0x80000014u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Button Highlight")},
        {0x80000015u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Button Dark Shadow")},
        {0x80000016u, QT_TRANSLATE_NOOP("designer::PropertyModel", "Button Light Shadow")},
        {0x80000017u, QT_TRANSLATE_NOOP("designer::PropertyModel", "ToolTip Text")},
        {0x80000018u, QT_TRANSLATE_NOOP("designer::PropertyModel", "ToolTip Background")},
    };
    QList<SystemColour> list;
    // Translated on each call rather than kept in a static list, so the names follow the
    // translator installed at that moment.
    for (const auto& [value, name] : table) list.push_back({value, QCoreApplication::translate("designer::PropertyModel", name)});
    return list;
}

// Gives an empty string for a value that is not in the table, which includes ordinary RGB colours.
QString systemColourName(quint32 value) {
    for (const SystemColour& s : systemColours())
        if (s.value == value) return s.name;
    return {};
}

// Tries the platform's colour notation, then a decimal number, then a system colour's translated
// name. The output is written only on success, so the caller's value survives a failed parse.
bool parseColour(const QString& text, quint32* out) {
    const QString t = text.trimmed();
    platform::OleColor c = 0;
    if (platform::colorFromText(t, &c)) {
        *out = c;
        return true;
    }
    bool ok = false;
    // Parsed as 64 bits so that the range can be tested before narrowing: 4294967295 fits, while
    // 4294967296 would otherwise wrap round to 0.
    const qlonglong n = t.toLongLong(&ok);
    if (ok && n >= 0 && n <= 0xFFFFFFFFll) {
        *out = quint32(n);
        return true;
    }
    // A system colour by its name.
    for (const SystemColour& s : systemColours())
        if (s.name.compare(t, Qt::CaseInsensitive) == 0) {
            *out = s.value;
            return true;
        }
    return false;
}

// Converts typed text to a value of the row's kind. On success it fills out and returns true; on
// refusal it leaves out alone and puts a message for the user in why. Relative picture paths are
// resolved against folder.
bool parseTypedValue(const GridProperty& gp, const QString& text, const QString& folder, QVariant* out, QString* why) {
    const QString t = text.trimmed();
    // Returns false so that a branch can set the reason and leave in a single return statement.
    auto no = [why](const QString& what) {
        *why = what;
        return false;
    };
    bool ok = false;
    switch (gp.kind) {
        case Kind::Name:
        case Kind::Text:
        case Kind::DataSource:
        // Passed on untrimmed, since spaces may belong to a text. Name and Index get their checks
        // in writeProperty, so a true result here does not mean they are valid.
        case Kind::Index: *out = text; return true;
        case Kind::Integer: {
            // Refuses fractions and anything beyond the range of int: "12" gives 12, while "1.5"
            // and "2147483648" both fail.
            const int v = QLocale::c().toInt(t, &ok);
            if (!ok) return no(QCoreApplication::translate("designer::PropertyModel", "%1 takes a whole number").arg(gp.name));
            *out = v;
            return true;
        }
        case Kind::Number: {
            const double v = QLocale::c().toDouble(t, &ok);
            if (!ok) return no(QCoreApplication::translate("designer::PropertyModel", "%1 takes a number").arg(gp.name));
            *out = v;
            return true;
        }
        case Kind::Boolean:
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) *out = true;
            else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) *out = false;
            else return no(QCoreApplication::translate("designer::PropertyModel", "%1 takes True or False").arg(gp.name));
            return true;
        case Kind::Enum: {
            QStringList names;
            for (const auto& [name, number] : gp.enumValues) {
                // Accepts the number, the name, or the joined form that displayText produces. For
                // a value 1 named Fixed, "1", "fixed" and "1 - Fixed" all give 1. Numbers are
                // compared as text, so "01" does not match.
                if (t == QString::number(number) || name.compare(t, Qt::CaseInsensitive) == 0 ||
                    t.compare(QStringLiteral("%1 - %2").arg(number).arg(name), Qt::CaseInsensitive) == 0) {
                    *out = number;
                    return true;
                }
                // Collected only for the message: when the loop ends without a match, the list
                // holds every choice.
                names << QStringLiteral("%1 - %2").arg(number).arg(name);
            }
            return no(QCoreApplication::translate("designer::PropertyModel", "%1 takes one of %2").arg(gp.name, names.join(QStringLiteral(", "))));
        }
        case Kind::Colour: {
            quint32 c = 0;
            if (!parseColour(t, &c))
                return no(QCoreApplication::translate("designer::PropertyModel", "%1 takes a colour: &H00BBGGRR&, a number or a system colour's name").arg(gp.name));
            *out = c;
            return true;
        }
        case Kind::Picture:
            // Both the translated text shown in the row and the English "(None)" are accepted, so
            // typing either clears the picture in any interface language. Empty text does the
            // same.
            if (t.isEmpty() || t.compare(pictureText(QVariant::fromValue(PicturePtr())), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("(None)"), Qt::CaseInsensitive) == 0) {
                *out = QVariant::fromValue(PicturePtr());
                return true;
            }
            if (t.compare(pictureText(QVariant::fromValue(platform::Picture::empty())), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("(Empty)"), Qt::CaseInsensitive) == 0) {
                *out = QVariant::fromValue(platform::Picture::empty());
                return true;
            }
            // Any other text is taken as a file path. A platform::Error from loading becomes the
            // reason for refusal, while other exceptions pass through to the caller.
            try {
                *out = QVariant::fromValue(platform::Picture::load(QDir::isAbsolutePath(t) ? t : QDir(folder).filePath(t)));
            } catch (const platform::Error& e) {
                return no(e.description());
            }
            return true;
        case Kind::Font: return no(QCoreApplication::translate("designer::PropertyModel", "a font is set by its parts: Font.Name, Font.Size, Font.Bold, ..."));
    }
    return false;
}

// Returns the part after the last dot, so "Library.Button" gives "Button"; a name without a dot
// comes back whole.
QString className(const QString& progId) {
    const qsizetype dot = progId.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? progId.mid(dot + 1) : progId;
}

}  // namespace designer
