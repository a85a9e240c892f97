// The Qt Designer plugin as Designer and QUiLoader use it, and .ui forms of the library's
// controls at run time: through QUiLoader with the plugin, and compiled by uic.
#include "control_plugins.h"
#include "ui_contatti.h"

#include "button/ax_button.h"
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/host/class_registry.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/host/dispatch.h"
#include "platform/host/form_file.h"
#include "platform/host/user_control.h"
#include "platform/report/report_control.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/text_box.h"

#include <QDesignerCustomWidgetCollectionInterface>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <QUiLoader>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform;

namespace {

// The plugin Designer loads: the build's, or the one TAVRION_DESIGNER_PLUGIN_DIR names (an
// installed package's).
QString pluginDir() {
    // An unset variable and an empty one both read as empty, and both fall back to the build's
    // directory.
    const QString env = qEnvironmentVariable("TAVRION_DESIGNER_PLUGIN_DIR");
    return env.isEmpty() ? QStringLiteral(TAVRION_DESIGNER_PLUGIN_DIR) : env;
}

// Returns the widgets of the first library that offers a Designer collection. A library that
// doesn't is reported as a failure and the search goes on; with none found the list is empty,
// which the caller's count check catches.
QList<QDesignerCustomWidgetInterface*> loadedPlugin() {
    const QDir dir(pluginDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        // The loader's end doesn't unload the library, so the interfaces returned from inside the
        // loop stay valid.
        QPluginLoader loader(dir.filePath(f));
        if (auto* c = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance())) return c->customWidgets();
        ADD_FAILURE() << qPrintable(loader.errorString());
    }
    return {};
}

// The widget element and the geometry of a domXml text.
struct Dom {
    QString displayName, widgetClass, name, header;
    QSize size;
};
Dom parseDom(const QString& xml) {
    Dom d;
    QXmlStreamReader r(xml);
    QString property;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto n = r.name();
        if (n == QLatin1String("ui")) {
            d.displayName = r.attributes().value(QLatin1String("displayname")).toString();
        } else if (n == QLatin1String("widget") && d.widgetClass.isEmpty()) {
            d.widgetClass = r.attributes().value(QLatin1String("class")).toString();
            d.name = r.attributes().value(QLatin1String("name")).toString();
        } else if (n == QLatin1String("property")) {
            property = r.attributes().value(QLatin1String("name")).toString();
        } else if (property == QLatin1String("geometry") && n == QLatin1String("width")) {
            d.size.setWidth(r.readElementText().toInt());
        } else if (property == QLatin1String("geometry") && n == QLatin1String("height")) {
            d.size.setHeight(r.readElementText().toInt());
        } else if (n == QLatin1String("header")) {
            d.header = r.readElementText();
        }
    }
    EXPECT_FALSE(r.hasError()) << qPrintable(r.errorString()) << "\n" << qPrintable(xml);
    return d;
}

// Whether a picture has something drawn on it.
bool drawn(const QIcon& icon) {
    // The format has an alpha channel, which the loop below reads: one pixel that isn't fully
    // transparent is enough. An icon without a picture gives a null image and counts as not drawn.
    const QImage img = icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) return true;
    return false;
}

}  // namespace

TEST(DesignerPlugin, OffersEachControlUnderTavrionWithItsHeaderIconAndNewSize) {
    struct Expected { const char* name; QSize size; };
    const Expected expected[] = {
        {"platform::Form", {520, 300}},        {"navigator::Navrel", {508, 107}},    {"button::axButton", {141, 41}},
        {"platform::Data", {161, 23}},         {"platform::TextBox", {121, 23}},     {"platform::Label", {81, 17}},
        {"platform::CheckBox", {121, 19}},     {"platform::ComboBox", {121, 21}},    {"platform::MaskEdit", {121, 23}},
        {"platform::DateEdit", {121, 23}},     {"platform::Check3D", {121, 19}},     {"platform::Option3D", {121, 19}},
        {"platform::DataGrid", {321, 161}},    {"platform::ListBox", {121, 81}},     {"platform::OptionButton", {121, 19}},
        {"platform::CommandButton", {81, 25}}, {"platform::Frame", {161, 81}},       {"platform::Line", {81, 1}},
        {"platform::Image", {64, 64}},         {"platform::Panel3D", {161, 41}},     {"platform::DropDownList", {121, 21}},
        {"platform::ClickLabel", {81, 17}},    {"platform::Report", {32, 32}},
    };
    const QStringList containers = {QStringLiteral("platform::Form"), QStringLiteral("platform::Frame"), QStringLiteral("platform::Panel3D")};
    const QList<QDesignerCustomWidgetInterface*> plugins = loadedPlugin();
    ASSERT_EQ(plugins.size(), int(std::size(expected)));
    for (int i = 0; i < plugins.size(); ++i) {
        QDesignerCustomWidgetInterface* p = plugins[i];
        const QString name = QString::fromLatin1(expected[i].name);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p->name(), name);
        EXPECT_EQ(p->group(), QStringLiteral("Tavrion"));
        EXPECT_FALSE(p->toolTip().isEmpty());
        EXPECT_TRUE(p->whatsThis().startsWith(p->toolTip()));
        EXPECT_TRUE(drawn(p->icon()));
        // uic writes this include for the class; it is the installed header's path.
        ASSERT_TRUE(p->includeFile().startsWith(QStringLiteral("tavrion/")));
        EXPECT_TRUE(QFile::exists(QStringLiteral(TAVRION_SRC_DIR "/") + p->includeFile().mid(8))) << qPrintable(p->includeFile());
        const Dom dom = parseDom(p->domXml());
        EXPECT_EQ(dom.widgetClass, name);
        EXPECT_FALSE(dom.name.isEmpty());
        EXPECT_EQ(dom.header, p->includeFile());
        EXPECT_EQ(dom.size, expected[i].size);
        // Designer's widget box finds a widget by what it shows: "Tavrion" finds them all.
        EXPECT_TRUE(dom.displayName.startsWith(QStringLiteral("Tavrion "))) << qPrintable(dom.displayName);
        EXPECT_EQ(p->isContainer(), containers.contains(name));

        // What it makes is of the class uic names, a newly placed instance.
        std::unique_ptr<QWidget> w(p->createWidget(nullptr));
        ASSERT_TRUE(w);
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), name);
    }
}

// Every class a form file can place is in the widget box, under the C++ name of its class.
TEST(DesignerPlugin, OffersEveryClassAFormFileCanPlace) {
    QStringList offered;
    for (QDesignerCustomWidgetInterface* p : loadedPlugin()) offered << p->name();
    int creatable = 0;
    for (const QString& progId : ClassRegistry::instance().names()) {
        const ClassInfo* info = ClassRegistry::instance().find(progId);
        if (!info->creatable || !info->create) continue;
        ++creatable;
        EXPECT_TRUE(offered.contains(QString::fromLatin1(info->meta->className()))) << qPrintable(progId);
    }
    EXPECT_EQ(creatable, 22);
    EXPECT_EQ(offered.size(), creatable + 1);   // and the form
}

// Designer's property editor offers an enumeration by the keys of its Qt enum: each published
// enumeration of the registry is one, with the published names less their spaces and hyphens.
TEST(DesignerPlugin, PublishedEnumerationsAreQtEnumsOfTheirProperties) {
    // Counts the enumerations compared, so that a loop that matched nothing can't pass.
    int checked = 0;
    for (const QString& progId : ClassRegistry::instance().names()) {
        const ClassInfo* info = ClassRegistry::instance().find(progId);
        for (const MemberInfo& m : info->members) {
            // A member is an enumeration when its type is the name of one of the same class's
            // enums; other members, and those that aren't properties, are skipped.
            const auto e = std::find_if(info->enums.begin(), info->enums.end(), [&](const EnumInfo& x) { return x.name == m.type; });
            if (m.kind != MemberInfo::Property || e == info->enums.end()) continue;
            SCOPED_TRACE(qPrintable(progId + QLatin1Char('.') + m.name));
            // A name that Qt doesn't know gives index -1 and with it an invalid property, which
            // fails the next check.
            const QMetaProperty p = info->meta->property(info->meta->indexOfProperty(m.name.toLatin1().constData()));
            ASSERT_TRUE(p.isEnumType());
            const QMetaEnum qe = p.enumerator();
            EXPECT_EQ(QString::fromLatin1(qe.name()), e->name);
            // Guards the indexing below. Keys and published values are compared pairwise, so the
            // Qt enum must declare its keys in the published order.
            ASSERT_EQ(qe.keyCount(), e->values.size());
            for (int i = 0; i < qe.keyCount(); ++i) {
                QString published = e->values[i].first;
                // A published "Ab-c d" would have to be the key Abcd, since a C++ enumerator can
                // hold neither a space nor a hyphen.
                published.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
                EXPECT_EQ(QString::fromLatin1(qe.key(i)), published);
                EXPECT_EQ(qe.value(i), e->values[i].second);
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);   // the button's Style and PictureAlign
}

namespace {

QMetaProperty propertyOf(const QMetaObject* meta, const QString& name) {
    const int i = meta->indexOfProperty(name.toLatin1().constData());
    return i >= 0 ? meta->property(i) : QMetaProperty();
}

}  // namespace

// Designer cannot edit a 32-bit colour or a picture object: beside each published one stands
// its face for Designer (a QColor and a system colour by name; a QPixmap), which is no
// published member, so that form files, by-name access and the class reference never see it.
TEST(DesignerFaces, EveryPublishedColourAndPictureHasItsUnpublishedFaces) {
    QList<const QMetaObject*> classes{&Form::staticMetaObject};
    for (const QString& progId : ClassRegistry::instance().names())
        if (const ClassInfo* info = ClassRegistry::instance().find(progId); info->creatable && info->create) classes << info->meta;
    int colours = 0, pictures = 0;
    for (const QMetaObject* meta : classes) {
        QStringList published = publishedProperties(meta);
        published.removeDuplicates();   // a class may publish again a property of its base
        for (const QString& name : published) {
            SCOPED_TRACE(qPrintable(QString::fromLatin1(meta->className()) + QLatin1Char('.') + name));
            const QMetaProperty p = propertyOf(meta, name);
            QStringList faces;
            if (p.metaType().id() == QMetaType::UInt) {
                ++colours;
                faces = {name + QStringLiteral("Rgb"), name + QStringLiteral("System")};
                EXPECT_EQ(propertyOf(meta, faces[0]).metaType(), QMetaType::fromType<QColor>());
                EXPECT_EQ(propertyOf(meta, faces[1]).metaType(), QMetaType::fromType<SystemColors::Name>());
                EXPECT_TRUE(propertyOf(meta, faces[1]).isEnumType());
            } else if (p.metaType() == QMetaType::fromType<PicturePtr>()) {
                ++pictures;
                faces = {name + QStringLiteral("Pixmap")};
                EXPECT_EQ(propertyOf(meta, faces[0]).metaType(), QMetaType::fromType<QPixmap>());
            }
            for (const QString& f : faces) {
                const QMetaProperty face = propertyOf(meta, f);
                ASSERT_TRUE(face.isValid()) << qPrintable(f);
                EXPECT_TRUE(face.isWritable());
                EXPECT_FALSE(face.isScriptable());
                EXPECT_FALSE(published.contains(f));
            }
        }
    }
    // Every control's BackColor and ForeColor, the form's BackColor, a line's BorderColor, the
    // button's four own colours; the button's three pictures and the image's.
    EXPECT_EQ(colours, 22 * 2 + 1 + 1 + 4);
    EXPECT_EQ(pictures, 4);

    // By name, a face is no member at all; a form file neither writes nor takes one.
    Label label;
    EXPECT_THROW(getProperty(&label, QStringLiteral("BackColorRgb")), Error);
    EXPECT_THROW(setProperty(&label, QStringLiteral("backcolorsystem"), 5), Error);
    Form form;
    form.add<Label>(QStringLiteral("Label1"))->setBackColorRgb(QColor(255, 0, 0));
    const QString text = saveFormToText(form, QDir::tempPath());
    EXPECT_TRUE(text.contains(QStringLiteral("BackColor = \"&H000000FF&\""))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Rgb"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("System"))) << qPrintable(text);
    try {
        loadFormFromText(QStringLiteral("[[control]]\nClass = \"Label\"\nName = \"Label1\"\nBackColorSystem = 5\n"),
                         QStringLiteral("faces.form"), QDir::tempPath());
        ADD_FAILURE() << "a form file took BackColorSystem";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("has no property BackColorSystem"))) << qPrintable(e.description());
    }
}

// Each face sets the whole colour: a picked RGB colour is no system colour any more, a named
// system colour replaces an RGB one, Custom keeps how a system colour looks now.
TEST(DesignerFaces, EachFaceSetsTheWholeColour) {
    ScopedSystemColorSource classic(SystemColorSource::Classic);
    struct Case {
        const char* what;
        quint32 before;
        std::function<void(Label&)> set;
        quint32 after;
        QColor rgb;
        SystemColors::Name system;
    };
    const Case cases[] = {
        {"a colour picked for button face", 0x8000000Fu, [](Label& l) { l.setBackColorRgb(QColor(255, 0, 0)); }, 0x0000FFu,
         QColor(255, 0, 0), SystemColors::Custom},
        {"a system colour named for red", 0x0000FFu, [](Label& l) { l.setBackColorSystem(SystemColors::Highlight); },
         0x8000000Du, QColor(0, 0, 128), SystemColors::Highlight},
        {"Custom on button face", 0x8000000Fu, [](Label& l) { l.setBackColorSystem(SystemColors::Custom); }, 0xC0C0C0u,
         QColor(192, 192, 192), SystemColors::Custom},
        {"Custom on red", 0x0000FFu, [](Label& l) { l.setBackColorSystem(SystemColors::Custom); }, 0x0000FFu,
         QColor(255, 0, 0), SystemColors::Custom},
        {"an invalid colour", 0x80000012u, [](Label& l) { l.setBackColorRgb(QColor()); }, 0x80000012u, QColor(0, 0, 0),
         SystemColors::ButtonText},
        {"the last named system colour", 0x0000FFu, [](Label& l) { l.setBackColorSystem(SystemColors::InfoBackground); },
         0x80000018u, QColor(255, 255, 225), SystemColors::InfoBackground},
        {"an unnamed system colour", 0x80000030u, [](Label&) {}, 0x80000030u, QColor(0, 0, 0), SystemColors::Custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label label;
        label.setBackColor(c.before);
        c.set(label);
        EXPECT_EQ(label.BackColor(), c.after);
        EXPECT_EQ(label.BackColorRgb(), c.rgb);
        EXPECT_EQ(label.BackColorSystem(), c.system);
    }
}

// A picture's face: a bitmap without an alpha channel, an icon with one (its transparency
// kept), none for a null pixmap; read back as the picture's image.
TEST(DesignerFaces, APixmapBecomesTheButtonsPicture) {
    button::axButton b;
    QImage opaque(8, 9, QImage::Format_RGB32);
    opaque.fill(QColor(0, 0, 255));
    b.setPicturePixmap(QPixmap::fromImage(opaque));
    ASSERT_TRUE(b.Picture());
    EXPECT_EQ(b.Picture()->Type(), Picture::Bitmap);
    EXPECT_EQ(b.Picture()->image(), opaque);
    EXPECT_EQ(b.PicturePixmap().toImage().convertToFormat(QImage::Format_RGB32), opaque);

    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    b.setDownPicturePixmap(QPixmap::fromImage(clear));
    ASSERT_TRUE(b.DownPicture());
    EXPECT_EQ(b.DownPicture()->Type(), Picture::Icon);
    EXPECT_EQ(qAlpha(b.DownPicture()->image().pixel(3, 3)), 0);

    b.setPicturePixmap(QPixmap());
    EXPECT_EQ(b.Picture(), nullptr);
    EXPECT_TRUE(b.PicturePixmap().isNull());
    b.setFlatPicture(Picture::empty());
    EXPECT_TRUE(b.FlatPicturePixmap().isNull());
}

namespace {

// Gives a test its own copy of the example database, so that the shipped file stays as it is.
// Returns an empty string when the copy fails; the copy goes when dir does.
QString copyRubrica(const QTemporaryDir& dir) {
    const QString db = dir.filePath(QStringLiteral("rubrica.sqlite"));
    return QFile::copy(QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.sqlite"), db) ? db : QString();
}

// Whether a control is one of a user control's own widgets (the navigator's Option1, say),
// which no form places.
bool ownedByUserControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const UserControl*>(p)) return true;
    return false;
}

// The control the form file placed under that name.
template <class T>
T* child(QWidget& form, const char* name) {
    for (T* c : form.findChildren<T*>(QString::fromLatin1(name)))
        if (!ownedByUserControl(c)) return c;
    return nullptr;
}

}  // namespace

// Designer initializes its plugins: what they make then behaves as at design time, whether the
// form is based on platform::Form or on a plain QWidget. Nothing opens, attaches or complains.
TEST(DesignTime, PlacedControlsStayClosedAndQuiet) {
    QTemporaryDir dir;
    const QString db = copyRubrica(dir);
    ASSERT_FALSE(db.isEmpty());
    QObject owner;
    QHash<QString, QDesignerCustomWidgetInterface*> plugins;
    for (QDesignerCustomWidgetInterface* p : tavrion_designer::makeControlPlugins(&owner)) {
        // Stands in for Designer, which initializes each plugin before it asks for widgets; no
        // form editor is needed for this test.
        p->initialize(nullptr);
        EXPECT_TRUE(p->isInitialized());
        plugins.insert(p->name(), p);
    }
    for (const bool basedOnForm : {true, false}) {
        SCOPED_TRACE(basedOnForm ? "platform::Form" : "QWidget");
        // New for each round, so that shown lists just this round's messages.
        platform::testing::MessageBoxGuard box;
        std::unique_ptr<QWidget> top(basedOnForm ? plugins.value(QStringLiteral("platform::Form"))->createWidget(nullptr)
                                                 : new QWidget);
        // Null in the round with a plain QWidget, which has no user mode to ask about.
        if (auto* f = qobject_cast<Form*>(top.get())) {
            EXPECT_FALSE(f->userMode());
        }
        // Makes a control as a child of top, which then owns it. The object name matters:
        // DataSource and NomeDB below refer to the data control by it.
        auto place = [&](const char* cls, const char* name) {
            QWidget* w = plugins.value(QString::fromLatin1(cls))->createWidget(top.get());
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        QWidget* data = place("platform::Data", "Data1");
        // A database that exists, with a real table: the null recordset below then comes from
        // design time and not from a file that couldn't be opened.
        data->setProperty("DatabaseName", db);
        data->setProperty("RecordSource", QStringLiteral("Contatti"));
        QWidget* nome = place("platform::TextBox", "txtNome");
        nome->setProperty("DataSource", QStringLiteral("Data1"));
        nome->setProperty("DataField", QStringLiteral("Nome"));
        QWidget* nav = place("navigator::Navrel", "Navrel1");
        nav->setProperty("NomeDB", QStringLiteral("Data1"));
        // Showing is the moment when controls open and attach at run time, so the checks come
        // after it.
        top->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top.get()));
        EXPECT_EQ(qobject_cast<Data*>(data)->recordset(), nullptr);
        EXPECT_EQ(qobject_cast<navigator::Navrel*>(nav)->DatiDB(), nullptr);
        EXPECT_EQ(qobject_cast<TextBox*>(nome)->Text(), QString());
        // No size was set here, so this is the control's own size for a new instance, as in the
        // plugin's XML.
        EXPECT_EQ(nav->size(), QSize(508, 107));
        EXPECT_TRUE(box->shown.isEmpty());
    }
}

namespace {

using MakeForm = std::function<std::unique_ptr<QWidget>(const QString& folder)>;

// Makes the form from the .ui file at run time, with the classes taken from the plugin. Returns
// null when the file can't be opened or loaded, and the caller's cast to Form then fails its
// check.
std::unique_ptr<QWidget> loadWithUiLoader(const QString& folder) {
    QUiLoader loader;
    // Drops the default paths, so that the widgets come from the plugin under test and not from
    // another one installed on the machine.
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    QFile ui(QStringLiteral(TAVRION_CONTATTI_UI));
    if (!ui.open(QIODevice::ReadOnly)) return nullptr;
    std::unique_ptr<QWidget> w(loader.load(&ui));
    EXPECT_TRUE(w) << qPrintable(loader.errorString());
    // Must come before the form shows, because the data control opens its database then.
    if (auto* f = qobject_cast<Form*>(w.get())) f->setDirectory(folder);
    return w;
}

// Makes the same form with the code uic generated. The Ui object merely points at the widgets, so
// it may go at the end of this function; the form owns them.
std::unique_ptr<QWidget> buildWithUic(const QString& folder) {
    auto form = std::make_unique<Form>();
    Ui::frmContatti ui;
    ui.setupUi(form.get());
    form->setDirectory(folder);
    return form;
}

}  // namespace

// The .ui file holds the form and one control of every class: a hidden data control, bound text
// boxes and label, a grid and a report on the data control, the other widgets (an option button
// in a frame, a clickable label on a panel), a flat button and an image with pictures from
// resources, colours given by their faces, and the navigator. At run time the form lists them
// as it first shows: the data control opens, the bound controls show the first record, the
// navigator attaches and moves.
TEST(UiForm, RunsLoadedByQUiLoaderAndCompiledByUic) {
    const std::pair<const char*, MakeForm> ways[] = {{"QUiLoader", loadWithUiLoader}, {"uic", buildWithUic}};
    for (const auto& [way, make] : ways) {
        SCOPED_TRACE(way);
        QTemporaryDir dir;
        ASSERT_FALSE(copyRubrica(dir).isEmpty());
        platform::testing::MessageBoxGuard box;
        std::unique_ptr<QWidget> top = make(dir.path());
        auto* form = qobject_cast<Form*>(top.get());
        ASSERT_TRUE(form);

        // One of every class a form file can place.
        QStringList classes;
        for (const QString& progId : ClassRegistry::instance().names())
            if (const ClassInfo* info = ClassRegistry::instance().find(progId); info->creatable && info->create)
                classes << QString::fromLatin1(info->meta->className());
        QStringList found;
        for (Control* c : form->findChildren<Control*>())
            if (!ownedByUserControl(c)) found << QString::fromLatin1(c->metaObject()->className());
        found.removeDuplicates();   // two text boxes
        found.sort();
        classes.sort();
        EXPECT_EQ(found.join(QLatin1Char(' ')), classes.join(QLatin1Char(' ')));
        struct Placed { const char* name; const QMetaObject* meta; const char* container; };
        const Placed placed[] = {
            {"txtNome", &TextBox::staticMetaObject, "frmContatti"},  {"lblCitta", &Label::staticMetaObject, "frmContatti"},
            {"Data1", &Data::staticMetaObject, "frmContatti"},       {"Navrel1", &navigator::Navrel::staticMetaObject, "frmContatti"},
            {"Option1", &OptionButton::staticMetaObject, "Frame1"}, {"ClickLabel1", &ClickLabel::staticMetaObject, "Panel3D1"},
        };
        for (const Placed& p : placed) {
            QWidget* w = child<QWidget>(*form, p.name);
            ASSERT_TRUE(w) << p.name;
            EXPECT_EQ(w->metaObject(), p.meta) << p.name;
            EXPECT_EQ(w->parentWidget()->objectName().toStdString(), p.container) << p.name;
        }
        auto* b = child<button::axButton>(*form, "axButton1");
        EXPECT_EQ(b->Style(), button::ToolbarButton);
        EXPECT_EQ(b->PictureAlign(), button::vbPicLeft);
        EXPECT_EQ(b->Caption(), QStringLiteral("&Stampa"));
        // Pictures from the resources the .ui file names, colours by the faces it gives.
        ASSERT_TRUE(b->Picture());
        EXPECT_EQ(b->Picture()->Type(), Picture::Bitmap);
        EXPECT_EQ(b->Picture()->image(), QImage(QStringLiteral(":/navigator/avanti.bmp")).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(b->MaskColor(), SysColor::Window);
        auto* image = child<Image>(*form, "Image1");
        ASSERT_TRUE(image->Picture());
        EXPECT_EQ(image->Picture()->pixelWidth(), 16);
        EXPECT_EQ(image->size(), QSize(16, 16));   // sized to its picture
        EXPECT_EQ(child<Label>(*form, "lblCitta")->BackColor(), 0x0000FFu);
        EXPECT_EQ(child<TextBox>(*form, "txtNome")->ForeColor(), SysColor::Highlight);
        auto* line = child<Line>(*form, "Line1");
        EXPECT_EQ(line->BorderColor(), 0x008000u);
        EXPECT_EQ(line->geometry(), QRect(640, 300, 151, 1));
        EXPECT_EQ(form->controls().Count(), 0);   // nothing is listed before the form shows

        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);
        EXPECT_EQ(form->controls().Count(), 23);
        EXPECT_TRUE(form->controls().find(QStringLiteral("Option1")));   // inside its frame
        EXPECT_FALSE(child<Report>(*form, "Report1")->isVisible());      // no face at run time
        EXPECT_EQ(child<Report>(*form, "Report1")->dataSourceControl(), form->controls().find(QStringLiteral("Data1")));
        auto* data = qobject_cast<Data*>(form->controls().find(QStringLiteral("Data1")));
        ASSERT_TRUE(data);
        EXPECT_FALSE(data->Visible());
        EXPECT_FALSE(data->isVisible());
        ASSERT_TRUE(data->recordset());
        EXPECT_EQ(child<TextBox>(*form, "txtNome")->Text(), QStringLiteral("Giovanni"));
        EXPECT_EQ(child<Label>(*form, "lblCitta")->Caption(), QStringLiteral("Bologna"));
        auto* nav = child<navigator::Navrel>(*form, "Navrel1");
        EXPECT_EQ(nav->DatiDB(), data);
        EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 1"));
        QTest::mouseClick(nav->sdButton1(2), Qt::LeftButton);
        EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 2"));
        EXPECT_EQ(child<TextBox>(*form, "txtCognome")->Text(), QStringLiteral("D'Angelo"));
    }
}

// Two widgets of one name in a .ui file: QUiLoader makes both, and the form opens (once it threw
// out of show() and the program aborted), lists the first, and tells that the second was left out.
TEST(UiForm, TwoWidgetsOfOneNameOpenAndTheSecondIsTold) {
    QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmDoppio</class>
 <widget class="platform::Form" name="frmDoppio">
  <property name="geometry"><rect><x>0</x><y>0</y><width>320</width><height>120</height></rect></property>
  <widget class="platform::TextBox" name="txtNome">
   <property name="geometry"><rect><x>16</x><y>16</y><width>200</width><height>23</height></rect></property>
  </widget>
  <widget class="platform::TextBox" name="txtNome">
   <property name="geometry"><rect><x>16</x><y>44</y><width>200</width><height>23</height></rect></property>
  </widget>
 </widget>
</ui>
)";
    QBuffer file(&ui);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    std::unique_ptr<QWidget> top(loader.load(&file));
    auto* form = qobject_cast<Form*>(top.get());
    ASSERT_TRUE(form) << qPrintable(loader.errorString());
    const QList<TextBox*> boxes = form->findChildren<TextBox*>(QStringLiteral("txtNome"));
    ASSERT_EQ(boxes.size(), 2);
    platform::testing::MessageBoxGuard box;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->controls().all(), QList<Control*>{boxes[0]});
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_TRUE(box->shown[0].prompt.endsWith(QStringLiteral("txtNome (a TextBox) is left out of the form's controls, and so bound to nothing: "
                                                             "The name txtNome is already in use")))
        << qPrintable(box->shown[0].prompt);
}
