/*
 * Describes a set of controls to Qt Designer from one static table, so that a single plugin class
 * serves them all. makeControlPlugins() first registers the libraries' classes, then makes one
 * ControlPlugin for each table row, and each plugin answers Designer's questions by converting
 * fields of its row. Controls are created by name through the class registry, except the form,
 * which is constructed directly. A flag set by initialize() separates design time from other use,
 * so it has to be called before createWidget() if the widgets are to be fitted for Designer.
 */
#include "control_plugins.h"

#include "design_time.h"
#include "icons.h"

#include "button/ax_button.h"
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/host/class_registry.h"
#include "platform/host/form.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"
#include "platform/report/report_control.h"
#include "platform/widgets/widgets.h"

namespace tavrion_designer {

// One row of the table below. It stands outside the unnamed namespace because the header forward
// declares it in tavrion_designer; inside, it would be a different type and ControlPlugin could
// not refer to it.
struct WidgetEntry {
    const char* className;     // the C++ name, as uic writes it
    const char* progId;        // the class registry's name; null for the form
    const char* header;        // as installed, under include/
    const char* displayName;   // what the widget box shows, after "Tavrion "
    const char* toolTip;
    // Use "" when there is nothing to add, not null: whatsThis() reads the first character without
    // checking the pointer.
    const char* whatsThis;     // said before the registry's summary of the class
    // Reaches Designer twice, through isContainer() and as the container element in domXml(), so
    // both answers agree.
    bool container;
    int widthTwips, heightTwips;   // a newly placed control's size
    const char* objectName;        // the first placed control's name (Designer numbers the next)
    // Goes into domXml() unescaped, after the geometry property, so it must be complete,
    // well-formed property elements, or "" for none.
    const char* properties;        // further domXml properties
    Icon icon;
};

namespace {

// Joins adjacent string literals at compile time, so the argument has to be a literal itself.
// Nothing escapes it: a caption with < or & must be written with XML entities.
#define CAPTION(text) "<property name=\"Caption\"><string>" text "</string></property>"

// Rows are initialized by position, so a field added to WidgetEntry in the middle needs a value at
// the same place in each row. The plugins keep references to these rows, which is sound because
// the array has static storage. A row with a null progId is built as platform::Form whatever its
// className says, so any other class needs its registry name here. Row order is the order in which
// makeControlPlugins() returns the plugins.
constexpr WidgetEntry entries[] = {
    {"platform::Form", nullptr, "tavrion/platform/host/form.h", "Form",
     "The form: the top level of a form of Tavrion controls",
     "Base a new form on it (File, New, Custom Widgets). As it is first shown it lists the controls on it "
     "under their object names, its data controls open and its navigators attach.",
     true, 7800, 4500, "Form1", "", Icon::Form},
    {"navigator::Navrel", "Tavrion.Navrel", "tavrion/navigator/navrel.h", "Navrel",
     "Record navigator: a toolbar that moves through, adds, deletes, modifies and saves records",
     "NomeDB names the data control it drives; \"Selezione DB\" in its context menu (or a double click) "
     "picks it from the data controls of the form.",
     false, navigator::Navrel::WidthTwips, navigator::Navrel::HeightTwips, "Navrel1",
     "<property name=\"minimumSize\"><size><width>508</width><height>107</height></size></property>"
     "<property name=\"maximumSize\"><size><width>508</width><height>107</height></size></property>",
     Icon::Navigator},
    {"button::axButton", "Tavrion.axButton", "tavrion/button/ax_button.h", "axButton",
     "Flat button with eight styles, pictures, a drop-down part and toggle groups",
     "Style is one of CoolButton, ToolbarButton, Seperator, SeperatorH, ToolbarHandle, ToolbarHandleH, "
     "StandardButton and UpDownButton (\"Cool Button\" ... in form files).",
     false, button::axButton::NewWidthTwips, button::axButton::NewHeightTwips, "axButton1", CAPTION("axButton1"),
     Icon::Button},
    {"platform::Data", "Data", "tavrion/platform/data/data_control.h", "Data",
     "Data control: opens a table, view or query of a SQLite database for the controls bound to it",
     "DatabaseName is the database file, RecordSource the table, view or SQL text.", false, 2415, 345, "Data1",
     CAPTION("Data1"), Icon::Data},
    {"platform::TextBox", "TextBox", "tavrion/platform/widgets/text_box.h", "TextBox",
     "Text box; bound to a data control by DataSource and DataField", "", false, 1815, 345, "Text1", "", Icon::TextBox},
    {"platform::Label", "Label", "tavrion/platform/widgets/label.h", "Label",
     "Label; may show a field of a data control (DataSource, DataField)", "", false, 1215, 255, "Label1",
     CAPTION("Label1"), Icon::Label},
    {"platform::CheckBox", "CheckBox", "tavrion/platform/widgets/check_box.h", "CheckBox",
     "Check box; bound to a data control by DataSource and DataField", "", false, 1815, 285, "Check1",
     CAPTION("Check1"), Icon::CheckBox},
    {"platform::ComboBox", "ComboBox", "tavrion/platform/widgets/combo_box.h", "ComboBox",
     "Combo box; its text bound to a data control by DataSource and DataField", "", false, 1815, 315, "Combo1", "",
     Icon::ComboBox},
    {"platform::MaskEdit", "MaskEdit", "tavrion/platform/widgets/mask_edit.h", "MaskEdit",
     "Masked edit box (Mask, PromptChar); bound to a data control by DataSource and DataField", "", false, 1815, 345,
     "MaskEdit1", "", Icon::MaskEdit},
    {"platform::DateEdit", "DateEdit", "tavrion/platform/widgets/date_edit.h", "DateEdit",
     "Date edit box with a calendar; bound to a data control by DataSource and DataField", "", false, 1815, 345,
     "DateEdit1", "", Icon::DateEdit},
    {"platform::Check3D", "Check3D", "tavrion/platform/widgets/check_3d.h", "Check3D",
     "Bevelled check box; bound to a data control by DataSource and DataField", "", false, 1815, 285, "Check3D1",
     CAPTION("Check3D1"), Icon::Check3D},
    {"platform::Option3D", "Option3D", "tavrion/platform/widgets/check_3d.h", "Option3D",
     "Bevelled option button; bound to a data control by DataSource and DataField", "", false, 1815, 285, "Option3D1",
     CAPTION("Option3D1"), Icon::Option3D},
    {"platform::DataGrid", "DataGrid", "tavrion/platform/data/data_grid.h", "DataGrid",
     "Data grid: the records of a data control (DataSource) as rows", "", false, 4815, 2415, "DataGrid1", "",
     Icon::DataGrid},
    {"platform::ListBox", "ListBox", "tavrion/platform/widgets/list_box.h", "ListBox",
     "List box; bound to a data control by DataSource and DataField", "", false, 1815, 1215, "List1", "",
     Icon::ListBox},
    {"platform::OptionButton", "OptionButton", "tavrion/platform/widgets/check_box.h", "OptionButton",
     "Option button; bound to a data control by DataSource and DataField", "", false, 1815, 285, "Option1",
     CAPTION("Option1"), Icon::OptionButton},
    {"platform::CommandButton", "CommandButton", "tavrion/platform/widgets/command_button.h", "CommandButton",
     "Push button; Default answers Enter on the form, Cancel Esc", "", false, 1215, 375, "Command1",
     CAPTION("Command1"), Icon::CommandButton},
    {"platform::Frame", "Frame", "tavrion/platform/widgets/frame.h", "Frame",
     "Captioned group box that holds other controls", "", true, 2415, 1215, "Frame1", CAPTION("Frame1"),
     Icon::Frame},
    {"platform::Line", "Line", "tavrion/platform/widgets/line.h", "Line",
     "Straight line between two points of its container (X1, Y1, X2, Y2)",
     "Moving or resizing it in Designer moves its end points.", false, 1215, 15, "Line1",
     "<property name=\"X2\"><number>1200</number></property>", Icon::Line},
    {"platform::Image", "Image", "tavrion/platform/widgets/image.h", "Image",
     "Picture: a bitmap or an icon, at its own size or stretched", "PicturePixmap sets its Picture.", false, 960, 960,
     "Image1", "", Icon::Image},
    {"platform::Panel3D", "Panel3D", "tavrion/platform/widgets/panel_3d.h", "Panel3D",
     "Bevelled panel with a centred caption that holds other controls", "", true, 2415, 615, "Panel3D1",
     CAPTION("Panel3D1"), Icon::Panel3D},
    {"platform::DropDownList", "DropDownList", "tavrion/platform/widgets/drop_down_list.h", "DropDownList",
     "Drop-down list whose text is one of its entries", "", false, 1815, 315, "DropDownList1", "",
     Icon::DropDownList},
    {"platform::ClickLabel", "ClickLabel", "tavrion/platform/widgets/click_label.h", "ClickLabel",
     "Caption that can be clicked", "", false, 1215, 255, "ClickLabel1", CAPTION("ClickLabel1"), Icon::ClickLabel},
    {"platform::Report", "Tavrion.Report", "tavrion/platform/report/report_control.h", "Report",
     "Report of a data control's records (DataSource) in a print preview; not shown at run time", "", false, 480, 480,
     "Report1", "", Icon::Report},
};

#undef CAPTION

// Takes each byte as one character, so the table's texts have to stay within Latin-1; a character
// stored as two UTF-8 bytes would come out as two wrong ones.
QString latin1(const char* s) { return QString::fromLatin1(s); }

// The registry's line for form authors, without its Markdown.
QString summaryOf(const char* progId) {
    // A null progId, as the form has, skips the lookup, and a name the registry does not find also
    // ends as an empty string, which whatsThis() leaves out. The summary is copied before the
    // backticks are removed, so the registry's own text stays as it was.
    const platform::ClassInfo* info = progId ? platform::ClassRegistry::instance().find(latin1(progId)) : nullptr;
    return info ? QString(info->summary).remove(QLatin1Char('`')) : QString();
}

}  // namespace

// Keeps a reference to the row, not a copy, so the entry passed in must outlive the plugin.
ControlPlugin::ControlPlugin(const WidgetEntry& entry, QObject* parent) : QObject(parent), entry_(entry) {}

QString ControlPlugin::name() const { return latin1(entry_.className); }
QString ControlPlugin::group() const { return QStringLiteral("Tavrion"); }
QString ControlPlugin::toolTip() const { return latin1(entry_.toolTip); }
QString ControlPlugin::whatsThis() const {
    // The full stop is added here, which is why the tool tips in the table end without one.
    QStringList parts{latin1(entry_.toolTip) + QLatin1Char('.')};
    // Empty parts are left out before joining, so no double spaces arise. For the TextBox row,
    // whose whatsThis is "", the result is the tool tip with its full stop, then one space and the
    // registry's summary if there is one.
    if (*entry_.whatsThis) parts << latin1(entry_.whatsThis);
    if (const QString s = summaryOf(entry_.progId); !s.isEmpty()) parts << s;
    return parts.join(QLatin1Char(' '));
}
QString ControlPlugin::includeFile() const { return latin1(entry_.header); }
QIcon ControlPlugin::icon() const { return designerIcon(entry_.icon); }
bool ControlPlugin::isContainer() const { return entry_.container; }

// Designer's widget box finds a widget by what it shows and by its class name: "Tavrion"
// before each name lets a search for it find them all.
QString ControlPlugin::domXml() const {
    using platform::units::twipsToPixels;
    // The order of the arg() calls matters, since each fills the lowest numbered markers still
    // left. The first call fills %1 to %3 together, including both uses of %2; the two numbers
    // then take %4 and %5, and the last call takes %6 to %8. Names must not contain a percent sign
    // followed by a digit, or a later call would replace it. The TextBox row's 1815 by 345 twips,
    // for example, gives 121 by 23 where a pixel is 15 twips.
    return QStringLiteral(
               "<ui language=\"c++\" displayname=\"Tavrion %1\">"
               "<widget class=\"%2\" name=\"%3\">"
               "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>%4</width><height>%5</height></rect></property>"
               "%6</widget>"
               "<customwidgets><customwidget><class>%2</class><extends>QWidget</extends>"
               "<header location=\"global\">%7</header><container>%8</container></customwidget></customwidgets>"
               "</ui>")
        .arg(latin1(entry_.displayName), latin1(entry_.className), latin1(entry_.objectName))
        .arg(twipsToPixels(entry_.widthTwips))
        .arg(twipsToPixels(entry_.heightTwips))
        .arg(latin1(entry_.properties), latin1(entry_.header), entry_.container ? QStringLiteral("1") : QStringLiteral("0"));
}

QWidget* ControlPlugin::createWidget(QWidget* parent) {
    QWidget* made = nullptr;
    // Only the form has no registry name, so it is constructed directly.
    if (!entry_.progId) {
        auto* form = new platform::Form(parent);
        // With Qt::Widget the form is embedded in its parent; window flags would make it a
        // separate top-level window even though it has a parent. Without a parent its flags stay
        // as the constructor set them.
        if (parent) form->setWindowFlags(Qt::Widget);   // Designer's form window holds it
        // User mode is the opposite of design time: a form made by a host that never called
        // initialize() behaves as a running one.
        form->setUserMode(!designTime_);
        made = form;
    } else {
        // The lookup relies on registerLibraryClasses() having run, which makeControlPlugins()
        // sees to before any plugin exists.
        platform::Control* c = platform::ClassRegistry::instance().create(latin1(entry_.progId), parent);
        // Only classes derived from UserControl take this step; for the others qobject_cast yields
        // null and the control is used as created.
        if (auto* u = qobject_cast<platform::UserControl*>(c)) u->restore(nullptr);   // a newly placed instance
        made = c;
    }
    // Comes last, when the control is complete. It changes only lines, whose end points then
    // follow the box Designer moves; other widgets pass through untouched.
    if (designTime_) adaptForDesigner(made);
    return made;
}

void ControlPlugin::initialize(QDesignerFormEditorInterface* core) {
    // Set before the check of core, so a null core still switches the plugin to design time and
    // isInitialized() reports true. The flag belongs to this plugin alone, and each one needs its
    // own call, while registerExtensions() ignores repeated calls for the same extension manager.
    designTime_ = true;
    if (core) registerExtensions(core);
}

// A new library of controls needs its registration call here as well as rows in the table, because
// createWidget() finds classes only by their registry names.
void registerLibraryClasses() {
    // The libraries publish their classes as they load; calling the registrations also keeps
    // every library linked to the plugin, which names them only by their registry names.
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    platform::registerReportClasses();
    button::registerButtonClasses();
    navigator::registerNavigatorClasses();
}

QList<QDesignerCustomWidgetInterface*> makeControlPlugins(QObject* parent) {
    // Must precede any use of the plugins: createWidget() and whatsThis() both look classes up in
    // the registry.
    registerLibraryClasses();
    QList<QDesignerCustomWidgetInterface*> out;
    // The reference matters: a loop variable held by value would leave each plugin with a dangling
    // entry. Each plugin is a child of parent, which deletes it; the returned list owns nothing,
    // so with a null parent the caller has to delete the plugins.
    for (const WidgetEntry& s : entries) out << new ControlPlugin(s, parent);
    return out;
}

}  // namespace tavrion_designer
