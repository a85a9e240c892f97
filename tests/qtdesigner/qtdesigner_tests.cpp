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
#include "platform/widgets/label.h"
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
    const QString env = qEnvironmentVariable("TAVRION_DESIGNER_PLUGIN_DIR");
    return env.isEmpty() ? QStringLiteral(TAVRION_DESIGNER_PLUGIN_DIR) : env;
}

QList<QDesignerCustomWidgetInterface*> loadedPlugin() {
    const QDir dir(pluginDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        QPluginLoader loader(dir.filePath(f));
        if (auto* c = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance())) return c->customWidgets();
        ADD_FAILURE() << qPrintable(loader.errorString());
    }
    return {};
}

// The widget element and the geometry of a domXml text.
struct Dom {
    QString widgetClass, name, header;
    QSize size;
};
Dom parseDom(const QString& xml) {
    Dom d;
    QXmlStreamReader r(xml);
    QString property;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto n = r.name();
        if (n == QLatin1String("widget") && d.widgetClass.isEmpty()) {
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
        {"platform::Form", {520, 300}},      {"navigator::Navrel", {508, 107}}, {"button::axButton", {141, 41}},
        {"platform::Data", {161, 23}},       {"platform::TextBox", {121, 23}},  {"platform::Label", {81, 17}},
        {"platform::CheckBox", {121, 19}},   {"platform::ComboBox", {121, 21}}, {"platform::MaskEdit", {121, 23}},
        {"platform::DateEdit", {121, 23}},   {"platform::Check3D", {121, 19}},  {"platform::Option3D", {121, 19}},
        {"platform::DataGrid", {321, 161}},
    };
    const QList<QDesignerCustomWidgetInterface*> plugins = loadedPlugin();
    ASSERT_EQ(plugins.size(), int(std::size(expected)));
    for (int i = 0; i < plugins.size(); ++i) {
        QDesignerCustomWidgetInterface* p = plugins[i];
        const QString name = QString::fromLatin1(expected[i].name);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p->name(), name);
        EXPECT_EQ(p->group(), QStringLiteral("Tavrion"));
        EXPECT_FALSE(p->toolTip().isEmpty());
        EXPECT_TRUE(drawn(p->icon()));
        // uic writes this include for the class; it is the installed header's path.
        ASSERT_TRUE(p->includeFile().startsWith(QStringLiteral("tavrion/")));
        EXPECT_TRUE(QFile::exists(QStringLiteral(TAVRION_SRC_DIR "/") + p->includeFile().mid(8))) << qPrintable(p->includeFile());
        const Dom dom = parseDom(p->domXml());
        EXPECT_EQ(dom.widgetClass, name);
        EXPECT_FALSE(dom.name.isEmpty());
        EXPECT_EQ(dom.header, p->includeFile());
        EXPECT_EQ(dom.size, expected[i].size);
        EXPECT_EQ(p->isContainer(), name == QLatin1String("platform::Form"));

        // What it makes is of the class uic names, a newly placed instance.
        std::unique_ptr<QWidget> w(p->createWidget(nullptr));
        ASSERT_TRUE(w);
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), name);
    }
}

// Designer's property editor offers an enumeration by the keys of its Qt enum: each published
// enumeration of the registry is one, with the published names less their spaces and hyphens.
TEST(DesignerPlugin, PublishedEnumerationsAreQtEnumsOfTheirProperties) {
    int checked = 0;
    for (const QString& progId : ClassRegistry::instance().names()) {
        const ClassInfo* info = ClassRegistry::instance().find(progId);
        for (const MemberInfo& m : info->members) {
            const auto e = std::find_if(info->enums.begin(), info->enums.end(), [&](const EnumInfo& x) { return x.name == m.type; });
            if (m.kind != MemberInfo::Property || e == info->enums.end()) continue;
            SCOPED_TRACE(qPrintable(progId + QLatin1Char('.') + m.name));
            const QMetaProperty p = info->meta->property(info->meta->indexOfProperty(m.name.toLatin1().constData()));
            ASSERT_TRUE(p.isEnumType());
            const QMetaEnum qe = p.enumerator();
            EXPECT_EQ(QString::fromLatin1(qe.name()), e->name);
            ASSERT_EQ(qe.keyCount(), e->values.size());
            for (int i = 0; i < qe.keyCount(); ++i) {
                QString published = e->values[i].first;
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

QString copyRubrica(const QTemporaryDir& dir) {
    const QString db = dir.filePath(QStringLiteral("rubrica.sqlite"));
    return QFile::copy(QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.sqlite"), db) ? db : QString();
}

template <class T>
T* child(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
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
        p->initialize(nullptr);
        EXPECT_TRUE(p->isInitialized());
        plugins.insert(p->name(), p);
    }
    for (const bool basedOnForm : {true, false}) {
        SCOPED_TRACE(basedOnForm ? "platform::Form" : "QWidget");
        platform::testing::MessageBoxGuard box;
        std::unique_ptr<QWidget> top(basedOnForm ? plugins.value(QStringLiteral("platform::Form"))->createWidget(nullptr)
                                                 : new QWidget);
        if (auto* f = qobject_cast<Form*>(top.get())) {
            EXPECT_FALSE(f->userMode());
        }
        auto place = [&](const char* cls, const char* name) {
            QWidget* w = plugins.value(QString::fromLatin1(cls))->createWidget(top.get());
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        QWidget* data = place("platform::Data", "Data1");
        data->setProperty("DatabaseName", db);
        data->setProperty("RecordSource", QStringLiteral("Contatti"));
        QWidget* nome = place("platform::TextBox", "txtNome");
        nome->setProperty("DataSource", QStringLiteral("Data1"));
        nome->setProperty("DataField", QStringLiteral("Nome"));
        QWidget* nav = place("navigator::Navrel", "Navrel1");
        nav->setProperty("NomeDB", QStringLiteral("Data1"));
        top->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top.get()));
        EXPECT_EQ(qobject_cast<Data*>(data)->recordset(), nullptr);
        EXPECT_EQ(qobject_cast<navigator::Navrel*>(nav)->DatiDB(), nullptr);
        EXPECT_EQ(qobject_cast<TextBox*>(nome)->Text(), QString());
        EXPECT_EQ(nav->size(), QSize(508, 107));
        EXPECT_TRUE(box->shown.isEmpty());
    }
}

namespace {

using MakeForm = std::function<std::unique_ptr<QWidget>(const QString& folder)>;

std::unique_ptr<QWidget> loadWithUiLoader(const QString& folder) {
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    QFile ui(QStringLiteral(TAVRION_CONTATTI_UI));
    if (!ui.open(QIODevice::ReadOnly)) return nullptr;
    std::unique_ptr<QWidget> w(loader.load(&ui));
    EXPECT_TRUE(w) << qPrintable(loader.errorString());
    if (auto* f = qobject_cast<Form*>(w.get())) f->setDirectory(folder);
    return w;
}

std::unique_ptr<QWidget> buildWithUic(const QString& folder) {
    auto form = std::make_unique<Form>();
    Ui::frmContatti ui;
    ui.setupUi(form.get());
    form->setDirectory(folder);
    return form;
}

}  // namespace

// The .ui file holds the form, a hidden data control, bound text boxes and label, a grid on the
// data control, the other bound widgets, a flat button and the navigator. At run time the form
// lists them as it first shows: the data control opens, the bound controls show the first
// record, the navigator attaches and moves.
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

        struct Placed { const char* name; const QMetaObject* meta; };
        const Placed placed[] = {
            {"txtNome", &TextBox::staticMetaObject},       {"txtCognome", &TextBox::staticMetaObject},
            {"lblCitta", &Label::staticMetaObject},        {"Data1", &Data::staticMetaObject},
            {"axButton1", &button::axButton::staticMetaObject}, {"DataGrid1", &DataGrid::staticMetaObject},
            {"Navrel1", &navigator::Navrel::staticMetaObject},
        };
        for (const Placed& p : placed) {
            QWidget* w = child<QWidget>(*form, p.name);
            ASSERT_TRUE(w) << p.name;
            EXPECT_EQ(w->metaObject(), p.meta) << p.name;
        }
        for (const char* name : {"Check1", "Combo1", "MaskEdit1", "DateEdit1", "Check3D1", "Option3D1"})
            EXPECT_TRUE(child<Control>(*form, name)) << name;
        auto* b = child<button::axButton>(*form, "axButton1");
        EXPECT_EQ(b->Style(), button::ToolbarButton);
        EXPECT_EQ(b->PictureAlign(), button::vbPicLeft);
        EXPECT_EQ(b->Caption(), QStringLiteral("&Stampa"));
        EXPECT_EQ(form->controls().Count(), 0);   // nothing is listed before the form shows

        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);
        EXPECT_EQ(form->controls().Count(), 13);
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
