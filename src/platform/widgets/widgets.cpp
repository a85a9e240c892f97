/*
 * Publishes the widget classes in the shared ClassRegistry, so that a form can create a control
 * from its class name. For each class, add() bundles the name, the Qt meta-object, a factory and
 * the help texts into one ClassInfo. registerWidgetClasses() runs while the library loads and is
 * called again by widget constructors; a flag makes it take effect once.
 */
#include "platform/widgets/widgets.h"

#include "platform/host/class_registry.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"

namespace platform {

namespace {

// `summary` and `example` (a [[control]] block) are what the reference for form authors shows.
template <class T>
void add(const char* progId, const char* summary, const char* example) {
    // T must derive from Control, have a constructor taking the parent, and carry its own
    // Q_OBJECT: without that, staticMetaObject would be the base class's and the properties T
    // declares would be absent from it.
    ClassInfo info;
    info.progId = QString::fromLatin1(progId);
    info.meta = &T::staticMetaObject;
    // Only the recipe is stored; no widget is made until create is called. The lambda captures
    // nothing, as the type is fixed by T.
    info.create = [](QWidget* parent) -> Control* { return new T(parent); };
    info.summary = QString::fromUtf8(summary);
    // The examples hold accented text such as "Città", which Latin-1 decoding would garble; class
    // names are plain ASCII.
    info.example = QString::fromUtf8(example);
    ClassRegistry::instance().add(std::move(info));
}

}  // namespace

// This can run before a QApplication exists, and Qt widgets cannot be constructed without one.
// Anything added here must therefore only describe classes, not create controls.
void registerWidgetClasses() {
    static bool done = false;
    if (done) return;
    // Set before the work, so that a call made during registration returns at once instead of
    // adding the classes twice.
    done = true;
    qRegisterMetaType<PicturePtr>();
    // Everything inside the raw string reaches the form author, including the notes after '#' and
    // the line breaks. The block starts right after the opening parenthesis so that no blank line
    // precedes it.
    add<TextBox>("TextBox", "A text box of one line, or of several with `MultiLine`; bindable to a field.",
        R"([[control]]
Class = "TextBox"
Name = "txtNome"
Left = 1500
Top = 300
Width = 4000
Height = 345
DataSource = "Data1"   # the data control it is bound to
DataField = "Nome"     # the field it shows
MaxLength = 40         # 0: no limit
)");
    // The example pairs with the one for TextBox: the label ends at 240 + 1155 = 1395, just left
    // of the box at 1500, and both have their vertical middle at 472.5. Move one and the other
    // should follow.
    add<Label>("Label", "A caption on the form, optionally sized to its text; bindable to show a field. `Alignment` 0 left, 1 right, 2 centre; `BackStyle` 0 transparent, 1 opaque; `BorderStyle` 0 none, 1 fixed single.",
        R"([[control]]
Class = "Label"
Name = "lblNome"
Left = 240
Top = 345
Width = 1155
Height = 255
Caption = "Nome"
Alignment = 1          # right
BackStyle = 0          # transparent
)");
    add<ListBox>("ListBox", "A list of texts with one or many selected (`MultiSelect` 0 one, 1 simple, 2 extended), in one column or in `Columns` side by side; bindable.",
        R"([[control]]
Class = "ListBox"
Name = "lstCitta"
Left = 240
Top = 240
Width = 2400
Height = 1500
MultiSelect = 1        # a click selects or clears an entry
)");
    add<ComboBox>("ComboBox", "An editable drop-down (`Style` 0) or a drop-down list (`Style` 2); bindable.",
        R"([[control]]
Class = "ComboBox"
Name = "cboCitta"
Left = 1500
Top = 720
Width = 1800
Height = 315
Style = 2              # a drop-down list: the text is one of its entries
DataSource = "Data1"
DataField = "Città"
)");
    add<CheckBox>("CheckBox", "A check box: `Value` 0 unchecked, 1 checked, 2 grayed; bindable.",
        R"([[control]]
Class = "CheckBox"
Name = "chkPrivato"
Left = 1500
Top = 1140
Width = 1500
Height = 255
Caption = "&Privato"
Value = 1
)");
    // Value is true or false here, not a number as in CheckBox, which needs a third state for
    // grayed.
    add<OptionButton>("OptionButton", "An option button: those of one container exclude each other; bindable.",
        R"([[control]]
Class = "OptionButton"
Name = "optCasa"
Left = 240
Top = 240
Width = 1500
Height = 255
Caption = "&Casa"
Value = true
)");
    add<CommandButton>("CommandButton", "A push button; `Default` answers Enter on the form, `Cancel` Esc.",
        R"([[control]]
Class = "CommandButton"
Name = "cmdOK"
Left = 5400
Top = 2400
Width = 1215
Height = 375
Caption = "OK"
Default = true
)");
    add<Frame>("Frame", "A captioned group box that other controls are placed in (with `Container`).",
        R"([[control]]
Class = "Frame"
Name = "fraIndirizzo"
Left = 120
Top = 120
Width = 5000
Height = 1600
Caption = "Indirizzo"
)");
    // Equal Y values make the example horizontal: 7560 - 120 = 7440 twips, a little over five
    // inches at 1440 twips to the inch.
    add<Line>("Line", "A straight line between two points of its container, in twips. `BorderStyle` 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.",
        R"([[control]]
Class = "Line"
Name = "Line1"
X1 = 120
Y1 = 960
X2 = 7560
Y2 = 960
BorderColor = "&H00808080&"
)");
    add<Image>("Image", "Shows a bitmap or an icon, at its own size or stretched to the control.",
        R"([[control]]
Class = "Image"
Name = "imgLogo"
Left = 120
Top = 120
Width = 960
Height = 960
Stretch = true
BorderStyle = 1        # fixed single
# Picture = { File = "logo.png" }   # relative to the form file
)");
    // The example gives no Left, Top or Width because layoutAligned() sets them for an aligned
    // panel; only Height counts. The numbers in the summary must stay equal to the enums in
    // Panel3D.
    add<Panel3D>("Panel3D", "A container with raised or inset bevels and a centred caption; `Align` 0 none, 1 top, 2 bottom (an aligned panel spans its container's width); bevels 0 none, 1 inset, 2 raised.",
        R"([[control]]
Class = "Panel3D"
Name = "pnlStato"
Height = 375
Align = 2              # at the bottom, full width
BevelOuter = 1         # inset
Caption = "Pronto"
)");
    add<DropDownList>("DropDownList", "A drop-down list whose text is one of its entries (`Style` 2) or one the user may also type (`Style` 0).",
        R"([[control]]
Class = "DropDownList"
Name = "ddlFunzione"
Left = 120
Top = 540
Width = 1095
Height = 315
)");
    // The colour is written with the blue byte first, then green and red, so FF0000 is blue and
    // not red as in web notation.
    add<ClickLabel>("ClickLabel", "A caption that raises `Click` and shows, while hovered, that it can be clicked.",
        R"([[control]]
Class = "ClickLabel"
Name = "lblStampa"
Left = 5880
Top = 600
Width = 1530
Height = 195
Caption = "Stampa voci"
ForeColor = "&H00FF0000&"   # blue
Font = { Name = "DejaVu Sans", Size = 8, Bold = true }
)");
    // Alignment places the box here, while for Label it places the text and has a third value for
    // centre.
    add<Check3D>("Check3D", "A 3D check box, bevelled in the 3D colours: `Value` 0 unchecked, 1 checked, 2 grayed; `Alignment` 0 box on the left, 1 on the right; bindable.",
        R"([[control]]
Class = "Check3D"
Name = "chkAttivo"
Left = 240
Top = 240
Width = 1500
Height = 255
Caption = "&Attivo"
Value = 1
)");
    add<Option3D>("Option3D", "A 3D option button: those of one container exclude each other; bindable.",
        R"([[control]]
Class = "Option3D"
Name = "optCrescente"
Left = 240
Top = 600
Width = 1500
Height = 255
Caption = "&crescente"
Value = true
)");
    // The example's mask has five digit positions and no literals, so ClipText makes no difference
    // to it. With only 12 typed, the three empty positions become trailing blanks and are dropped,
    // and "12" is stored.
    add<MaskEdit>("MaskEdit", "A text box whose input follows a `Mask` (9 a digit required, 0 a digit permitted, A a letter, N a letter or digit, X any character); bindable, storing the literals too unless `ClipText`.",
        R"([[control]]
Class = "MaskEdit"
Name = "mskCap"
Left = 1500
Top = 1560
Width = 900
Height = 345
Mask = "00000"         # a postal code
)");
    // Text is written day first, as the box shows it, while the bound field gets ISO text:
    // 31/01/1990 is stored as 1990-01-31.
    add<DateEdit>("DateEdit", "A box for one date, shown as 31/01/2024, with a calendar that drops down; empty is NULL; bindable, storing ISO text.",
        R"([[control]]
Class = "DateEdit"
Name = "dtNato"
Left = 1500
Top = 1980
Width = 1500
Height = 345
Text = "31/01/1990"
)");
}

namespace {
// Loading the library publishes the classes, so that a form may name them before any widget
// exists. Every widget's constructor calls registerWidgetClasses(), which keeps this file in
// any program that makes widgets.
[[maybe_unused]] const bool registeredOnLoad = (registerWidgetClasses(), true);
}  // namespace

}  // namespace platform
