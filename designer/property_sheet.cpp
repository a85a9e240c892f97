#include "property_sheet.h"

#include "platform/host/class_registry.h"
#include "platform/host/colors.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/picture.h"
#include "platform/widgets/line.h"

#include <QDesignerFormEditorInterface>
#include <QDesignerPropertyEditorInterface>
#include <QExtensionManager>
#include <QMetaProperty>
#include <memory>

namespace tavrion_designer {

namespace {

const QString RgbFace = QStringLiteral("Rgb");
const QString SystemFace = QStringLiteral("System");
const QString PixmapFace = QStringLiteral("Pixmap");

QMetaProperty metaProperty(const QObject* o, const QString& name) {
    const QMetaObject* m = o->metaObject();
    const int i = m->indexOfProperty(name.toLatin1().constData());
    return i >= 0 ? m->property(i) : QMetaProperty();
}

bool isColour(const QMetaProperty& p) { return p.metaType().id() == QMetaType::UInt; }   // every unsigned one is
bool isPicture(const QMetaProperty& p) { return p.metaType() == QMetaType::fromType<platform::PicturePtr>(); }

// Which properties of a control it uses: those a form file can give it.
class Uses {
public:
    explicit Uses(const QWidget* w)
        : object_(w), control_(qobject_cast<const platform::Control*>(w)), form_(qobject_cast<const platform::Form*>(w)),
          info_(platform::ClassRegistry::instance().findByMeta(w->metaObject())) {}

    bool operator()(const QString& name) const {
        const QMetaProperty p = metaProperty(object_, name);
        if (!p.isValid() || !p.isWritable()) return false;
        if (p.metaType().flags() & QMetaType::PointerToQObject) return false;   // an object set at run time
        // Designer's objectName and geometry give them.
        static const QStringList designers = {QStringLiteral("Name"), QStringLiteral("Left"), QStringLiteral("Top"),
                                              QStringLiteral("Width"), QStringLiteral("Height")};
        if (designers.contains(name)) return false;
        if (name == QLatin1String("DataChanged")) return false;   // run-time state
        if (form_ && name == QLatin1String("Caption")) return false;   // a form's Caption is its windowTitle
        if (info_ && !info_->members.isEmpty()) {
            // A class with a published member table: its persisted properties and the keys the
            // container keeps for every control.
            if (platform::isExtenderKey(name)) return true;
            const platform::MemberInfo* m = info_->member(name);
            return m && m->kind == platform::MemberInfo::Property && m->persisted;
        }
        if (!p.isStored()) return false;
        const bool binding = name == QLatin1String("DataSource") || name == QLatin1String("DataField");
        return !binding || (control_ && control_->isBindable());
    }

private:
    const QObject* object_;
    const platform::Control* control_;
    const platform::Form* form_;
    const platform::ClassInfo* info_;
};

// Qt's own properties that a published one of the library stands for: the published one's
// setter is the one that draws, notifies and persists.
const QHash<QString, QString>& twins() {
    static const QHash<QString, QString> t = {
        {QStringLiteral("enabled"), QStringLiteral("Enabled")},     {QStringLiteral("font"), QStringLiteral("Font")},
        {QStringLiteral("toolTip"), QStringLiteral("ToolTipText")}, {QStringLiteral("cursor"), QStringLiteral("MousePointer")},
        {QStringLiteral("palette"), QStringLiteral("BackColor")},
    };
    return t;
}

// What a .ui file that leaves a colour out gives it: a newly made control's value.
QHash<QString, quint32> newColours(const QWidget* w) {
    static QHash<const QMetaObject*, QHash<QString, quint32>> made;
    const QMetaObject* meta = w->metaObject();
    if (const auto it = made.constFind(meta); it != made.constEnd()) return *it;
    std::unique_ptr<QWidget> fresh;
    if (meta == &platform::Form::staticMetaObject) {
        fresh = std::make_unique<platform::Form>();
    } else if (const platform::ClassInfo* info = platform::ClassRegistry::instance().findByMeta(meta); info && info->create) {
        fresh.reset(info->create(nullptr));
    }
    QHash<QString, quint32> values;
    for (const QString& name : platform::publishedProperties(meta)) {
        const QMetaProperty p = metaProperty(w, name);
        if (isColour(p)) values.insert(name, p.read(fresh ? fresh.get() : w).toUInt());
    }
    made.insert(meta, values);
    return values;
}

}  // namespace

PropertySheet::PropertySheet(QObject* designerSheet, QWidget* widget, QDesignerFormEditorInterface* core, QObject* parent)
    : QObject(parent), designerObject_(designerSheet),
      designer_(qobject_cast<QDesignerPropertySheetExtension*>(designerSheet)), widget_(widget), core_(core) {
    connect(widget, &QObject::destroyed, this, &QObject::deleteLater);
    const QStringList published = platform::publishedProperties(widget->metaObject());
    const Uses uses(widget);
    const QHash<QString, quint32> fresh = newColours(widget);
    const bool line = qobject_cast<platform::Line*>(widget);
    static const QStringList lineEnds = {QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("X2"), QStringLiteral("Y2")};
    const int n = designer_->count();
    QHash<QString, int> at;
    for (int i = 0; i < n; ++i) at.insert(designer_->propertyName(i), i);
    entries_.resize(n);
    for (int i = 0; i < n; ++i) {
        const QString name = designer_->propertyName(i);
        const QMetaProperty p = metaProperty(widget, name);
        Entry& e = entries_[i];
        if (published.contains(name)) {
            e.shown = uses(name);
            if (isColour(p)) {
                e.kind = Kind::Colour;
                e.shown = false;
                defaults_.insert(i, fresh.value(name, p.read(widget).toUInt()));
            } else if (isPicture(p)) {
                e.shown = false;
            } else if (name == QLatin1String("Visible")) {
                e.kind = Kind::Visible;
            } else if (line && lineEnds.contains(name)) {
                e.kind = Kind::LineEnd;
            }
        } else if (p.isValid() && !p.isScriptable()) {
            // A face of a published property: shown where the published one is used.
            for (const QString& suffix : {RgbFace, SystemFace, PixmapFace}) {
                if (!name.endsWith(suffix)) continue;
                const QString of = name.chopped(suffix.size());
                e.shown = published.contains(of) && uses(of);
                if (suffix == PixmapFace) break;
                const int colour = at.value(of, -1);
                const int sibling = at.value(of + (suffix == RgbFace ? SystemFace : RgbFace), -1);
                if (colour < 0 || sibling < 0) break;
                e.kind = suffix == RgbFace ? Kind::ColourRgb : Kind::ColourSystem;
                e.colour = colour;
                e.sibling = sibling;
                break;
            }
        } else if (const QString twin = twins().value(name); !twin.isEmpty() && published.contains(twin)) {
            e.shown = false;
        }
    }
}

const PropertySheet::Entry& PropertySheet::entry(int index) const {
    static const Entry plain;
    return index >= 0 && index < entries_.size() ? entries_[index] : plain;
}

quint32 PropertySheet::colour(int index) const { return designer() ? designer()->property(index).toUInt() : 0; }

void PropertySheet::setColour(int index, quint32 value) {
    if (designer()) designer()->setProperty(index, QVariant::fromValue(value));
}

// The control's own reading of a face, comparable from one change to the next (Designer's
// sheet wraps an enumeration in a type of its own).
QVariant PropertySheet::faceReading(int face) const {
    if (!widget_) return {};
    const QVariant v = widget_->property(propertyName(face).toLatin1().constData());
    return entry(face).kind == Kind::ColourSystem ? QVariant(v.toInt()) : v;
}

// A change through a face, and what it puts back: a change that gives the face back the reading
// it had before the last change (Designer's undo) puts back the colour from before that change;
// one that gives it the reading after an undone change (Designer's redo) the colour after it.
void PropertySheet::changeThroughFace(int face, const std::function<void()>& change) {
    const int c = entry(face).colour;
    const quint32 before = colour(c);
    const QVariant faceBefore = faceReading(face);
    change();
    const QVariant faceNow = faceReading(face);
    QList<Step>& done = done_[c];
    QList<Step>& undone = undone_[c];
    if (!done.isEmpty() && done.last().face == face && done.last().after == before && done.last().faceBefore == faceNow) {
        setColour(c, done.last().before);
        undone << done.takeLast();
    } else if (!undone.isEmpty() && undone.last().face == face && undone.last().before == before && undone.last().faceAfter == faceNow) {
        setColour(c, undone.last().after);
        done << undone.takeLast();
    } else {
        done << Step{face, faceBefore, faceNow, before, colour(c)};
        undone.clear();
    }
    showInEditor(entry(face).sibling);
}

// The property editor shows the changed property again by itself; the other face it is told.
void PropertySheet::showInEditor(int index) {
    QDesignerPropertyEditorInterface* editor = core_ ? core_->propertyEditor() : nullptr;
    if (editor && widget_ && editor->object() == widget_) editor->setPropertyValue(propertyName(index), property(index), isChanged(index));
}

int PropertySheet::count() const { return designer() ? designer()->count() : 0; }
int PropertySheet::indexOf(const QString& name) const { return designer() ? designer()->indexOf(name) : -1; }
QString PropertySheet::propertyName(int index) const { return designer() ? designer()->propertyName(index) : QString(); }
QString PropertySheet::propertyGroup(int index) const { return designer() ? designer()->propertyGroup(index) : QString(); }
void PropertySheet::setPropertyGroup(int index, const QString& group) {
    if (designer()) designer()->setPropertyGroup(index, group);
}
bool PropertySheet::isAttribute(int index) const { return designer() && designer()->isAttribute(index); }
void PropertySheet::setAttribute(int index, bool attribute) {
    if (designer()) designer()->setAttribute(index, attribute);
}
bool PropertySheet::isEnabled(int index) const { return designer() && designer()->isEnabled(index); }
QVariant PropertySheet::property(int index) const { return designer() ? designer()->property(index) : QVariant(); }

bool PropertySheet::isVisible(int index) const { return designer() && entry(index).shown && designer()->isVisible(index); }
void PropertySheet::setVisible(int index, bool visible) {
    if (designer()) designer()->setVisible(index, visible);
}

bool PropertySheet::hasReset(int index) const {
    const Kind k = entry(index).kind;
    return k == Kind::ColourRgb || k == Kind::ColourSystem || (designer() && designer()->hasReset(index));
}

bool PropertySheet::reset(int index) {
    if (!designer()) return false;
    const Entry& e = entry(index);
    if (e.kind != Kind::ColourRgb && e.kind != Kind::ColourSystem) return designer()->reset(index);
    changeThroughFace(index, [&] { setColour(e.colour, defaults_.value(e.colour)); });
    return true;
}

void PropertySheet::setProperty(int index, const QVariant& value) {
    if (!designer()) return;
    const Entry& e = entry(index);
    if (e.kind == Kind::ColourRgb || e.kind == Kind::ColourSystem) {
        changeThroughFace(index, [&] { designer()->setProperty(index, value); });
        return;
    }
    designer()->setProperty(index, value);
    // An invisible control keeps its Visible false for the .ui file, and its place on the form.
    if (e.kind == Kind::Visible && widget_ && widget_->isHidden()) widget_->show();
}

// A colour is written by the face that says what it is, when it is not a newly made
// control's: its system colour's name, or its RGB value; an unnamed system colour (only a
// hand-written file or code gives one) as the number itself.
bool PropertySheet::isChanged(int index) const {
    if (!designer()) return false;
    const Entry& e = entry(index);
    switch (e.kind) {
    case Kind::Colour: {
        const quint32 c = colour(index);
        return c != defaults_.value(index) && platform::isSystemColor(c) && platform::systemColorName(c) == platform::SystemColors::Custom;
    }
    case Kind::ColourRgb:
    case Kind::ColourSystem: {
        const quint32 c = colour(e.colour);
        if (c == defaults_.value(e.colour)) return false;
        return e.kind == Kind::ColourRgb ? !platform::isSystemColor(c) : platform::systemColorName(c) != platform::SystemColors::Custom;
    }
    case Kind::LineEnd: return true;
    default: return designer()->isChanged(index);
    }
}

void PropertySheet::setChanged(int index, bool changed) {
    const Kind k = entry(index).kind;
    if (k == Kind::Colour || k == Kind::ColourRgb || k == Kind::ColourSystem || k == Kind::LineEnd) return;   // worked out
    if (designer()) designer()->setChanged(index, changed);
}

PropertySheetFactory::PropertySheetFactory(QDesignerFormEditorInterface* core, QExtensionManager* parent)
    : QExtensionFactory(parent), core_(core) {}

QObject* PropertySheetFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const {
    if (asking_ || iid != Q_TYPEID(QDesignerPropertySheetExtension)) return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!qobject_cast<platform::Control*>(object) && !qobject_cast<platform::Form*>(object)) return nullptr;
    // Asked again, this factory makes nothing: the manager goes on to Designer's own.
    asking_ = true;
    QObject* designers = extensionManager()->extension(object, iid);
    asking_ = false;
    if (!qobject_cast<QDesignerPropertySheetExtension*>(designers)) return nullptr;
    return new PropertySheet(designers, widget, core_, parent);
}

}  // namespace tavrion_designer
