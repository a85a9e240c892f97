// Writing form files: each table as the writer makes it of the form (what a file must say for
// the form to load back as it is), and, given the text the form was read from, that text with
// only what changed written again.
#include "platform/host/form_file.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/property_bag.h"
#include "platform/host/toml_reader.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"
#include "platform/host/whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <map>

namespace platform {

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

// The shortest text that reads back as the same double.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString fontText(const QFont& f) {
    // A font sized in pixels (from code) is written in points, the unit a file knows.
    const double size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / units::PixelsPerInch;
    QString s = QStringLiteral("{ Name = %1, Size = %2").arg(quoted(f.family()), numberText(size));
    if (f.bold()) s += QStringLiteral(", Bold = true");
    if (f.italic()) s += QStringLiteral(", Italic = true");
    if (f.underline()) s += QStringLiteral(", Underline = true");
    if (f.strikeOut()) s += QStringLiteral(", Strikethrough = true");
    return s + QStringLiteral(" }");
}

// Pictures are written relative to `baseDir`, or by their full paths when it is empty.
QString pictureText(const PicturePtr& p, const QString& baseDir) {
    if (!p) return {};
    if (p->Type() == Picture::None) return QStringLiteral("{ Empty = true }");
    if (!p->sourceFile().isEmpty() && QFileInfo::exists(p->sourceFile()))
        return QStringLiteral("{ File = %1 }")
            .arg(quoted(baseDir.isEmpty() ? QFileInfo(p->sourceFile()).absoluteFilePath() : QDir(baseDir).relativeFilePath(p->sourceFile())));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    p->image().save(&buf, "PNG");
    return QStringLiteral("{ Png = %1%2 }")
        .arg(quoted(QString::fromLatin1(png.toBase64())), p->Type() == Picture::Icon ? QStringLiteral(", Icon = true") : QString());
}

// A value as the file writes it; empty when it cannot be written (none for a picture).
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
            QString s = numberText(v.toDouble());
            if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
            return s;
        }
        case QMetaType::QFont: return fontText(v.value<QFont>());
        case QMetaType::QVariantList: {
            QStringList items;
            for (const QVariant& item : v.toList()) {
                const QVariantMap m = item.toMap();
                QStringList members;
                for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
                    const QString text = valueText(it.value(), false, baseDir);
                    if (!text.isEmpty()) members << QStringLiteral("%1 = %2").arg(bareKey(it.key()), text);
                }
                items << QStringLiteral("{ ") + members.join(QStringLiteral(", ")) + QStringLiteral(" }");
            }
            return QStringLiteral("[ ") + items.join(QStringLiteral(", ")) + QStringLiteral(" ]");
        }
        default: return {};
    }
}

bool sameForFile(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType()) return false;
    if (a.metaType() == QMetaType::fromType<PicturePtr>()) return !a.value<PicturePtr>() && !b.value<PicturePtr>();
    if (a.metaType().id() == QMetaType::QFont) return a.value<QFont>() == b.value<QFont>();
    return a == b;
}

QString nameWithIndex(const Control* c) { return c->arrayIndex() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->arrayIndex()) : c->Name(); }

QString folded(const QString& key) { return key.toCaseFolded(); }

// One key of a table: its value in the file's syntax, and whether a file must say it for the
// form to load back as it is (not when it is the key's default, or what the control takes
// from its container or its name).
struct Key {
    QString key;
    QString text;
    bool written = false;
};

struct Table {
    enum Kind { Form, Control, Designer };
    Kind kind = Control;
    const QObject* object = nullptr;
    QList<Key> keys;

    const Key* find(const QString& foldedKey) const {
        for (const Key& k : keys)
            if (folded(k.key) == foldedKey) return &k;
        return nullptr;
    }
    QString header() const {
        return kind == Form ? QStringLiteral("[form]") : kind == Designer ? QStringLiteral("[designer]") : QStringLiteral("[[control]]");
    }
    bool anyWritten() const {
        return std::any_of(keys.begin(), keys.end(), [](const Key& k) { return k.written; });
    }
};

// A name no control of a real form is likely to have: a default equal to it is a control's
// own name (the data control's caption).
constexpr const char* SampleName = "TavrionSample_1";

// What a key left out of a file gives each class: a control of it loaded from a file that names
// nothing else, on a form of its own, as a form file places it.
class Samples {
public:
    const Control* of(const QString& progId) {
        auto it = forms_.find(progId);
        if (it == forms_.end()) {
            std::unique_ptr<platform::Form> f;
            try {
                f = loadFormFromText(QStringLiteral("[[control]]\nClass = %1\nName = \"%2\"\n").arg(quoted(progId), QLatin1String(SampleName)),
                                     QStringLiteral("sample.form"), QDir::tempPath());
            } catch (const Error&) {
                // A class that cannot be placed alone: everything it holds is written.
            }
            it = forms_.emplace(progId, std::move(f)).first;
        }
        return it->second && it->second->controls().Count() > 0 ? it->second->controls().Item(0) : nullptr;
    }
    const platform::Form& form() {
        if (!blank_) blank_ = std::make_unique<platform::Form>();
        return *blank_;
    }

private:
    std::map<QString, std::unique_ptr<platform::Form>> forms_;
    std::unique_ptr<platform::Form> blank_;
};

struct Modeller {
    QString baseDir;
    const FormSaveOptions* options = nullptr;
    Samples samples;

    QVariant read(const QObject* target, const QMetaProperty& p) const {
        if (options && options->replace)
            if (std::optional<QVariant> v = options->replace(target, QString::fromLatin1(p.name()))) return *v;
        return p.read(target);
    }

    Table formTable(platform::Form& form) {
        const platform::Form& blank = samples.form();
        Table t{Table::Form, &form, {}};
        t.keys.push_back({QStringLiteral("Name"), quoted(form.Name()), true});
        t.keys.push_back({QStringLiteral("Caption"), quoted(form.Caption()), !form.Caption().isEmpty()});
        // The size is the form's own, whatever the toolkit would give a window of its own.
        t.keys.push_back({QStringLiteral("Width"), QString::number(form.Width()), true});
        t.keys.push_back({QStringLiteral("Height"), QString::number(form.Height()), true});
        t.keys.push_back({QStringLiteral("BackColor"), quoted(colorToText(form.BackColor())), form.BackColor() != blank.BackColor()});
        t.keys.push_back({QStringLiteral("Font"), fontText(form.font()), !(form.font() == blank.font())});
        return t;
    }

    Table controlTable(Control* c) {
        Table t{Table::Control, c, {}};
        const Control* sample = samples.of(c->className());
        auto add = [&t](const QString& key, const QString& text, bool written) { t.keys.push_back({key, text, written}); };
        add(QStringLiteral("Class"), quoted(c->className()), true);
        add(QStringLiteral("Name"), quoted(c->Name()), true);
        add(QStringLiteral("Index"), c->arrayIndex() >= 0 ? QString::number(c->arrayIndex()) : QString(), c->arrayIndex() >= 0);
        auto* container = qobject_cast<Control*>(c->parentWidget());
        if (container && options && !options->only.isEmpty() && !options->only.contains(container)) container = nullptr;
        add(QStringLiteral("Container"), container ? quoted(nameWithIndex(container)) : QString(), container != nullptr);
        add(QStringLiteral("Left"), QString::number(c->Left()), true);
        add(QStringLiteral("Top"), QString::number(c->Top()), true);
        // A control of a fixed size (the navigator) or of its class's usual size says nothing.
        add(QStringLiteral("Width"), QString::number(c->Width()), !sample || c->Width() != sample->Width());
        add(QStringLiteral("Height"), QString::number(c->Height()), !sample || c->Height() != sample->Height());
        add(QStringLiteral("Visible"), c->Visible() ? QStringLiteral("true") : QStringLiteral("false"), !c->Visible());
        add(QStringLiteral("ToolTipText"), quoted(c->ToolTipText()), !c->ToolTipText().isEmpty());
        add(QStringLiteral("TabIndex"), QString::number(c->TabIndex()), c->TabIndex() != 0);
        add(QStringLiteral("TabStop"), c->TabStop() ? QStringLiteral("true") : QStringLiteral("false"), c->TabStop() != c->defaultTabStop());
        add(QStringLiteral("Tag"), quoted(c->Tag()), !c->Tag().isEmpty());

        if (auto* uc = qobject_cast<UserControl*>(c)) {
            // The bag holds what differs from the control's defaults, but for its font, which a
            // bag always keeps: one that is the container's ambient font is the form's.
            PropertyBag bag;
            uc->save(bag);
            const QFont ambient = uc->Ambient().Font;
            for (const auto& e : bag.entries()) {
                const QString v = valueText(e.value, false, baseDir);
                if (v.isEmpty()) continue;
                const bool inherited = e.value.metaType().id() == QMetaType::QFont && e.value.value<QFont>() == ambient;
                add(e.key, v, !inherited);
            }
            return t;
        }
        const QFont containerFont = c->parentWidget() ? c->parentWidget()->font() : QFont();
        const QMetaObject* m = c->metaObject();
        for (const QString& pname : publishedProperties(m)) {
            if (isExtenderKey(pname)) continue;
            const QMetaProperty p = m->property(m->indexOfProperty(pname.toLatin1().constData()));
            if (!p.isWritable() || !p.isStored()) continue;
            const QVariant v = read(c, p);
            const QString text = valueText(v, p.metaType().id() == QMetaType::UInt, baseDir);
            if (text.isEmpty() && v.metaType() != QMetaType::fromType<PicturePtr>()) continue;
            bool written = true;
            if (v.metaType().id() == QMetaType::QFont) {
                written = !(v.value<QFont>() == containerFont);
            } else if (sample) {
                const QVariant d = p.read(sample);
                if (sameForFile(v, d)) written = false;
                // A default that is the control's name (a data control's caption) follows it.
                else if (d.metaType().id() == QMetaType::QString && d.toString() == QLatin1String(SampleName) && v.toString() == c->Name())
                    written = false;
            }
            if (text.isEmpty()) written = false;   // no picture
            add(pname, text, written);
        }
        return t;
    }

    Table designerTable() const {
        Table t{Table::Designer, nullptr, {}};
        if (options)
            for (const auto& [key, text] : options->designerKeys) t.keys.push_back({key, text, true});
        return t;
    }
};

QString freshText(const Table& t, const QString& eol) {
    QString out = t.header() + eol;
    for (const Key& k : t.keys)
        if (k.written) out += bareKey(k.key) + QStringLiteral(" = ") + k.text + eol;
    return out;
}

// A line that holds nothing but blanks, or a comment.
bool isBlankOrComment(const QString& line) {
    for (QChar c : line) {
        if (c == QLatin1Char('#')) return true;
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) return false;
    }
    return true;
}

bool isBlank(const QString& line) { return line.trimmed().isEmpty(); }

QString lineEnd(const QString& line) {
    if (line.endsWith(QLatin1String("\r\n"))) return QStringLiteral("\r\n");
    if (line.endsWith(QLatin1Char('\n'))) return QStringLiteral("\n");
    return {};
}

// Where the value of a one-line `key = value  # comment` ends: past strings, arrays and inline
// tables, before the blanks and comment that follow it.
qsizetype valueEnd(const QString& line, qsizetype from) {
    int depth = 0;
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < line.size() && line[i] != c; ++i)
                if (c == QLatin1Char('"') && line[i] == QLatin1Char('\\')) ++i;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
            --depth;
        } else if (c == QLatin1Char('#') && depth <= 0) {
            qsizetype end = i;
            while (end > from && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t'))) --end;
            return end;
        }
    }
    qsizetype end = line.size();
    while (end > from && (line[end - 1] == QLatin1Char('\n') || line[end - 1] == QLatin1Char('\r') || line[end - 1] == QLatin1Char(' ') ||
                          line[end - 1] == QLatin1Char('\t')))
        --end;
    return end;
}

QVariant designerValueOf(const toml::Value& v) {
    switch (v.kind) {
        case toml::Value::String: return v.text;
        case toml::Value::Integer: return v.integer;
        case toml::Value::Boolean: return v.boolean;
        case toml::Value::Float: return v.number;
        case toml::Value::Array: {
            QStringList items;
            for (const toml::Value& item : v.items)
                if (item.kind == toml::Value::String) items << item.text;
            return items;
        }
        case toml::Value::Table: break;
    }
    return {};
}

QString designerText(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::QString: return quoted(v.toString());
        case QMetaType::LongLong: return QString::number(v.toLongLong());
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QMetaType::Double: return numberText(v.toDouble());
        case QMetaType::QStringList: return designerListText(v.toStringList());
        default: return {};
    }
}

}  // namespace

QString designerListText(const QStringList& items) {
    QStringList q;
    for (const QString& s : items) q << quoted(s);
    return QLatin1Char('[') + q.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// ---------------------------------------------------------------------------------------------
// The text a form came from.

struct FormFileOrigin::Data {
    struct Span {
        QString key;     // as the file spells it
        int first = 0;   // lines, from 0; inclusive
        int last = 0;
    };
    struct Chunk {
        Table::Kind kind = Table::Control;
        QPointer<const QObject> object;
        int begin = 0;   // its comment lines above the header
        int header = 0;
        int bodyEnd = 0;   // the blank lines from here to `end` part it from the next
        int end = 0;
        QList<Span> spans;
        Table model;   // what the writer made of its object when the text was read
        bool wasLast = false;
    };
    QString baseDir;
    QStringList lines;   // each with its line end
    QString eol = QStringLiteral("\n");
    int preambleEnd = 0;
    QList<Chunk> chunks;
    QVariantMap designer;
};

FormFileOrigin::FormFileOrigin() : d_(std::make_unique<Data>()) {}
FormFileOrigin::~FormFileOrigin() = default;

QVariant FormFileOrigin::designerValue(const QString& key) const {
    for (auto it = d_->designer.constBegin(); it != d_->designer.constEnd(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

std::shared_ptr<const FormFileOrigin> FormFileOrigin::capture(platform::Form& form, const QString& text, const QString& baseDir) {
    toml::Value doc;
    try {
        // A byte-order mark the reader passes over stays in the text, as the first line's.
        doc = toml::parse(text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text));
    } catch (const toml::ParseError& e) {
        throw Error(ErrFormFile, QStringLiteral("%1: %2").arg(e.line).arg(e.what));
    }
    std::shared_ptr<FormFileOrigin> origin(new FormFileOrigin);
    Data& d = *origin->d_;
    d.baseDir = baseDir;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), at);
        const qsizetype end = nl < 0 ? text.size() : nl + 1;
        d.lines << text.mid(at, end - at);
        at = end;
    }
    if (!d.lines.isEmpty() && d.lines.first().endsWith(QLatin1String("\r\n"))) d.eol = QStringLiteral("\r\n");

    QHash<int, Control*> byLine;
    for (Control* c : form.controls().all())
        if (c->sourceLine() > 0) byLine.insert(c->sourceLine(), c);

    FormSaveOptions none;
    Modeller model{baseDir, &none, {}};
    auto addChunk = [&](Table::Kind kind, const QObject* object, const toml::Value& table) {
        Data::Chunk ch;
        ch.kind = kind;
        ch.object = object;
        ch.header = table.line - 1;
        for (const toml::Value& member : table.items) ch.spans.push_back({member.key, member.line - 1, member.line - 1});
        std::sort(ch.spans.begin(), ch.spans.end(), [](const Data::Span& a, const Data::Span& b) { return a.first < b.first; });
        if (kind == Table::Form) ch.model = model.formTable(form);
        else if (kind == Table::Control && object) ch.model = model.controlTable(const_cast<Control*>(static_cast<const Control*>(object)));
        else if (kind == Table::Designer) {
            ch.model.kind = Table::Designer;
            for (const toml::Value& member : table.items) {
                const QVariant v = designerValueOf(member);
                d.designer.insert(member.key, v);
                ch.model.keys.push_back({member.key, designerText(v), true});
            }
        }
        d.chunks.push_back(ch);
    };
    for (const toml::Value& n : doc.items) {
        // Only tables written under their headers keep a place of their own in the text.
        if (n.key == QLatin1String("form") && n.isTable() && n.fromHeader) {
            addChunk(Table::Form, &form, n);
        } else if (n.key == QLatin1String("control") && n.isArrayOfTables()) {
            for (const toml::Value& t : n.items) {
                if (!t.fromHeader) return nullptr;
                addChunk(Table::Control, byLine.value(t.line), t);
            }
        } else if (n.key == QLatin1String("designer") && n.isTable() && n.fromHeader) {
            addChunk(Table::Designer, nullptr, n);
        } else {
            return nullptr;
        }
    }
    std::sort(d.chunks.begin(), d.chunks.end(), [](const Data::Chunk& a, const Data::Chunk& b) { return a.header < b.header; });

    // Each table begins with the comment lines just above its header and ends where the next
    // begins; the blank lines at its end part it from the next.
    const int count = int(d.lines.size());
    for (qsizetype i = 0; i < d.chunks.size(); ++i) {
        Data::Chunk& ch = d.chunks[i];
        const int floor = i == 0 ? 0 : d.chunks[i - 1].header + 1;
        ch.begin = ch.header;
        while (ch.begin > floor && !isBlank(d.lines[ch.begin - 1]) && isBlankOrComment(d.lines[ch.begin - 1])) --ch.begin;
    }
    for (qsizetype i = 0; i < d.chunks.size(); ++i) {
        Data::Chunk& ch = d.chunks[i];
        ch.end = i + 1 < d.chunks.size() ? d.chunks[i + 1].begin : count;
        ch.wasLast = i + 1 == d.chunks.size();
        ch.bodyEnd = ch.end;
        while (ch.bodyEnd > ch.header + 1 && isBlank(d.lines[ch.bodyEnd - 1])) --ch.bodyEnd;
        // A key's value runs to the line before the next key, less the comments and blank
        // lines between them.
        for (qsizetype k = 0; k < ch.spans.size(); ++k) {
            Data::Span& s = ch.spans[k];
            int last = (k + 1 < ch.spans.size() ? ch.spans[k + 1].first : ch.bodyEnd) - 1;
            while (last > s.first && isBlankOrComment(d.lines[last])) --last;
            s.last = std::max(s.first, last);
        }
    }
    d.preambleEnd = d.chunks.isEmpty() ? count : d.chunks.first().begin;
    return origin;
}

// ---------------------------------------------------------------------------------------------
// Writing.

namespace {

using Origin = FormFileOrigin::Data;

// A key's line written again with its new value, keeping how the file spelled the key and any
// comment after a value of one line.
QString rewritten(const Origin& o, const Origin::Span& s, const QString& text) {
    const QString& first = o.lines[s.first];
    const qsizetype eq = first.indexOf(QLatin1Char('='));
    qsizetype valueAt = eq + 1;
    while (valueAt < first.size() && (first[valueAt] == QLatin1Char(' ') || first[valueAt] == QLatin1Char('\t'))) ++valueAt;
    const QString prefix = eq < 0 ? bareKey(s.key) + QStringLiteral(" = ") : first.left(valueAt);
    QString tail;
    if (s.first == s.last) {
        const qsizetype end = valueEnd(first, valueAt);
        tail = first.mid(end);
    } else {
        tail = lineEnd(o.lines[s.last]);
    }
    if (lineEnd(tail).isEmpty()) tail += o.eol;
    return prefix + text + tail;
}

// An original table with what changed since the text was read written again.
QString edited(const Origin& o, const Origin::Chunk& ch, const Table& now, bool* anyKey) {
    QHash<QString, const Key*> before, after;
    for (const Key& k : ch.model.keys) before.insert(folded(k.key), &k);
    for (const Key& k : now.keys) after.insert(folded(k.key), &k);
    QSet<QString> inFile;
    for (const Origin::Span& s : ch.spans) inFile.insert(folded(s.key));

    // Keys the file lacks that it must now say, each after the key it follows in the writer's
    // order (or after the header).
    QHash<QString, QStringList> insertAfter;   // folded key, or "" for the header
    QString anchor;
    for (const Key& k : now.keys) {
        const QString f = folded(k.key);
        if (inFile.contains(f)) {
            anchor = f;
            continue;
        }
        const Key* b = before.value(f);
        const bool unchanged = b && b->text == k.text && b->written;
        if (k.written && !unchanged) insertAfter[anchor] << bareKey(k.key) + QStringLiteral(" = ") + k.text + o.eol;
    }

    QString out;
    for (int i = ch.begin; i <= ch.header; ++i) out += o.lines[i];
    if (!lineEnd(out).size()) out += o.eol;
    for (const QString& line : insertAfter.value(QString())) out += line;
    *anyKey = !insertAfter.value(QString()).isEmpty();
    int spanAt = 0;
    for (int i = ch.header + 1; i < ch.bodyEnd;) {
        while (spanAt < ch.spans.size() && ch.spans[spanAt].last < i) ++spanAt;
        if (spanAt >= ch.spans.size() || ch.spans[spanAt].first != i) {
            out += o.lines[i++];
            continue;
        }
        const Origin::Span& s = ch.spans[spanAt];
        const QString f = folded(s.key);
        const Key* b = before.value(f);
        const Key* a = after.value(f);
        const QString textBefore = b ? b->text : QString();
        const QString textAfter = a ? a->text : QString();
        if (textBefore == textAfter) {
            // What the line says still holds, whatever it says.
            for (int j = s.first; j <= s.last; ++j) out += o.lines[j];
            *anyKey = true;
        } else if (a && a->written) {
            out += rewritten(o, s, a->text);
            *anyKey = true;
        }
        // else: the key now holds its default, or what its container gives: the line goes.
        for (const QString& line : insertAfter.value(f)) {
            if (!out.isEmpty() && lineEnd(out).isEmpty()) out += o.eol;
            out += line;
            *anyKey = true;
        }
        i = s.last + 1;
    }
    return out;
}

struct Piece {
    QString text;
    QString gap;   // what parted it from the next in the file it came from
    bool wasLast = false;
};

QString merged(const Origin& o, const QList<Table>& now) {
    const Table* formNow = nullptr;
    const Table* designerNow = nullptr;
    QHash<const QObject*, const Table*> controlsNow;
    for (const Table& t : now) {
        if (t.kind == Table::Form) formNow = &t;
        else if (t.kind == Table::Designer) designerNow = &t;
        else controlsNow.insert(t.object, &t);
    }
    auto pieceOf = [&](const Origin::Chunk& ch, const Table& t) -> std::optional<Piece> {
        bool anyKey = false;
        Piece p{edited(o, ch, t, &anyKey), QString(), ch.wasLast};
        for (int i = ch.bodyEnd; i < ch.end; ++i) p.gap += o.lines[i];
        // A [designer] table left with nothing to say goes, header and all.
        if (t.kind == Table::Designer && !anyKey) return std::nullopt;
        return p;
    };
    auto freshPiece = [&](const Table& t) { return Piece{freshText(t, o.eol), QString(), false}; };

    QList<Piece> before, controls, after;
    bool seenControl = false;
    QHash<const QObject*, const Origin::Chunk*> chunkOf;
    bool designerDone = false;
    for (const Origin::Chunk& ch : o.chunks) {
        if (ch.kind == Table::Control) {
            seenControl = true;
            if (ch.object) chunkOf.insert(ch.object, &ch);
            continue;
        }
        QList<Piece>& into = seenControl ? after : before;
        if (ch.kind == Table::Form && formNow) {
            if (auto p = pieceOf(ch, *formNow)) into << *p;
        } else if (ch.kind == Table::Designer) {
            designerDone = true;
            const Table empty{Table::Designer, nullptr, {}};
            if (auto p = pieceOf(ch, designerNow ? *designerNow : empty)) into << *p;
        }
    }
    for (const Table& t : now) {
        if (t.kind != Table::Control) continue;
        const Origin::Chunk* ch = chunkOf.value(t.object);
        if (ch) {
            if (auto p = pieceOf(*ch, t)) controls << *p;
        } else {
            controls << freshPiece(t);
        }
    }
    if (!designerDone && designerNow && designerNow->anyWritten()) after << freshPiece(*designerNow);

    QString out;
    for (int i = 0; i < o.preambleEnd; ++i) out += o.lines[i];
    const QList<Piece> pieces = before + controls + after;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (i > 0) {
            const Piece& prev = pieces[i - 1];
            if (lineEnd(out).isEmpty() && !out.isEmpty()) out += o.eol;
            out += !prev.gap.isEmpty() && !prev.wasLast ? prev.gap : o.eol;
        }
        out += p.text;
    }
    if (!pieces.isEmpty() && pieces.last().wasLast) out += pieces.last().gap;
    else if (!out.isEmpty() && lineEnd(out).isEmpty()) out += o.eol;
    return out;
}

}  // namespace

QString saveFormToText(platform::Form& form, const QString& baseDir, const FormSaveOptions& options) {
    Modeller model{options.absolutePaths ? QString() : baseDir, &options, {}};
    QList<Table> tables;
    tables << model.formTable(form);
    for (Control* c : form.controls().all())
        if (options.only.isEmpty() || options.only.contains(c)) tables << model.controlTable(c);
    tables << model.designerTable();
    if (options.origin) return merged(options.origin->data(), tables);
    QString out;
    for (const Table& t : tables) {
        if (t.kind == Table::Designer && !t.anyWritten()) continue;
        if (!out.isEmpty()) out += QLatin1Char('\n');
        out += freshText(t, QStringLiteral("\n"));
    }
    return out;
}

void saveForm(platform::Form& form, const QString& path, const FormSaveOptions& options) {
    const QString text = saveFormToText(form, QFileInfo(path).absolutePath(), options);
    QString why;
    if (!writeWholeFile(path, text.toUtf8(), &why))
        throw Error(ErrFormFile, QCoreApplication::translate("platform::FormFile", "%1: cannot write (%2)").arg(path, why));
}

}  // namespace platform
