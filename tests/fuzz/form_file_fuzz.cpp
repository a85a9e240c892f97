// Fuzz target: the form-file reader. Any text either loads or is refused with the form-file
// error ("file:line: what is wrong"), never anything else. A form that loads saves; the saved
// text loads again to the same controls, bags and properties, and saves again to the same text.
#include "fuzz_target.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/property_bag.h"
#include "platform/host/services.h"
#include "platform/host/user_control.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QApplication>
#include <QMetaProperty>
#include <QRegularExpression>

using namespace platform;

namespace {

// Relative picture paths in the inputs resolve here, where the example pictures are.
const QString kBaseDir = QStringLiteral(TAVRION_FUZZ_BASE_DIR);

// Answers every message with OK at once and opens no window, so an input that raises a message
// cannot stall the run waiting for a user.
class AnsweringMessageBox final : public MessageBoxService {
public:
    int show(const QString&, int, const QString&, QWidget*) override { return vbOK; }
};

// Turns a property value into text, so that two forms can be compared line by line. Types whose
// plain toString() would lose or hide a difference have their own branch; a null picture is caught
// before it is dereferenced.
QString describe(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<PicturePtr>()) {
        const PicturePtr p = v.value<PicturePtr>();
        if (!p) return QStringLiteral("no picture");
        // Pictures are compared by content, since each load may build its own object: type, size,
        // and a hash over all bytes of the image buffer.
        return QStringLiteral("picture type %1, %2 x %3, pixels %4")
            .arg(p->Type()).arg(p->pixelWidth()).arg(p->pixelHeight())
            .arg(qHashBits(p->image().constBits(), std::size_t(p->image().sizeInBytes())));
    }
    if (v.metaType() == QMetaType::fromType<Color>()) return QStringLiteral("colour %1").arg(v.value<Color>().value, 0, 16);
    switch (v.metaType().id()) {
        case QMetaType::QFont: {
            const QFont f = v.value<QFont>();
            // 17 significant digits tell any two doubles apart, so the slightest drift in a size
            // shows up as a difference.
            return QStringLiteral("font %1 %2 %3%4%5%6").arg(f.family()).arg(f.pointSizeF(), 0, 'g', 17)
                .arg(f.bold()).arg(f.italic()).arg(f.underline()).arg(f.strikeOut());
        }
        case QMetaType::Double:
        case QMetaType::Float: return QStringLiteral("number %1").arg(v.toDouble(), 0, 'g', 17);
        // The type name is part of the text, so an int 1 and a string "1" do not pass for the same
        // value.
        default: return QStringLiteral("%1 %2").arg(QLatin1String(v.metaType().name()), v.toString());
    }
}

// What a form file carries of a form: its own properties, and for each control its place,
// its container's properties, and its bag or its writable properties.
QStringList snapshot(Form& form) {
    QStringList out;
    out << QStringLiteral("form %1").arg(form.Name());
    const QStringList formProps = publishedProperties(form.metaObject());
    for (const QString& name : formProps) out << name + QStringLiteral(" = ") + describe(form.property(name.toLatin1().constData()));
    for (Control* c : form.controls().all()) {
        const auto* container = qobject_cast<Control*>(c->parentWidget());
        out << QStringLiteral("control %1 %2(%3) in %4").arg(c->className(), c->Name()).arg(c->arrayIndex())
                   .arg(container ? container->objectName() : QStringLiteral("the form"));
        const QMetaObject* m = c->metaObject();
        for (const QString& name : publishedProperties(m)) {
            const QMetaProperty p = m->property(m->indexOfProperty(name.toLatin1().constData()));
            // A property that cannot be written, or is marked as not stored, is no part of what a
            // form file has to bring back.
            if (!p.isWritable() || !p.isStored()) continue;
            QString text;
            try {
                text = describe(p.read(c));
            } catch (const Error& e) {
                // A getter that fails is recorded by its message and the walk goes on; the
                // reloaded form must then fail in the same way.
                text = QStringLiteral("fails: %1").arg(e.description());
            }
            out << QStringLiteral("  %1 = %2").arg(name, text);
        }
        if (auto* uc = qobject_cast<UserControl*>(c)) {
            PropertyBag bag;
            uc->save(bag);
            // Entries are listed in the order the control wrote them, so a changed order counts as
            // a difference too.
            for (const auto& e : bag.entries()) out << QStringLiteral("  bag %1 = %2").arg(e.key, describe(e.value));
        }
    }
    return out;
}

QString firstDifference(const QStringList& a, const QStringList& b) {
    // value(i) gives an empty string past the end, so when one list is longer its first extra line
    // is reported, as in "'' became 'control ...'".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) return QStringLiteral("'%1' became '%2'").arg(a.value(i), b.value(i));
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for as long as it lives, so all three are
    // static.
    static int argc = 1;
    static char name[] = "fuzz_form_file";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);   // lives to the end of the process
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});   // Qt's warnings are noise here
    registerWidgetClasses();
    registerDataClasses();
    support::registerSupportClasses();
    button::registerButtonClasses();
    Services::setMessageBox(std::make_unique<AnsweringMessageBox>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as a form file on disk gives them, decoding and byte-order marks included.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = QStringLiteral("fuzz.form");
    std::unique_ptr<Form> form;
    try {
        form = loadFormFromBytes(bytes, file, kBaseDir);
    } catch (const Error& e) {
        fuzz::check(e.number() == ErrFormFile, QStringLiteral("refused with error %1 instead of %2: %3").arg(e.number()).arg(int(ErrFormFile)).arg(e.description()));
        static const QRegularExpression fileLine(QStringLiteral("^fuzz\\.form:[1-9][0-9]*: ."));
        fuzz::check(fileLine.match(e.description()).hasMatch(), QStringLiteral("the error does not say file:line: what: ") + e.description());
        return 0;
    }
    const QString saved = saveFormToText(*form, kBaseDir);
    std::unique_ptr<Form> again;
    try {
        again = loadFormFromText(saved, file, kBaseDir);
    } catch (const Error& e) {
        fuzz::check(false, QStringLiteral("the saved form does not load: %1\n%2").arg(e.description(), saved));
    }
    const QStringList before = snapshot(*form), after = snapshot(*again);
    fuzz::check(before == after, QStringLiteral("the saved form loads differently: %1").arg(firstDifference(before, after)));
    const QString savedAgain = saveFormToText(*again, kBaseDir);
    fuzz::check(savedAgain == saved, QStringLiteral("a second save differs:\n%1\n----\n%2").arg(saved, savedAgain));
    return 0;
}
