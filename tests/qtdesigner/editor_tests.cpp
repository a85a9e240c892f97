// The plugin inside Qt Designer's own form editor, made headless as Designer makes it (its
// widget box, property editor, object inspector, action editor, task menus and integration),
// with the plugin from the build among its plugins: what the widget box finds, what the
// property editor shows, what a form window writes to the .ui file and takes back on undo,
// and the navigator's "Selezione DB".
#include "navigator/navrel.h"
#include "navigator/pp_navrel.h"
#include "platform/data/data_control.h"
#include "platform/host/colors.h"
#include "platform/host/form.h"
#include "platform/host/property_page.h"
#include "platform/host/test_services.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/text_box.h"
#include "button/ax_button.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDesignerActionEditorInterface>
#include <QDesignerComponents>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerFormWindowManagerInterface>
#include <QDesignerIntegration>
#include <QDesignerObjectInspectorInterface>
#include <QDesignerPropertyEditorInterface>
#include <QDesignerPropertySheetExtension>
#include <QDesignerTaskMenuExtension>
#include <QDesignerWidgetBoxInterface>
#include <QDir>
#include <QExtensionManager>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUiLoader>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// The environment variable wins over the path compiled in, so one test binary can run against a
// plugin in another folder; a variable set to empty counts as unset. Both the Designer environment
// and loadWithUiLoader() ask here, so the two load the same plugin.
QString pluginDir() {
    const QString env = qEnvironmentVariable("TAVRION_DESIGNER_PLUGIN_DIR");
    return env.isEmpty() ? QStringLiteral(TAVRION_DESIGNER_PLUGIN_DIR) : env;
}

// Designer's form editor, once for the program; its settings go to a folder of its own.
class Designer : public ::testing::Environment {
public:
    // Null until SetUp() has run and again after TearDown(), so call it from test bodies, not from
    // static initialisers. It is static because the tests have no pointer to the environment
    // object.
    static QDesignerFormEditorInterface* core() { return core_; }
    static QDesignerWidgetBoxInterface* widgetBox() { return widgetBox_; }

    // Creates widgets, so a QApplication must exist by the time gtest sets up its environments.
    // The order of the steps matters: settings folder and library path first, then the form
    // editor, then the parts that are handed to it.
    void SetUp() override {
        config_ = std::make_unique<QTemporaryDir>();
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing; TearDown() relies on that difference to put the environment back as it was.
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        // Designer looks for plugins in the designer/ folder of each library path.
        QCoreApplication::addLibraryPath(QFileInfo(pluginDir()).absolutePath());
        // Registers the resources compiled into Designer's component library, which the parts
        // created below draw on.
        QDesignerComponents::initializeResources();
        // The form editor's plugin manager collects its search folders when it is made, so the
        // library path has to be added before this call.
        core_ = QDesignerComponents::createFormEditor(nullptr);
        QDesignerComponents::createTaskMenu(core_, core_);
        // Comes before the widget box is created, so that the box can list what the plugins offer.
        QDesignerComponents::initializePlugins(core_);
        // Created without a parent and kept in a plain static pointer so that tests can reach it;
        // TearDown() deletes it by hand.
        widgetBox_ = QDesignerComponents::createWidgetBox(core_, nullptr);
        core_->setWidgetBox(widgetBox_);
        propertyEditor_.reset(QDesignerComponents::createPropertyEditor(core_, nullptr));
        core_->setPropertyEditor(propertyEditor_.get());
        objectInspector_.reset(QDesignerComponents::createObjectInspector(core_, nullptr));
        core_->setObjectInspector(objectInspector_.get());
        actionEditor_.reset(QDesignerComponents::createActionEditor(core_, nullptr));
        core_->setActionEditor(actionEditor_.get());
        // Parented to core_, which deletes it, so no member holds it. It connects the parts with
        // the form windows, and so comes after they have been set on core_.
        new QDesignerIntegration(core_, core_);
    }

    // Takes things down in the reverse direction: the editors and the widget box were built on
    // core_ and go while it still exists, then core_ itself goes with its children.
    void TearDown() override {
        actionEditor_.reset();
        objectInspector_.reset();
        propertyEditor_.reset();
        delete widgetBox_;
        delete core_;
        core_ = nullptr;
        // Null means the variable was not set before, so it is removed instead of being set to an
        // empty value.
        if (previousConfig_.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", previousConfig_);
        // Destroying the QTemporaryDir deletes the folder, so it waits until the Designer parts
        // that may still save settings are gone.
        config_.reset();
    }

private:
    static inline QDesignerFormEditorInterface* core_ = nullptr;
    static inline QDesignerWidgetBoxInterface* widgetBox_ = nullptr;
    // These three are created with a null parent, so no Qt object owns them and the environment
    // has to. They are reset in TearDown() and not left to the destructor, which would run after
    // core_ is deleted.
    std::unique_ptr<QDesignerPropertyEditorInterface> propertyEditor_;
    std::unique_ptr<QDesignerObjectInspectorInterface> objectInspector_;
    std::unique_ptr<QDesignerActionEditorInterface> actionEditor_;
    std::unique_ptr<QTemporaryDir> config_;
    QByteArray previousConfig_;
};

// The initialiser registers the environment before main() runs, so main() need not know of it.
// gtest takes ownership and deletes the object; the variable exists only to make the call happen,
// hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const designer = ::testing::AddGlobalTestEnvironment(new Designer);

// A .ui file of a form holding the given widgets.
QString uiOf(const QString& widgets) {
    // The widgets become direct children of Form1, which DesignerForm::widget() counts on when it
    // searches. Their text goes in as it is, so it must already be well-formed .ui XML, such as
    // widget() returns.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>Form1</class>"
               "<widget class=\"platform::Form\" name=\"Form1\">"
               "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>640</width><height>400</height></rect></property>"
               "%1</widget><resources/><connections/></ui>")
        .arg(widgets);
}

// Builds one widget element; {0, 30, 121, 23} becomes x 0, y 30, width 121, height 23. The
// properties are filled in last, so a percent sign followed by a digit in their text is not
// mistaken for a placeholder by a later arg().
QString widget(const char* cls, const char* name, const QRect& g, const QString& properties = {}) {
    return QStringLiteral("<widget class=\"%1\" name=\"%2\"><property name=\"geometry\"><rect><x>%3</x><y>%4</y>"
                          "<width>%5</width><height>%6</height></rect></property>%7</widget>")
        .arg(QString::fromLatin1(cls), QString::fromLatin1(name))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(properties);
}

// Name and value go into the XML unescaped, so pass plain text without markup characters.
QString stringProperty(const char* name, const char* value) {
    return QStringLiteral("<property name=\"%1\"><string>%2</string></property>").arg(QString::fromLatin1(name), QString::fromLatin1(value));
}

// A form open in a form window of Designer, as Designer shows it.
class DesignerForm {
public:
    // Needs Designer::core(), so it can only be built while the environment is up. The checks are
    // EXPECT because gtest's ASSERT returns from the function, which a constructor does not allow;
    // a form that fails to load is therefore still constructed, and widget() then finds nothing.
    explicit DesignerForm(const QString& ui) : holder_(std::make_unique<QWidget>()) {
        auto* layout = new QVBoxLayout(holder_.get());
        window_ = Designer::core()->formWindowManager()->createFormWindow(holder_.get());
        layout->addWidget(window_);
        // The buffer reads from this array without copying it, so the array has to live until
        // setContents() is done.
        QByteArray bytes = ui.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QString error;
        EXPECT_TRUE(window_->setContents(&buffer, &error)) << qPrintable(error);
        holder_->resize(700, 450);
        holder_->show();
        // Designer's shared parts work on the active form window. With two DesignerForm objects
        // alive, the one built last is the active one.
        Designer::core()->formWindowManager()->setActiveFormWindow(window_);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(holder_.get()));
    }

    QDesignerFormWindowInterface* window() const { return window_; }
    template <class T = QWidget>
    T* widget(const char* name) const {
        // Only direct children are searched, so a part inside a composite control cannot be taken
        // for a control of the form. The result is null when the name is missing, when the widget
        // is not a T, or when the form did not load.
        return window_->mainContainer() ? window_->mainContainer()->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
    }
    // Asks the extension manager for the same sheet Designer's property editor reads, so
    // visibility seen here is what the editor goes by. Null if no sheet is available for the
    // widget.
    QDesignerPropertySheetExtension* sheet(QWidget* w) const {
        return qt_extension<QDesignerPropertySheetExtension*>(Designer::core()->extensionManager(), w);
    }
    // Designer's own edit of a property, as its property editor makes it.
    void set(QWidget* w, const char* property, const QVariant& value) const {
        // Goes through the form window's cursor and not through the control's setter, because only
        // the cursor pushes a command on the history that undo() can take back. Enum values are
        // passed as int.
        window_->cursor()->setWidgetProperty(w, QString::fromLatin1(property), value);
    }
    QUndoStack* history() const { return window_->commandHistory(); }

private:
    // Owns the whole form: the form window is a child of this widget and is destroyed with it, so
    // window_ and the pointers from widget() are valid only as long as this object lives.
    std::unique_ptr<QWidget> holder_;
    QDesignerFormWindowInterface* window_ = nullptr;
};

// The properties the .ui file holds for a widget: name → "kind:text" (a colour as its red,
// green and blue).
QMap<QString, QString> saved(const QString& ui, const QString& widgetName) {
    // Walks the XML once. depth counts the open elements, and inside holds the depth of the wanted
    // widget, or -1 outside it. For Label1 on a form from uiOf(), ui is at 1, Form1 at 2 and
    // Label1 at 3, so its own properties are those at depth 4; properties of widgets nested in it
    // lie deeper and are left out.
    QMap<QString, QString> out;
    QXmlStreamReader r(ui);
    int depth = 0, inside = -1;
    QString property, kind, text;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (r.name() == QLatin1String("widget")) {
                if (inside < 0 && r.attributes().value(QLatin1String("name")) == widgetName) inside = depth;
                else if (inside >= 0) property.clear();
            } else if (inside >= 0 && r.name() == QLatin1String("property") && depth == inside + 1) {
                property = r.attributes().value(QLatin1String("name")).toString();
                kind.clear();
                text.clear();
            } else if (!property.isEmpty() && kind.isEmpty()) {
                // The first element within a property gives the kind. Later ones, such as red,
                // green and blue within color, find kind already set and add only their text.
                kind = r.name().toString();
            }
        } else if (token == QXmlStreamReader::Characters && !property.isEmpty() && !r.isWhitespace()) {
            // Joins the pieces with commas: a colour with red 255, green 0 and blue 0 ends as
            // "color:255,0,0". The whitespace test in the condition above keeps the indentation
            // between those elements from adding empty pieces.
            text += (text.isEmpty() ? QString() : QStringLiteral(",")) + r.text().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            // The end of an element is seen before depth is lowered, so the same comparison fits
            // here as at its start. A property without text is still stored, as its kind and a
            // colon.
            if (inside >= 0 && r.name() == QLatin1String("property") && depth == inside + 1 && !property.isEmpty()) {
                out.insert(property, kind + QLatin1Char(':') + text);
                property.clear();
            }
            if (depth == inside && r.name() == QLatin1String("widget")) inside = -1;
            --depth;
        }
    }
    // atEnd() is also true after a parse error, so broken XML ends the loop early; this check
    // tells that apart from a widget that simply has no properties.
    EXPECT_FALSE(r.hasError()) << qPrintable(r.errorString());
    return out;
}

// Loads the form as a program would at run time, outside Designer. The caller owns the result,
// which is null if loading fails.
std::unique_ptr<QWidget> loadWithUiLoader(const QString& ui) {
    QUiLoader loader;
    // Drops the default search paths, so that custom widgets come from pluginDir() alone.
    // QUiLoader wants the folder holding the plugin itself, whereas the library path in
    // Designer::SetUp() is that folder's parent.
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    QByteArray bytes = ui.toUtf8();
    QBuffer buffer(&bytes);
    std::unique_ptr<QWidget> w(loader.load(&buffer));
    EXPECT_TRUE(w) << qPrintable(loader.errorString());
    return w;
}

}  // namespace

// The widget box lists the controls under "Tavrion"; its search, which reads what it shows
// and the class names, finds them all by "Tavrion" and each by its own name.
TEST(WidgetBox, FindsTheControlsByTavrionAndEachByItsOwnName) {
    QDesignerWidgetBoxInterface* box = Designer::widgetBox();
    // The box offers no access to its contents through its interface for this, so the test reaches
    // for the tree and the search field inside it.
    auto* tree = box->findChild<QTreeWidget*>();
    auto* filter = box->findChild<QLineEdit*>();
    ASSERT_TRUE(tree && filter);
    // What the box shows under each category while the filter holds `text`.
    auto shown = [&](const QString& text) {
        // Typing in the field filters the tree; the events are processed so that pending updates
        // are done before the tree is read.
        filter->setText(text);
        QCoreApplication::processEvents();
        QMap<QString, QStringList> out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = tree->topLevelItem(i);
            if (category->isHidden() || category->childCount() == 0) continue;
            // A category's entries are not tree items: its first child carries an item view as its
            // widget, and the entries are the rows of that view's model. Only rows that pass the
            // filter count, and a category left without rows gets no key in the map.
            auto* view = qobject_cast<QAbstractItemView*>(tree->itemWidget(category->child(0), 0));
            if (!view) continue;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                out[category->text(0)] << view->model()->index(row, 0).data().toString();
        }
        return out;
    };
    // An empty filter gives the full list, which the filtered results are compared with.
    const QMap<QString, QStringList> all = shown(QString());
    ASSERT_TRUE(all.contains(QStringLiteral("Tavrion")));
    const QStringList ours = all.value(QStringLiteral("Tavrion"));
    // Must be changed along with the plugin when a control is added to this category or dropped
    // from it.
    EXPECT_EQ(ours.size(), 23);
    EXPECT_TRUE(ours.contains(QStringLiteral("Tavrion Navrel")));

    const QMap<QString, QStringList> tavrion = shown(QStringLiteral("Tavrion"));
    // The key list shows that no other category still has a match; the next check shows that the
    // search loses none of the controls and keeps their order.
    EXPECT_EQ(tavrion.keys(), QStringList{QStringLiteral("Tavrion")});
    EXPECT_EQ(tavrion.value(QStringLiteral("Tavrion")), ours);

    // Each search must leave exactly the one entry under "Tavrion", so a text that matches two
    // controls fails. "axbutton" finds axButton, so case does not matter; matches in other
    // categories are not looked at.
    const struct { const char* search; QStringList found; } cases[] = {
        {"Navrel", {QStringLiteral("Tavrion Navrel")}},
        {"axbutton", {QStringLiteral("Tavrion axButton")}},
        {"navigator::", {QStringLiteral("Tavrion Navrel")}},   // by its class
        {"DataGrid", {QStringLiteral("Tavrion DataGrid")}},
        {"Report", {QStringLiteral("Tavrion Report")}},
        {"Panel3D", {QStringLiteral("Tavrion Panel3D")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(shown(QString::fromLatin1(c.search)).value(QStringLiteral("Tavrion")), c.found);
    }
    // The widget box is shared by the whole program, so the filter is cleared for whatever test
    // uses it next.
    shown(QString());
}

// The property editor shows what the control uses, a colour as its two faces and a picture as
// its pixmap; the navigator has no binding of its own, the button none of Qt's own colour,
// font, enabling or tooltip beside its published ones.
TEST(PropertyEditor, ShowsWhatEachControlUses) {
    const DesignerForm form(uiOf(widget("navigator::Navrel", "Navrel1", {0, 0, 508, 107}) +
                                 widget("button::axButton", "axButton1", {0, 120, 141, 41}) +
                                 widget("platform::TextBox", "Text1", {0, 170, 121, 23}) +
                                 widget("platform::DataGrid", "DataGrid1", {0, 200, 321, 161}) +
                                 widget("platform::Report", "Report1", {400, 200, 32, 32}) +
                                 widget("platform::Line", "Line1", {400, 250, 81, 1})));
    // A name in shown must be present in the sheet and visible. A name in hidden passes if it is
    // invisible or not in the sheet at all, so check the spelling when adding one.
    struct Case { const char* name; QStringList shown, hidden; };
    // Qt's own properties that would stand beside the controls' published ones, as font beside
    // Font. Names are compared with case, so the button can show Font and hide font.
    const QStringList qtTwins = {QStringLiteral("enabled"), QStringLiteral("font"), QStringLiteral("toolTip"),
                                 QStringLiteral("cursor"), QStringLiteral("palette")};
    // Hidden in full for the navigator and the button. The bound controls differ: the text box
    // shows DataSource and DataField, the report only DataSource, and DataChanged is hidden for
    // the grid and the text box as well.
    const QStringList binding = {QStringLiteral("DataSource"), QStringLiteral("DataField"), QStringLiteral("DataChanged")};
    const QStringList extender = {QStringLiteral("Visible"), QStringLiteral("ToolTipText"), QStringLiteral("TabIndex"),
                                  QStringLiteral("TabStop"), QStringLiteral("Tag")};
    // Left out in favour of Qt's own geometry, which the navigator's case expects to see.
    const QStringList geometry = {QStringLiteral("Name"), QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                  QStringLiteral("Height")};
    // For colours the raw property is expected hidden and its Rgb and System faces shown, as with
    // BackColor on the form. The form also swaps Caption for windowTitle, and its lower-case font
    // for Font.
    const Case cases[] = {
        {"Form1", {QStringLiteral("windowTitle"), QStringLiteral("Font"), QStringLiteral("BackColorRgb"), QStringLiteral("BackColorSystem")},
         {QStringLiteral("Caption"), QStringLiteral("BackColor"), QStringLiteral("palette"), QStringLiteral("font"),
          QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Name")}},
        {"Navrel1", QStringList{QStringLiteral("NomeDB"), QStringLiteral("geometry")} + extender,
         binding + qtTwins + geometry +
             QStringList{QStringLiteral("ControlliDisattivati"), QStringLiteral("BackColor"), QStringLiteral("BackColorRgb"),
                         QStringLiteral("ForeColorSystem"), QStringLiteral("Enabled"), QStringLiteral("Font"), QStringLiteral("MousePointer")}},
        {"axButton1",
         QStringList{QStringLiteral("Caption"), QStringLiteral("Style"), QStringLiteral("PictureAlign"), QStringLiteral("Enabled"),
                     QStringLiteral("Font"), QStringLiteral("BackColorRgb"), QStringLiteral("BackColorSystem"),
                     QStringLiteral("MaskColorRgb"), QStringLiteral("ColorHighlightSystem"), QStringLiteral("PicturePixmap"),
                     QStringLiteral("DownPicturePixmap"), QStringLiteral("FlatPicturePixmap")} + extender,
         binding + qtTwins + geometry +
             QStringList{QStringLiteral("BackColor"), QStringLiteral("MaskColor"), QStringLiteral("Picture"), QStringLiteral("DownPicture"),
                         QStringLiteral("Value"), QStringLiteral("MousePointer")}},
        {"Text1", QStringList{QStringLiteral("DataSource"), QStringLiteral("DataField"), QStringLiteral("Text"), QStringLiteral("MaxLength"),
                              QStringLiteral("MousePointer"), QStringLiteral("ForeColorRgb")} + extender,
         qtTwins + geometry + QStringList{QStringLiteral("DataChanged"), QStringLiteral("ForeColor"), QStringLiteral("SelStart")}},
        {"DataGrid1", {QStringLiteral("DataSource"), QStringLiteral("SplitLayout")}, {QStringLiteral("DataChanged"), QStringLiteral("Splits")}},
        {"Report1", QStringList{QStringLiteral("DataSource"), QStringLiteral("PreviewWindowState")} + extender,
         {QStringLiteral("ShowPreview"), QStringLiteral("DataField"), QStringLiteral("BackColorRgb")}},
        {"Line1", {QStringLiteral("X1"), QStringLiteral("Y2"), QStringLiteral("BorderColorRgb"), QStringLiteral("BorderColorSystem")},
         {QStringLiteral("BorderColor"), QStringLiteral("DataSource")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is the main container itself, so widget(), which searches the container's
        // children, would not find it.
        QWidget* w = QLatin1String(c.name) == QLatin1String("Form1") ? form.window()->mainContainer() : form.widget(c.name);
        ASSERT_TRUE(w);
        QDesignerPropertySheetExtension* sheet = form.sheet(w);
        ASSERT_TRUE(sheet);
        auto visible = [&](const QString& name) {
            for (int i = 0; i < sheet->count(); ++i)
                if (sheet->propertyName(i) == name && sheet->isVisible(i)) return true;
            return false;
        };
        for (const QString& p : c.shown) EXPECT_TRUE(visible(p)) << qPrintable(p);
        for (const QString& p : c.hidden) EXPECT_FALSE(visible(p)) << qPrintable(p);
    }
}

// A colour set in Designer is written by the face that says what it is, and only when it is
// not a new control's; QUiLoader and Designer itself read it back as the same 32-bit value.
TEST(Colours, RoundTripThroughTheUiFile) {
    // Made before the form, so that its controls are created under this colour source. The
    // MaskColorRgb edit below relies on it: 192,192,192 is how the button face looks here.
    ScopedSystemColorSource classic(SystemColorSource::Classic);
    const DesignerForm form(uiOf(widget("platform::Label", "Label1", {0, 0, 81, 17}) +
                                 widget("button::axButton", "axButton1", {0, 30, 141, 41}) +
                                 widget("platform::Line", "Line1", {0, 80, 81, 1})));
    QWidget* label = form.widget("Label1");
    QWidget* button = form.widget("axButton1");
    // The edits cover the different outcomes: a plain RGB value, a named system colour, an RGB
    // value that only looks like a system colour, two values equal to the default, and a system
    // colour that has no entry in the enum.
    form.set(label, "BackColorRgb", QColor(255, 0, 0));
    form.set(label, "ForeColorSystem", int(SystemColors::Highlight));
    form.set(button, "MaskColorRgb", QColor(192, 192, 192));   // button face as it looks, but an RGB value
    form.set(button, "ColorLightShadowSystem", int(SystemColors::ButtonShadow));   // what it is already
    form.set(button, "ColorHighlight", 0x80000030u);   // a system colour without a name
    form.set(form.widget("Line1"), "BorderColorSystem", int(SystemColors::WindowText));   // what a new line has
    const QString ui = form.window()->contents();

    const QMap<QString, QString> l = saved(ui, QStringLiteral("Label1"));
    EXPECT_EQ(l.value(QStringLiteral("BackColorRgb")), QStringLiteral("color:255,0,0"));
    EXPECT_EQ(l.value(QStringLiteral("ForeColorSystem")), QStringLiteral("enum:platform::SystemColors::Highlight"));
    // One colour must be written under one name only; with a second face or the raw value beside
    // it, loading would set the same colour twice and the order would decide.
    for (const char* absent : {"BackColor", "BackColorSystem", "ForeColor", "ForeColorRgb"}) EXPECT_FALSE(l.contains(QString::fromLatin1(absent))) << absent;
    const QMap<QString, QString> b = saved(ui, QStringLiteral("axButton1"));
    EXPECT_EQ(b.value(QStringLiteral("MaskColorRgb")), QStringLiteral("color:192,192,192"));
    // Neither face can express this colour, so the raw number is written: 0x80000030 is 2147483648
    // + 48 = 2147483696. Only the end is compared, which leaves the kind of the number element
    // open.
    EXPECT_TRUE(b.value(QStringLiteral("ColorHighlight")).endsWith(QStringLiteral(":2147483696"))) << qPrintable(b.value(QStringLiteral("ColorHighlight")));
    // ColorLightShadow is missing in all its forms because it was set to the value it already had;
    // BackColor was not touched.
    for (const char* absent : {"MaskColor", "MaskColorSystem", "ColorLightShadow", "ColorLightShadowRgb", "ColorLightShadowSystem",
                               "ColorHighlightRgb", "ColorHighlightSystem", "BackColorRgb", "BackColorSystem"})
        EXPECT_FALSE(b.contains(QString::fromLatin1(absent))) << absent;
    for (const QString& p : saved(ui, QStringLiteral("Line1")).keys()) EXPECT_FALSE(p.startsWith(QStringLiteral("BorderColor"))) << qPrintable(p);

    // Run on both loaded forms, so the two readers must agree. Colours hold red in the lowest
    // byte: QColor(255, 0, 0) is 0x0000FF. A failed ASSERT leaves only this lambda, not the test.
    auto expectColours = [](QWidget* top) {
        ASSERT_TRUE(top);
        auto* l = top->findChild<Label*>(QStringLiteral("Label1"));
        auto* b = top->findChild<button::axButton*>(QStringLiteral("axButton1"));
        ASSERT_TRUE(l && b);
        EXPECT_EQ(l->BackColor(), 0x0000FFu);
        EXPECT_EQ(l->ForeColor(), SysColor::Highlight);
        EXPECT_EQ(b->MaskColor(), 0xC0C0C0u);
        EXPECT_EQ(b->ColorLightShadow(), SysColor::ButtonShadow);
        EXPECT_EQ(b->ColorHighlight(), 0x80000030u);
        EXPECT_EQ(top->findChild<Line*>(QStringLiteral("Line1"))->BorderColor(), SysColor::WindowText);
    };
    {
        SCOPED_TRACE("QUiLoader");
        const std::unique_ptr<QWidget> loaded = loadWithUiLoader(ui);
        expectColours(loaded.get());
    }
    {
        SCOPED_TRACE("Designer");
        const DesignerForm again(ui);
        expectColours(again.window()->mainContainer());
        // Opening the saved form and writing it again must give the identical text, so loading may
        // not turn a default into a stored property or move a colour to its other face.
        EXPECT_EQ(again.window()->contents(), ui);
    }
}

// Undo gives a face back its earlier value: the colour it stood for comes back with it, a
// system colour too, though the face was a QColor; redo and reset likewise.
TEST(Colours, UndoPutsBackWhatTheColourWas) {
    const DesignerForm form(uiOf(widget("platform::Label", "Label1", {0, 0, 81, 17})));
    auto* label = form.widget<Label>("Label1");
    QDesignerFormWindowCursorInterface* cursor = form.window()->cursor();
    QUndoStack* history = form.history();
    // The starting point the undo steps must return to: a system colour, not the RGB value it is
    // drawn with. Putting back just the face's old QColor would lose that difference.
    ASSERT_EQ(label->BackColor(), SysColor::ButtonFace);

    form.set(label, "BackColorRgb", QColor(255, 0, 0));
    EXPECT_EQ(label->BackColor(), 0x0000FFu);
    history->undo();
    EXPECT_EQ(label->BackColor(), SysColor::ButtonFace);
    history->redo();
    EXPECT_EQ(label->BackColor(), 0x0000FFu);

    // From here the colour goes red, Highlight, blue. Three undos walk back over Highlight and red
    // to the button face, and two redos stop at Highlight, leaving the blue edit undone.
    form.set(label, "BackColorSystem", int(SystemColors::Highlight));
    EXPECT_EQ(label->BackColor(), SysColor::Highlight);
    form.set(label, "BackColorRgb", QColor(0, 0, 255));
    EXPECT_EQ(label->BackColor(), 0xFF0000u);
    history->undo();
    EXPECT_EQ(label->BackColor(), SysColor::Highlight);
    history->undo();
    EXPECT_EQ(label->BackColor(), 0x0000FFu);
    history->undo();
    EXPECT_EQ(label->BackColor(), SysColor::ButtonFace);
    history->redo();
    history->redo();
    EXPECT_EQ(label->BackColor(), SysColor::Highlight);

    // The colour is a system one now, yet resetting the Rgb face resets the colour as a whole. The
    // reset is a command of its own: it replaces the undone blue edit on the stack, and undoing it
    // returns to Highlight.
    cursor->resetWidgetProperty(label, QStringLiteral("BackColorRgb"));
    EXPECT_EQ(label->BackColor(), SysColor::ButtonFace);
    history->undo();
    EXPECT_EQ(label->BackColor(), SysColor::Highlight);
}

// A control made invisible keeps Visible false for the .ui file and its place on Designer's form.
TEST(DesignTime, AnInvisibleControlStaysOnTheForm) {
    // Data1 gets Visible false from the file and Text1 from an edit, so both ways in are covered.
    const DesignerForm form(uiOf(widget("platform::Data", "Data1", {0, 0, 161, 23},
                                        QStringLiteral("<property name=\"Visible\"><bool>false</bool></property>")) +
                                 widget("platform::TextBox", "Text1", {0, 30, 121, 23})));
    auto* data = form.widget<Data>("Data1");
    auto* text = form.widget<TextBox>("Text1");
    // Visible() is the control's own property, the one saved; isVisible() is Qt's state of the
    // widget on screen. On Designer's form the two must differ, or the control could no longer be
    // selected there.
    EXPECT_FALSE(data->Visible());
    EXPECT_TRUE(data->isVisible());
    form.set(text, "Visible", false);
    EXPECT_FALSE(text->Visible());
    EXPECT_TRUE(text->isVisible());
    const QString ui = form.window()->contents();
    EXPECT_EQ(saved(ui, QStringLiteral("Data1")).value(QStringLiteral("Visible")), QStringLiteral("bool:false"));
    EXPECT_EQ(saved(ui, QStringLiteral("Text1")).value(QStringLiteral("Visible")), QStringLiteral("bool:false"));
    const std::unique_ptr<QWidget> loaded = loadWithUiLoader(ui);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->findChild<Data*>(QStringLiteral("Data1"))->Visible());
}

// A line is the box around its end points: moved or stretched in Designer, its end points go
// with the box, to the side each stood on, and the .ui file holds them.
TEST(DesignTime, ALineFollowsWhereDesignerPutsIt) {
    const DesignerForm form(uiOf(widget("platform::Line", "Line1", {0, 0, 81, 1},
                                        QStringLiteral("<property name=\"X1\"><number>1500</number></property>"
                                                       "<property name=\"Y1\"><number>1500</number></property>"
                                                       "<property name=\"X2\"><number>300</number></property>"
                                                       "<property name=\"Y2\"><number>300</number></property>"))));
    auto* line = form.widget<Line>("Line1");
    // The end points win over the 81 by 1 geometry in the file. At 15 twips a pixel, 300 is pixel
    // 20 and 1500 is pixel 100; both ends count, so each side is 100 - 20 + 1 = 81.
    ASSERT_EQ(line->geometry(), QRect(20, 20, 81, 81));   // from 300 to 1500 twips, both ways
    EXPECT_FALSE(line->testAttribute(Qt::WA_TransparentForMouseEvents));   // a click selects it

    // The new box runs from pixel 40 to 160 across and 60 to 100 down. The first point stood right
    // and below, so it becomes 160 × 15 = 2400 and 100 × 15 = 1500; the second becomes 40 × 15 =
    // 600 and 60 × 15 = 900.
    form.set(line, "geometry", QRect(40, 60, 121, 41));
    EXPECT_EQ(QList<int>({line->X1(), line->Y1(), line->X2(), line->Y2()}), QList<int>({2400, 1500, 600, 900}));
    EXPECT_EQ(line->geometry(), QRect(40, 60, 121, 41));
    const QMap<QString, QString> s = saved(form.window()->contents(), QStringLiteral("Line1"));
    EXPECT_EQ(s.value(QStringLiteral("X1")), QStringLiteral("number:2400"));
    EXPECT_EQ(s.value(QStringLiteral("Y2")), QStringLiteral("number:900"));
    // One undo of the geometry brings back all four coordinates, since they follow the box; the
    // move needs no further commands for the end points.
    form.history()->undo();
    EXPECT_EQ(QList<int>({line->X1(), line->Y1(), line->X2(), line->Y2()}), QList<int>({1500, 1500, 300, 300}));
}

namespace {

// The form of the task menu's tests: two data controls, a text box, and the navigator on the first.
QString navigatorForm() {
    // The two data controls differ in database and record source, so the page's text boxes show
    // which one was picked. NomeDB starts as Data1, so choosing dbClienti is a real change.
    return uiOf(widget("platform::Data", "Data1", {0, 0, 161, 23}, stringProperty("DatabaseName", "rubrica.sqlite") + stringProperty("RecordSource", "Contatti")) +
                widget("platform::TextBox", "Text1", {0, 30, 121, 23}) +
                widget("platform::Data", "dbClienti", {200, 0, 161, 23}, stringProperty("DatabaseName", "clienti.sqlite") + stringProperty("RecordSource", "select * from Clienti")) +
                widget("navigator::Navrel", "Navrel1", {0, 60, 508, 107}, stringProperty("NomeDB", "Data1")));
}

// Only a visible dialog counts, because a closed one may still exist as a widget until it is
// deleted. Null therefore means that no page is open.
PropertyPageDialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<PropertyPageDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Asks for all exact matches, so a name listed twice fails as much as a missing one. The click
// goes to the viewport because visualRect() is in its coordinates. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void clickEntry(navigator::ppNavrel* page, const QString& text) {
    QListView* w = page->List1()->list();
    const QModelIndexList found = w->model()->match(w->model()->index(0, 0), Qt::DisplayRole, text, -1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << qPrintable(text);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualRect(found.first()).center());
}

}  // namespace

// "Selezione DB" in the navigator's task menu (and its double click) opens the navigator's
// page over the form's data controls; OK writes NomeDB as Designer's own edit: the property
// editor and the .ui file have it, and Undo takes it back. Nothing stays listed afterwards.
TEST(TaskMenu, SelezioneDBWritesNomeDBAsAnEditDesignerUndoes) {
    platform::testing::MessageBoxGuard box;
    const DesignerForm form(navigatorForm());
    auto* nav = form.widget<navigator::Navrel>("Navrel1");
    // This is the extension Designer itself asks for a widget's context menu; its preferred edit
    // action is what a double click on the widget runs.
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(Designer::core()->extensionManager(), nav);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->taskActions().size(), 1);
    QAction* action = menu->taskActions().first();
    EXPECT_EQ(action->text(), QStringLiteral("Selezione DB"));
    // Compares pointers, so the extension has to hand out the same action on every call and not
    // build a new one.
    EXPECT_EQ(menu->preferredEditAction(), action);
    // The entry belongs to the navigator alone; a data control on the same form gets no task menu.
    EXPECT_FALSE(qt_extension<QDesignerTaskMenuExtension*>(Designer::core()->extensionManager(), form.widget("Data1")));

    const int edits = form.history()->count();
    // trigger() must return while the dialog is still open, or the lines below could not work it;
    // the dialog may not run an event loop of its own here.
    action->trigger();
    PropertyPageDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->pages().size(), 1);
    auto* page = qobject_cast<navigator::ppNavrel*>(dialog->pages().first());
    ASSERT_TRUE(page);
    // The page opens with the current NomeDB filled in, and lists the form's data controls in the
    // order of the form; Text1, a text box, is not among them.
    EXPECT_EQ(page->Text1()->Text(), QStringLiteral("Data1"));
    QStringList entries;
    for (int i = 0; i < page->List1()->ListCount(); ++i) entries << page->List1()->List(i);
    EXPECT_EQ(entries, QStringList({QStringLiteral("Data1"), QStringLiteral("dbClienti")}));
    clickEntry(page, QStringLiteral("dbClienti"));
    EXPECT_EQ(page->Text2()->Text(), QStringLiteral("clienti.sqlite"));
    EXPECT_EQ(page->Text3()->Text(), QStringLiteral("select * from Clienti"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(openDialog());
    // The guard made at the start records message boxes; any that came up while the page was used
    // fails here with its prompt.
    EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);

    EXPECT_EQ(nav->NomeDB(), QStringLiteral("dbClienti"));
    // Exactly one command, so a single undo takes the whole choice back.
    EXPECT_EQ(form.history()->count(), edits + 1);
    EXPECT_EQ(saved(form.window()->contents(), QStringLiteral("Navrel1")).value(QStringLiteral("NomeDB")), QStringLiteral("string:dbClienti"));
    // The controls are listed for the page only while it is open; after OK both the navigator and
    // the data control are detached from that list.
    EXPECT_EQ(nav->hostControls(), nullptr);
    EXPECT_EQ(form.widget<Data>("Data1")->collection(), nullptr);
    form.history()->undo();
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data1"));
    EXPECT_EQ(saved(form.window()->contents(), QStringLiteral("Navrel1")).value(QStringLiteral("NomeDB")), QStringLiteral("string:Data1"));
}

// Cancel, after a choice, leaves NomeDB and Designer's history as they were.
TEST(TaskMenu, CancelLeavesNomeDBAlone) {
    platform::testing::MessageBoxGuard box;
    const DesignerForm form(navigatorForm());
    auto* nav = form.widget<navigator::Navrel>("Navrel1");
    const int edits = form.history()->count();
    // Goes in by the preferred edit action, the double click's way, where the test above uses the
    // menu entry.
    qt_extension<QDesignerTaskMenuExtension*>(Designer::core()->extensionManager(), nav)->preferredEditAction()->trigger();
    PropertyPageDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    clickEntry(qobject_cast<navigator::ppNavrel*>(dialog->pages().first()), QStringLiteral("dbClienti"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(openDialog());
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data1"));
    // An unchanged count means that no command was pushed at all; writing the choice and undoing
    // it on Cancel would leave a command on the stack.
    EXPECT_EQ(form.history()->count(), edits);
    EXPECT_EQ(nav->hostControls(), nullptr);
}
