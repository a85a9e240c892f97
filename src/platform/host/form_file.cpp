#include "platform/host/form_file.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/property_bag.h"
#include "platform/host/user_control.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaProperty>
#include <QSaveFile>
#include <algorithm>
#include <map>

#include <toml++/toml.h>

namespace platform {

namespace {

const QStringList& extenderKeys() {
    static const QStringList k = {QStringLiteral("Class"), QStringLiteral("Name"), QStringLiteral("Index"),
                                  QStringLiteral("Container"), QStringLiteral("Left"), QStringLiteral("Top"),
                                  QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Visible"),
                                  QStringLiteral("ToolTipText"), QStringLiteral("TabIndex"), QStringLiteral("TabStop"),
                                  QStringLiteral("Tag")};
    return k;
}

[[noreturn]] void fail(const QString& file, int line, const QString& what) {
    throw Error(ErrFormFile, line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                                      : QStringLiteral("%1: %2").arg(file, what));
}

int lineOf(const toml::node& n) { return int(n.source().begin.line); }

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The entries of a table in the order the file gives them.
std::vector<std::pair<QString, const toml::node*>> ordered(const toml::table& t) {
    std::vector<std::pair<QString, const toml::node*>> out;
    for (auto&& [k, v] : t) out.emplace_back(qs(k.str()), &v);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        const auto& sa = a.second->source().begin;
        const auto& sb = b.second->source().begin;
        return sa.line != sb.line ? sa.line < sb.line : sa.column < sb.column;
    });
    return out;
}

struct Loader {
    QString file;
    QString baseDir;

    QVariant fontFrom(const toml::table& t) {
        QFont f;
        for (auto& [k, n] : ordered(t)) {
            if (k.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && n->is_string()) f.setFamily(qs(n->as_string()->get()));
            else if (k.compare(QLatin1String("Size"), Qt::CaseInsensitive) == 0 && (n->is_floating_point() || n->is_integer()))
                f.setPointSizeF(n->is_integer() ? double(n->as_integer()->get()) : n->as_floating_point()->get());
            else if (k.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0 && n->is_boolean()) f.setBold(n->as_boolean()->get());
            else if (k.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0 && n->is_boolean()) f.setItalic(n->as_boolean()->get());
            else if (k.compare(QLatin1String("Underline"), Qt::CaseInsensitive) == 0 && n->is_boolean()) f.setUnderline(n->as_boolean()->get());
            else if (k.compare(QLatin1String("Strikethrough"), Qt::CaseInsensitive) == 0 && n->is_boolean()) f.setStrikeOut(n->as_boolean()->get());
            else fail(file, lineOf(*n), QStringLiteral("a font takes Name, Size, Bold, Italic, Underline and Strikethrough; %1 is not one of them or has the wrong type").arg(k));
        }
        return QVariant::fromValue(f);
    }

    QVariant pictureFrom(const toml::table& t, int line) {
        if (auto* e = t.get("Empty"); e && e->is_boolean() && e->as_boolean()->get()) return QVariant::fromValue(Picture::empty());
        if (auto* f = t.get("File"); f && f->is_string()) {
            const QString rel = qs(f->as_string()->get());
            const QString path = QDir::isAbsolutePath(rel) ? rel : QDir(baseDir).filePath(rel);
            if (!QFileInfo::exists(path)) fail(file, line, QStringLiteral("picture file not found: %1").arg(rel));
            try {
                return QVariant::fromValue(Picture::load(path));
            } catch (const Error& e) {
                fail(file, line, e.description());
            }
        }
        if (auto* p = t.get("Png"); p && p->is_string()) {
            const QByteArray data = QByteArray::fromBase64(QByteArray::fromStdString(std::string(p->as_string()->get())));
            QImage img;
            if (!img.loadFromData(data, "PNG")) fail(file, line, QStringLiteral("the embedded picture is not a PNG image"));
            const bool icon = t.get("Icon") && t.get("Icon")->is_boolean() && t.get("Icon")->as_boolean()->get();
            return QVariant::fromValue(icon ? Picture::fromIcon(img) : Picture::fromBitmap(img));
        }
        fail(file, line, QStringLiteral("a picture is { File = \"...\" }, { Png = \"...\" } or { Empty = true }"));
    }

    // A file value as a QVariant: text, integer, number, Boolean, font or picture.
    QVariant value(const toml::node& n, const QString& key) {
        if (n.is_string()) return qs(n.as_string()->get());
        if (n.is_integer()) {
            const qint64 v = n.as_integer()->get();
            if (v >= INT_MIN && v <= INT_MAX) return int(v);
            if (v >= 0 && v <= qint64(UINT_MAX)) return QVariant::fromValue(Color{OleColor(v)});
            fail(file, lineOf(n), QStringLiteral("%1: the number %2 is out of range").arg(key).arg(v));
        }
        if (n.is_floating_point()) return n.as_floating_point()->get();
        if (n.is_boolean()) return n.as_boolean()->get();
        if (n.is_table()) {
            const toml::table& t = *n.as_table();
            if (t.contains("File") || t.contains("Empty") || t.contains("Png")) return pictureFrom(t, lineOf(n));
            return fontFrom(t);
        }
        fail(file, lineOf(n), QStringLiteral("%1: arrays, dates and times are not property values").arg(key));
    }

    // Converts a file value to a property's own type.
    QVariant forProperty(const QVariant& v, const QMetaProperty& p, const QString& key, int line) {
        const QMetaType t = p.metaType();
        auto wrong = [&](const QString& expected) {
            fail(file, line, QStringLiteral("%1 should be %2").arg(key, expected));
        };
        if (t.id() == QMetaType::UInt) {   // every unsigned 32-bit property is a colour
            QVariant out;
            if (!convertValue(v, QVariant::fromValue(Color{}), &out)) wrong(QStringLiteral("a colour (&H00BBGGRR& or an integer)"));
            return QVariant(quint32(out.value<Color>().value));
        }
        if (t.id() == QMetaType::QFont) {
            if (v.metaType().id() != QMetaType::QFont) wrong(QStringLiteral("a font { Name = ..., Size = ... }"));
            return v;
        }
        if (t == QMetaType::fromType<PicturePtr>()) {
            if (v.metaType() != QMetaType::fromType<PicturePtr>()) wrong(QStringLiteral("a picture { File = ... }"));
            return v;
        }
        QVariant out;
        QVariant like(t);
        if (!convertValue(v, like, &out)) wrong(typeNameOf(like));
        return out;
    }

    void applyProperty(QObject* obj, const QString& key, const QVariant& raw, int line, const QString& who) {
        const QMetaObject* m = obj->metaObject();
        int idx = -1;
        for (int i = m->propertyCount() - 1; i >= 0; --i)
            if (QString::fromLatin1(m->property(i).name()).compare(key, Qt::CaseInsensitive) == 0) { idx = i; break; }
        if (idx < 0 || !publishedProperties(m).contains(QString::fromLatin1(m->property(idx).name())))
            fail(file, line, QStringLiteral("%1 has no property %2").arg(who, key));
        const QMetaProperty p = m->property(idx);
        if (!p.isWritable()) fail(file, line, QStringLiteral("%1: %2 is read-only").arg(who, key));
        const QVariant v = forProperty(raw, p, key, line);
        try {
            if (!p.write(obj, v)) fail(file, line, QStringLiteral("%1: %2 cannot take this value").arg(who, key));
        } catch (const Error& e) {
            fail(file, line, QStringLiteral("%1: %2: %3").arg(who, key, e.description()));
        }
    }
};

}  // namespace

bool isExtenderKey(const QString& key) { return extenderKeys().contains(key, Qt::CaseInsensitive); }

std::unique_ptr<Form> loadForm(const QString& path, const FormLoadOptions& options) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrFormFile, QStringLiteral("%1: cannot open the form file (%2)").arg(path, f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());
    return loadFormFromText(text, path, QFileInfo(path).absolutePath(), options);
}

std::unique_ptr<Form> loadFormFromText(const QString& text, const QString& fileName, const QString& baseDir,
                                       const FormLoadOptions& options) {
    Loader L{fileName, baseDir};
    toml::table doc;
    const std::string utf8 = text.toStdString();
    try {
        doc = toml::parse(utf8, fileName.toStdString());
    } catch (const toml::parse_error& e) {
        fail(fileName, int(e.source().begin.line), QStringLiteral("syntax error: %1").arg(qs(e.description())));
    }

    auto form = std::make_unique<Form>();
    form->setDirectory(baseDir);
    form->setUserMode(options.userMode);

    for (auto& [k, n] : ordered(doc)) {
        if (k != QLatin1String("form") && k != QLatin1String("control"))
            fail(fileName, lineOf(*n), QStringLiteral("unknown section [%1]; a form file has [form] and [[control]]").arg(k));
    }
    if (const toml::node* fn = doc.get("form")) {
        if (!fn->is_table()) fail(fileName, lineOf(*fn), QStringLiteral("form must be a table"));
        for (auto& [k, n] : ordered(*fn->as_table())) {
            const QVariant v = L.value(*n, k);
            if (k.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
                if (v.metaType().id() != QMetaType::QString) fail(fileName, lineOf(*n), QStringLiteral("Name should be a text"));
                form->setName(v.toString());
            } else {
                L.applyProperty(form.get(), k, v, lineOf(*n), QStringLiteral("the form"));
            }
        }
    }

    const toml::node* cn = doc.get("control");
    if (cn && !cn->is_array_of_tables()) fail(fileName, lineOf(*cn), QStringLiteral("control must be written [[control]]"));
    if (cn) {
        for (const toml::node& item : *cn->as_array()) {
            const toml::table& t = *item.as_table();
            const int line = lineOf(item);
            auto text = [&](const char* key, bool required) -> QString {
                const toml::node* n = t.get(key);
                if (!n) {
                    if (required) fail(fileName, line, QStringLiteral("a control needs %1").arg(QLatin1String(key)));
                    return {};
                }
                if (!n->is_string()) fail(fileName, lineOf(*n), QStringLiteral("%1 should be a text").arg(QLatin1String(key)));
                return qs(n->as_string()->get());
            };
            const QString cls = text("Class", true);
            const QString name = text("Name", true);
            int index = -1;
            if (const toml::node* in = t.get("Index")) {
                if (!in->is_integer() || in->as_integer()->get() < 0 || in->as_integer()->get() > 32767)
                    fail(fileName, lineOf(*in), QStringLiteral("Index should be an integer from 0 to 32767"));
                index = int(in->as_integer()->get());
            }
            QWidget* container = form.get();
            const QString containerName = text("Container", false);
            if (!containerName.isEmpty()) {
                QString cname = containerName;
                int cindex = -1;
                if (cname.endsWith(QLatin1Char(')')) && cname.contains(QLatin1Char('('))) {
                    const int p = int(cname.indexOf(QLatin1Char('(')));
                    cindex = cname.mid(p + 1, cname.size() - p - 2).toInt();
                    cname = cname.left(p);
                }
                Control* cc = form->controls().find(cname, cindex);
                if (!cc) fail(fileName, lineOf(*t.get("Container")), QStringLiteral("the container %1 is not a control listed before this one").arg(containerName));
                container = cc;
            }
            const ClassInfo* info = ClassRegistry::instance().find(cls);
            if (!info) fail(fileName, lineOf(*t.get("Class")), QStringLiteral("unknown control class \"%1\"").arg(cls));
            if (!info->creatable || !info->create) fail(fileName, lineOf(*t.get("Class")), QStringLiteral("the class \"%1\" cannot be placed on a form").arg(cls));
            Control* c = nullptr;
            try {
                c = ClassRegistry::instance().create(cls, container);
                form->place(c, name, index);
            } catch (const Error& e) {
                delete c;
                fail(fileName, line, e.description());
            }
            c->setSourceLocation(fileName, line);
            const QString who = index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
            auto* uc = qobject_cast<UserControl*>(c);
            PropertyBag bag;
            bag.setSourceName(fileName);
            for (auto& [k, n] : ordered(t)) {
                if (k.compare(QLatin1String("Class"), Qt::CaseInsensitive) == 0 || k.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 ||
                    k.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0 || k.compare(QLatin1String("Container"), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant v = L.value(*n, k);
                if (uc && !isExtenderKey(k)) bag.setRaw(k, v, lineOf(*n));
                else L.applyProperty(c, k, v, lineOf(*n), who);
            }
            if (uc) {
                uc->Initialize();
                try {
                    uc->restore(&bag);
                } catch (const Error& e) {
                    // A bad value in the bag already names the file and line.
                    if (e.description().startsWith(fileName + QLatin1Char(':')))
                        throw Error(ErrFormFile, QStringLiteral("%1 (in %2)").arg(e.description(), who));
                    fail(fileName, line, QStringLiteral("%1: %2").arg(who, e.description()));
                }
            }
        }
    }
    return form;
}

// ---------------------------------------------------------------------------------------------
// Writing.

namespace {

QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar ch : s) {
        switch (ch.unicode()) {
            case '"': out += QStringLiteral("\\\""); break;
            case '\\': out += QStringLiteral("\\\\"); break;
            case '\n': out += QStringLiteral("\\n"); break;
            case '\r': out += QStringLiteral("\\r"); break;
            case '\t': out += QStringLiteral("\\t"); break;
            default:
                if (ch.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
                else out += ch;
        }
    }
    return out + QLatin1Char('"');
}

QString bareKey(const QString& k) {
    for (QChar c : k)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-')) return quoted(k);
    return k;
}

QString fontText(const QFont& f) {
    QString s = QStringLiteral("{ Name = %1, Size = %2").arg(quoted(f.family())).arg(f.pointSizeF());
    if (f.bold()) s += QStringLiteral(", Bold = true");
    if (f.italic()) s += QStringLiteral(", Italic = true");
    if (f.underline()) s += QStringLiteral(", Underline = true");
    if (f.strikeOut()) s += QStringLiteral(", Strikethrough = true");
    return s + QStringLiteral(" }");
}

QString pictureText(const PicturePtr& p, const QString& baseDir) {
    if (!p) return {};
    if (p->Type() == Picture::None) return QStringLiteral("{ Empty = true }");
    if (!p->sourceFile().isEmpty() && QFileInfo::exists(p->sourceFile()))
        return QStringLiteral("{ File = %1 }").arg(quoted(QDir(baseDir).relativeFilePath(p->sourceFile())));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    p->image().save(&buf, "PNG");
    return QStringLiteral("{ Png = %1%2 }").arg(quoted(QString::fromLatin1(png.toBase64())),
                                                 p->Type() == Picture::Icon ? QStringLiteral(", Icon = true") : QString());
}

// A value as the file writes it; empty when it cannot be written.
QString valueText(const QVariant& v, bool colour, const QString& baseDir) {
    if (v.metaType() == QMetaType::fromType<Color>()) return quoted(colorToText(v.value<Color>().value));
    if (v.metaType() == QMetaType::fromType<PicturePtr>()) return pictureText(v.value<PicturePtr>(), baseDir);
    switch (v.metaType().id()) {
        case QMetaType::QString: return quoted(v.toString());
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QMetaType::UInt:
            if (colour) return quoted(colorToText(v.toUInt()));
            return QString::number(v.toUInt());
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong: return QString::number(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float: {
            QString s = QString::number(v.toDouble(), 'g', 15);
            if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
            return s;
        }
        case QMetaType::QFont: return fontText(v.value<QFont>());
        default: return {};
    }
}

bool sameForFile(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType()) return false;
    if (a.metaType() == QMetaType::fromType<PicturePtr>()) return !a.value<PicturePtr>() && !b.value<PicturePtr>();
    if (a.metaType().id() == QMetaType::QFont) return a.value<QFont>() == b.value<QFont>();
    return a == b;
}

QString nameWithIndex(const Control* c) {
    return c->arrayIndex() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->arrayIndex()) : c->Name();
}

}  // namespace

QString saveFormToText(Form& form, const QString& baseDir) {
    QString out;
    out += QStringLiteral("[form]\n");
    out += QStringLiteral("Name = %1\n").arg(quoted(form.Name()));
    out += QStringLiteral("Caption = %1\n").arg(quoted(form.Caption()));
    out += QStringLiteral("Width = %1\nHeight = %2\n").arg(form.Width()).arg(form.Height());
    out += QStringLiteral("BackColor = %1\n").arg(quoted(colorToText(form.BackColor())));
    out += QStringLiteral("Font = %1\n").arg(fontText(form.font()));

    // Defaults of each class, to write only what differs from a new control.
    QWidget scratch;   // parent of the default instances; declared first so it outlives them
    std::map<QString, std::unique_ptr<Control>> defaults;
    for (Control* c : form.controls().all()) {
        out += QStringLiteral("\n[[control]]\nClass = %1\nName = %2\n").arg(quoted(c->className()), quoted(c->Name()));
        if (c->arrayIndex() >= 0) out += QStringLiteral("Index = %1\n").arg(c->arrayIndex());
        if (auto* container = qobject_cast<Control*>(c->parentWidget()))
            out += QStringLiteral("Container = %1\n").arg(quoted(nameWithIndex(container)));
        out += QStringLiteral("Left = %1\nTop = %2\nWidth = %3\nHeight = %4\n").arg(c->Left()).arg(c->Top()).arg(c->Width()).arg(c->Height());
        if (!c->Visible()) out += QStringLiteral("Visible = false\n");
        if (!c->ToolTipText().isEmpty()) out += QStringLiteral("ToolTipText = %1\n").arg(quoted(c->ToolTipText()));
        if (c->TabIndex() != 0) out += QStringLiteral("TabIndex = %1\n").arg(c->TabIndex());
        if (c->TabStop() != c->defaultTabStop()) out += QStringLiteral("TabStop = %1\n").arg(c->TabStop() ? QStringLiteral("true") : QStringLiteral("false"));
        if (!c->Tag().isEmpty()) out += QStringLiteral("Tag = %1\n").arg(quoted(c->Tag()));
        if (auto* uc = qobject_cast<UserControl*>(c)) {
            PropertyBag bag;
            uc->save(bag);
            for (const auto& e : bag.entries()) {
                const QString v = valueText(e.value, false, baseDir);
                if (!v.isEmpty()) out += QStringLiteral("%1 = %2\n").arg(bareKey(e.key), v);
            }
            continue;
        }
        auto& def = defaults[c->className()];
        if (!def) {
            try {
                def.reset(ClassRegistry::instance().create(c->className(), &scratch));
            } catch (const Error&) {
            }
        }
        const QMetaObject* m = c->metaObject();
        for (const QString& pname : publishedProperties(m)) {
            if (isExtenderKey(pname)) continue;
            const QMetaProperty p = m->property(m->indexOfProperty(pname.toLatin1().constData()));
            if (!p.isWritable() || !p.isStored()) continue;
            const QVariant v = p.read(c);
            if (def && sameForFile(v, p.read(def.get()))) continue;
            const QString text = valueText(v, p.metaType().id() == QMetaType::UInt, baseDir);
            if (!text.isEmpty()) out += QStringLiteral("%1 = %2\n").arg(bareKey(pname), text);
        }
    }
    return out;
}

void saveForm(Form& form, const QString& path) {
    const QString text = saveFormToText(form, QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw Error(ErrFormFile, QStringLiteral("%1: cannot write (%2)").arg(path, f.errorString()));
    f.write(text.toUtf8());
    if (!f.commit()) throw Error(ErrFormFile, QStringLiteral("%1: cannot write (%2)").arg(path, f.errorString()));
}

}  // namespace platform
