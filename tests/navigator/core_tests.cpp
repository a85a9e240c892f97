// The navigator's core: its widgets and their layout, its published interface, attaching on
// show, the lookups by name, the fixed size, persistence, and what it draws.
#include "navigator_fixture.h"

#include "common/errors.h"
#include "navigator/navrel_pictures.h"

#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/form_file.h"
#include "platform/host/property_bag.h"
#include "platform/host/units.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/line.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/panel_3d.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QRadioButton>
#include <QSignalSpy>

using namespace navtest;
using tavtest::errorOf;

namespace {

// Looks only at what already exists: a widget whose panel has not been built yet comes back null,
// which ThePanelsAreBuiltWhenFirstOpened relies on. An index of -1 stands for a widget that is not
// an element of a control array. Check the result before using it wherever a panel may still be
// unbuilt.
platform::Control* own(Navrel* nav, const char* name, int index = -1) {
    return nav->ownControls().find(QString::fromLatin1(name), index);
}

// Used for failure messages and to compare containers. NomeControllo gives an element with index
// above 0 as "name(index)", element 0 by its bare name, and an empty string for null, so a widget
// without a parent fails a comparison without crashing.
QString nameOf(const QWidget* w) { return Navrel::NomeControllo(w); }

}  // namespace

// Every widget with its kind, container, place, initial visibility and tooltip.
TEST_P(NavigatorTest, WidgetsAreLaidOutAsDesigned) {
    build();
    // Showing comes before the checks because attaching to the data control fills in the "5 voci"
    // tooltip that the table expects on Label1; without an attached data control that tooltip is
    // empty.
    show();
    nav->SSPanel3();   // builds both panels, the search panel first, as opening them does
    // One row per widget. The index is -1 outside control arrays, and the container is the
    // parent's name as nameOf() gives it.
    struct W {
        const char* name;
        int index;
        const char* kind;
        const char* container;
        int left, top, width, height;   // twips; a width of 0 is not checked (sized to its text)
        bool visible;
        const char* tooltip;
    };
    // Left and Top count from the container, not from the navigator: sdButton1(0) at top 60 lies
    // in SSPanel1 at top 1110, so it is drawn 1170 twips down. The visible column is the widget's
    // own setting: Label2 is listed as visible although the panel that holds it, SSPanel2, is
    // shut.
    const W table[] = {
        {"DBCR", -1, "platform::Data", "Navrel1", 780, 3480, 1275, 345, false, ""},
        {"CR", -1, "platform::Report", "Navrel1", 0, 0, 0, 0, false, ""},
        {"SSPanel2", -1, "platform::Panel3D", "Navrel1", 0, 0, 7620, 1095, false, ""},
        {"SSPanel3", -1, "platform::Panel3D", "Navrel1", 0, 1095, 7620, 1095, false, ""},
        {"SSPanel1", -1, "platform::Panel3D", "Navrel1", 0, 1110, 7620, 495, true, ""},
        {"sdButton1", 0, "button::axButton", "SSPanel1", 180, 60, 375, 375, true, "Primo (Ctrl+Home)"},
        {"sdButton1", 1, "button::axButton", "SSPanel1", 660, 60, 375, 375, true, "Indietro (PgUp)"},
        {"sdButton1", 2, "button::axButton", "SSPanel1", 1140, 60, 375, 375, true, "Avanti (PgDown)"},
        {"sdButton1", 3, "button::axButton", "SSPanel1", 1620, 60, 375, 375, true, "Ultimo (Ctrl+End)"},
        {"sdButton1", 6, "button::axButton", "SSPanel1", 2340, 60, 375, 375, true, "Aggiungi (Ctrl+N)"},
        {"sdButton1", 7, "button::axButton", "SSPanel1", 2820, 60, 375, 375, true, "Elimina (Ctrl+Shift+Del)"},
        {"sdButton1", 8, "button::axButton", "SSPanel1", 3480, 60, 375, 375, true, "Modifica (F2)"},
        {"sdButton1", 9, "button::axButton", "SSPanel1", 3960, 60, 375, 375, true, "Salva (Ctrl+S)"},
        {"sdButton1", 10, "button::axButton", "SSPanel1", 4440, 60, 375, 375, true, "Annulla (Esc)"},
        {"sdButton1", 4, "button::axButton", "SSPanel1", 5160, 60, 375, 375, true, "Cerca,ordina,stampa... (Ctrl+F)"},
        {"sdButton1", 5, "button::axButton", "SSPanel1", 5640, 60, 75, 375, false, ""},
        {"Label1", -1, "platform::Label", "SSPanel1", 5820, 120, 1635, 255, true, "5 voci"},
        {"Label2", -1, "platform::Label", "SSPanel2", 180, 240, 0, 0, true, ""},
        {"ComboBox1", -1, "platform::DropDownList", "SSPanel2", 120, 540, 1095, 315, true, ""},
        {"Label3", -1, "platform::Label", "SSPanel2", 1380, 240, 0, 0, false, ""},
        {"Label6", -1, "platform::Label", "SSPanel2", 1380, 240, 0, 0, false, ""},
        {"ComboBox2", -1, "platform::DropDownList", "SSPanel2", 1320, 540, 1575, 315, true, ""},
        {"Label4", -1, "platform::Label", "SSPanel2", 3060, 240, 0, 0, false, ""},
        {"Label7", -1, "platform::Label", "SSPanel2", 3060, 240, 0, 0, false, ""},
        {"Text1", -1, "platform::TextBox", "SSPanel2", 3060, 540, 1635, 315, false, ""},
        {"Option1", -1, "platform::OptionButton", "SSPanel2", 3060, 600, 0, 0, false, ""},
        {"Option2", -1, "platform::OptionButton", "SSPanel2", 4440, 600, 0, 0, false, ""},
        {"Label5", -1, "platform::Label", "SSPanel2", 4860, 60, 0, 0, false, ""},
        {"List1", -1, "platform::ListBox", "SSPanel2", 4800, 300, 2715, 615, false, ""},
        {"sdButton3", -1, "button::axButton", "SSPanel2", 7140, 60, 195, 195, true, "Chiudi e accetta la selezione"},
        {"sdButton2", -1, "button::axButton", "SSPanel2", 7380, 60, 195, 195, true, "Chiudi e ripristina il database"},
        {"Label8", -1, "platform::Label", "SSPanel3", 180, 120, 0, 0, true, ""},
        {"List2", -1, "platform::ListBox", "SSPanel3", 120, 360, 5535, 615, true, "Per tutte le voci non occorre selezionare..."},
        {"OACLabel1", -1, "platform::ClickLabel", "SSPanel3", 5880, 600, 1530, 195, true, "Anteprima di stampa"},
        {"sdButton4", -1, "button::axButton", "SSPanel3", 7380, 60, 195, 195, true, "Chiudi sezione di stampa"},
    };
    for (const W& w : table) {
        platform::Control* c = own(nav, w.name, w.index);
        // Stops the test at a missing widget, since the checks below dereference it.
        ASSERT_TRUE(c) << w.name << "(" << w.index << ")";
        const std::string who = nameOf(c).toStdString();
        // The class name is compared in full, namespace included, so a widget replaced by one of a
        // derived class with its own meta-object would be noticed.
        EXPECT_STREQ(c->metaObject()->className(), w.kind) << who;
        EXPECT_EQ(nameOf(c->parentWidget()), QString::fromLatin1(w.container)) << who;
        // The object name keeps the index even for element 0, "sdButton1(0)", whereas
        // NomeControllo shortens element 0 to the bare name. The two spellings are not
        // interchangeable.
        EXPECT_EQ(c->objectName(), w.index >= 0 ? QStringLiteral("%1(%2)").arg(QLatin1String(w.name)).arg(w.index)
                                                : QString::fromLatin1(w.name));
        EXPECT_EQ(c->Left(), w.left) << who;
        EXPECT_EQ(c->Top(), w.top) << who;
        // A label that sizes itself to its text has no width that holds for different fonts, so
        // the rows with width 0 are checked for place only.
        if (w.width) {
            EXPECT_EQ(c->Width(), w.width) << who;
            EXPECT_EQ(c->Height(), w.height) << who;
        }
        EXPECT_EQ(c->Visible(), w.visible) << who;
        EXPECT_EQ(c->ToolTipText(), QString::fromUtf8(w.tooltip)) << who;
    }
    // The option buttons are as wide as designed, or as their captions need in this platform's font,
    // and never reach what lies to their right.
    for (auto [name, designed, right] : {std::tuple{"Option1", 1035, 4440}, std::tuple{"Option2", 1335, 7140}}) {
        auto* o = qobject_cast<platform::OptionButton*>(own(nav, name));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->Height(), 195) << name;
        EXPECT_GE(o->Width(), designed) << name;
        // Width() is in twips and sizeHint() in pixels, so the width is converted before the two
        // are compared.
        EXPECT_GE(platform::units::twipsToPixels(o->Width()), o->radioButton()->sizeHint().width()) << name;
        // The limit is the left edge of the neighbour: 4440 is where Option2 starts and 7140 where
        // sdButton3 starts. At its designed width Option1 ends at 3060 + 1035 = 4095, which leaves
        // 345 twips for a wider font.
        EXPECT_LT(o->Left() + o->Width(), right) << name;
    }
    // Nothing else: the table lists every widget but the separators, which follow.
    EXPECT_EQ(nav->ownControls().Count(), int(std::size(table)) + 6);
    // The navigator's widgets are its own, never the form's.
    for (platform::Control* c : form->controls().all()) EXPECT_NE(c->parentWidget(), nav->SSPanel1());
}

TEST_P(NavigatorTest, LabelsListsColoursAndPointers) {
    // The form is deliberately not shown: the status line has to be empty below, and attaching to
    // the data control would write a record position into it.
    build();
    nav->SSPanel3();
    struct Caption { const char* name; const char* text; };
    for (const Caption& l : {Caption{"Label2", "Funzione"}, Caption{"Label3", "nella voce"}, Caption{"Label6", "secondo la voce"},
                             Caption{"Label4", "il testo...."}, Caption{"Label7", "in senso...."}, Caption{"Label5", "Risultati ricerca..."},
                             Caption{"Label8", "Seleziona le voci da stampare..."}}) {
        auto* label = qobject_cast<platform::Label*>(own(nav, l.name));
        ASSERT_TRUE(label) << l.name;
        EXPECT_EQ(label->Caption(), QString::fromUtf8(l.text));
        EXPECT_TRUE(label->AutoSize()) << l.name;
        EXPECT_EQ(label->BackStyle(), 0) << l.name;
    }
    platform::Label* status = nav->Label1();
    EXPECT_EQ(status->Alignment(), 2);
    EXPECT_EQ(status->BackStyle(), 0);
    EXPECT_EQ(status->Caption(), QString());
    EXPECT_EQ(nav->BackColor(), 0x00C0C0C0u);

    for (const char* yellow : {"Text1", "List1", "List2"}) {
        EXPECT_EQ(own(nav, yellow)->BackColor(), 0x00C0FFFFu) << yellow;
        EXPECT_EQ(own(nav, yellow)->ForeColor(), 0x00FF0000u) << yellow;
    }
    for (const char* option : {"Option1", "Option2"}) {
        EXPECT_EQ(own(nav, option)->BackColor(), 0x00C0C0C0u) << option;
        EXPECT_EQ(own(nav, option)->ForeColor(), 0u) << option;
    }
    EXPECT_EQ(qobject_cast<platform::OptionButton*>(own(nav, "Option1"))->Caption(), QStringLiteral("crescente"));
    EXPECT_EQ(qobject_cast<platform::OptionButton*>(own(nav, "Option2"))->Caption(), QStringLiteral("decrescente"));
    for (const char* hand : {"List1", "Option1", "Option2", "List2"}) EXPECT_EQ(own(nav, hand)->MousePointer(), 99) << hand;
    auto* list1 = qobject_cast<platform::ListBox*>(own(nav, "List1"));
    auto* list2 = qobject_cast<platform::ListBox*>(own(nav, "List2"));
    EXPECT_EQ(list1->Columns(), 5);
    EXPECT_EQ(list2->Columns(), 3);
    EXPECT_EQ(list2->MultiSelect(), 1);
    // Building the search panel does not fill its function list. The three entries appear when the
    // panel is opened through button 4, as ThePanelsAreBuiltWhenFirstOpened shows.
    EXPECT_EQ(nav->ComboBox1()->ListCount(), 0);

    auto* print = qobject_cast<platform::ClickLabel*>(own(nav, "OACLabel1"));
    EXPECT_EQ(print->Caption(), QStringLiteral("Stampa voci"));
    // These two are the decimal spellings of colours used above: 12632256 is 0x00C0C0C0 and
    // 16711680 is 0x00FF0000.
    EXPECT_EQ(print->BackColor(), 12632256u);
    EXPECT_EQ(print->ForeColor(), 16711680u);
    EXPECT_EQ(print->Font().family(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(print->Font().pointSizeF(), 8.25);
    EXPECT_TRUE(print->Font().bold());

    // A separator is a dark and a light vertical line with the same index, the light one 60 twips
    // to the right, which is 4 pixels at 15 twips each. The indexes are taken from left to right
    // on the toolbar, which is not their numeric order.
    for (int i : {1, 2, 0}) {
        auto* dark = qobject_cast<platform::Line*>(own(nav, "Line1", i));
        auto* light = qobject_cast<platform::Line*>(own(nav, "Line2", i));
        ASSERT_TRUE(dark && light) << i;
        EXPECT_EQ(dark->BorderColor(), 0x00808080u);
        EXPECT_EQ(light->BorderColor(), 0x00FFFFFFu);
        EXPECT_EQ(light->X1(), dark->X1() + 60);
        for (platform::Line* l : {dark, light}) {
            EXPECT_EQ(l->X1(), l->X2());
            EXPECT_EQ(l->Y1(), 60);
            EXPECT_EQ(l->Y2(), 420);
        }
    }
    // Each pair stands in a gap between button groups. Button 3 ends at 1620 + 375 = 1995 and
    // button 6 starts at 2340, so lines at 2160 and 2220 fit between them. Moving a button in the
    // layout table means checking these places too.
    EXPECT_EQ(qobject_cast<platform::Line*>(own(nav, "Line1", 1))->X1(), 2160);
    EXPECT_EQ(qobject_cast<platform::Line*>(own(nav, "Line1", 2))->X1(), 3300);
    EXPECT_EQ(qobject_cast<platform::Line*>(own(nav, "Line1", 0))->X1(), 4980);

    // The state before any attaching. Showing the form replaces Connect and DatabaseName with
    // those of the attached data control, while RecordSource stays empty, as
    // ShowAttachesByNameRegardlessOfCase checks.
    platform::Data* dbcr = nav->DBCR();
    EXPECT_EQ(dbcr->Connect(), QStringLiteral("Access"));
    EXPECT_EQ(dbcr->Caption(), QStringLiteral("Data1"));
    EXPECT_EQ(dbcr->RecordSource(), QString());
    EXPECT_FALSE(dbcr->Exclusive());
    EXPECT_FALSE(dbcr->ReadOnly());
}

// Most forms never open the panels: each is built the first time it opens, the search panel by
// the toolbar's button 4 and the print panel by "Stampa", and then kept.
TEST_P(NavigatorTest, ThePanelsAreBuiltWhenFirstOpened) {
    build();
    show();
    // The lookup has to go through own(): the accessors SSPanel2() and SSPanel3() build their
    // panels on call, so using one here would create the very widgets whose absence is tested.
    for (const char* name : {"SSPanel2", "Text1", "List1", "sdButton2", "SSPanel3", "List2", "OACLabel1", "CR"})
        EXPECT_EQ(own(nav, name), nullptr) << name;
    click(4);
    auto* panel2 = own(nav, "SSPanel2");
    ASSERT_TRUE(panel2);
    EXPECT_TRUE(panel2->isVisible());
    EXPECT_TRUE(own(nav, "Text1") && own(nav, "sdButton3"));
    EXPECT_EQ(own(nav, "SSPanel3"), nullptr);
    EXPECT_EQ(nav->ComboBox1()->ListCount(), 3);
    // Setting the text of the function list counts as choosing the entry. It builds and opens the
    // print panel and shuts the search panel at the same time.
    nav->ComboBox1()->setText(QStringLiteral("Stampa"));
    auto* panel3 = own(nav, "SSPanel3");
    ASSERT_TRUE(panel3);
    EXPECT_TRUE(panel3->isVisible());
    EXPECT_FALSE(panel2->isVisible());
    EXPECT_EQ(own(nav, "List2")->parentWidget(), panel3);
    EXPECT_TRUE(own(nav, "CR"));
    // Stacked from the top, the search panel first: the print panel below its place.
    EXPECT_EQ(panel3->Top(), 0);
    // The accessor hands back the panel that the click built, not a second one.
    EXPECT_EQ(panel2, nav->SSPanel2());
    // A panel that is already there is not built again, so the number of widgets must stay the
    // same across this call.
    const int count = nav->ownControls().Count();
    nav->SSPanel3();
    EXPECT_EQ(nav->ownControls().Count(), count);
}

// The status line names no control: its captions look up no buddy and name nothing.
TEST_P(NavigatorTest, TheStatusLineNamesNoControl) {
    build();
    show();
    // The search panel is built before the click, so that its widgets exist while the status text
    // changes and could wrongly take it as their accessible name. It also keeps own() from
    // returning null in the loop below.
    nav->SSPanel2();
    EXPECT_TRUE(nav->Label1()->isStatusLine());
    EXPECT_EQ(nav->Label1()->buddy(), nullptr);
    click(2);
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 2"));
    for (platform::Control* c : {own(nav, "Text1"), own(nav, "ComboBox1"), own(nav, "ComboBox2"), own(nav, "List1")})
        EXPECT_NE(c->accessibleName(), QStringLiteral("Voce n° 2")) << qPrintable(c->objectName());
}

TEST_P(NavigatorTest, TheFlatButtonsAndTheirPictures) {
    build();
    // Covers all eleven elements, the hidden element 5 included, which has a picture and colours
    // like the others.
    for (int i = 0; i < Navrel::ButtonCount; ++i) {
        button::axButton* b = nav->sdButton1(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(b->Style(), 0);
        EXPECT_EQ(b->BackColor(), 0x00C0C0C0u);
        EXPECT_EQ(b->MaskColor(), 0x8000000Fu);
        EXPECT_TRUE(b->ShowFlatGrey());
        EXPECT_EQ(b->Font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);
        EXPECT_EQ(b->Caption(), QString());
        // The lines below read through the picture, so a missing one ends the test here.
        ASSERT_TRUE(b->Picture());
        const QImage& img = b->Picture()->image();
        EXPECT_EQ(img.size(), QSize(16, 16));
        EXPECT_EQ(b->Picture()->Type(), platform::Picture::Bitmap);
        // On light grey, in the 16 colours of the standard palette, and not all background.
        QSet<QRgb> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) colours.insert(img.pixel(x, y) & 0xFFFFFF);
        // The mask drops the alpha byte, so only red, green and blue are compared. The corner
        // pixel must be the grey ground, and at least three different colours show that something
        // is drawn on it.
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xC0C0C0u);
        EXPECT_GE(colours.size(), 3);
        for (QRgb c : colours)
            for (int ch : {qRed(c), qGreen(c), qBlue(c)}) EXPECT_TRUE(ch == 0 || ch == 128 || ch == 192 || ch == 255) << std::hex << c;
        // Only Salva (9) and Annulla (10) start disabled, and this holds already before the form
        // is shown. The hidden element 5 reports itself enabled here.
        EXPECT_EQ(b->Enabled(), i != 9 && i != 10);
    }
    // The hidden element borrows the picture of element 0. That is why the eleven buttons count
    // only ten different picture objects below.
    EXPECT_EQ(nav->sdButton1(5)->Picture(), nav->sdButton1(0)->Picture());
    QSet<const platform::Picture*> distinct;
    for (int i = 0; i < Navrel::ButtonCount; ++i) distinct.insert(nav->sdButton1(i)->Picture().get());
    EXPECT_EQ(distinct.size(), 10);

    nav->SSPanel3();   // the panels' close buttons
    for (const char* name : {"sdButton2", "sdButton3", "sdButton4"}) {
        auto* b = qobject_cast<button::axButton*>(own(nav, name));
        SCOPED_TRACE(name);
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->ShowFlatGrey());
        EXPECT_EQ(b->BackColor(), 0x00C0C0C0u);
        EXPECT_EQ(b->MaskColor(), 0x8000000Fu);
        EXPECT_EQ(b->Picture()->image().size(), QSize(8, 9));
    }
    // The two buttons that close without accepting a selection, sdButton2 and sdButton4, share the
    // cross; sdButton3, which accepts the selection, has the bar. The comparison needs the picture
    // functions to give an equal PicturePtr on each call.
    EXPECT_EQ(qobject_cast<button::axButton*>(own(nav, "sdButton2"))->Picture(), navigator::closeCrossPicture());
    EXPECT_EQ(qobject_cast<button::axButton*>(own(nav, "sdButton4"))->Picture(), navigator::closeCrossPicture());
    EXPECT_EQ(qobject_cast<button::axButton*>(own(nav, "sdButton3"))->Picture(), navigator::closeBarPicture());
}

// The navigator draws its toolbar, not its panels, in its fixed 7620 x 1605 twips.
TEST_P(NavigatorTest, ItDrawsItsToolbarInItsOwnSize) {
    build();
    show();
    // The fixed pixel format gives plain red, green and blue values to compare, whatever format
    // the grabbed pixmap had.
    const QImage shot = nav->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // At 15 twips to the pixel, 7620 / 15 = 508 and 1605 / 15 = 107. The pixel coordinates below
    // rest on this scale, so a mismatch stops the test.
    ASSERT_EQ(shot.size(), QSize(508, 107));
    const int toolbarTop = 1110 / 15;
    // Above the toolbar the surface is light grey: the panels are shut.
    for (int y = 0; y < toolbarTop; ++y)
        for (int x = 0; x < shot.width(); ++x) ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, 0xC0C0C0u) << x << "," << y;
    // Every visible button shows its picture: pixels other than the face inside its square.
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        // geometry() counts from SSPanel1, which starts at the left edge and 74 pixels down.
        // Button 0 at 180, 60 twips is therefore found at pixel 12, 4 + 74 = 78, in a square of 25
        // by 25 pixels.
        const QRect r = nav->sdButton1(i)->geometry().translated(0, toolbarTop);
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ink += (shot.pixel(x, y) & 0xFFFFFF) != 0xC0C0C0u;
        EXPECT_GT(ink, 10) << i;
    }
    // The separators: dark, then light one pixel... four pixels to the right.
    EXPECT_EQ(shot.pixel(2160 / 15, toolbarTop + 10) & 0xFFFFFF, 0x808080u);
    // Pixel columns 144 and 148, read at row 74 + 10 = 84. The lines run from 60 to 420 twips
    // inside the toolbar, that is from 4 to 28 pixels below its top, so row 10 crosses them.
    EXPECT_EQ(shot.pixel(2220 / 15, toolbarTop + 10) & 0xFFFFFF, 0xFFFFFFu);
    // The status text, in the status line's box.
    const QRect status = nav->Label1()->geometry().translated(0, toolbarTop);
    // The grey ground has a brightness of 192, well above the limit of 96, so only the strokes of
    // the text are counted. There is text to find because show() attached the navigator and the
    // status line holds a record position.
    int dark = 0;
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x <= status.right(); ++x) dark += qGray(shot.pixel(x, y)) < 96;
    EXPECT_GT(dark, 20);
}

// --- the published interface --------------------------------------------------------------------

TEST(NavrelInterface, MembersAndEventsInOrderWithTheirNumbers) {
    // The registry knows the class only after registration, so this has to come before the lookup.
    // The name is given in lower case here and as "Tavrion.Navrel" in the form file further down;
    // both find the class.
    registerAll();
    const platform::ClassInfo* info = platform::ClassRegistry::instance().find(QStringLiteral("tavrion.navrel"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->userControl);
    EXPECT_TRUE(info->creatable);
    EXPECT_EQ(info->defaultInterface, QStringLiteral("_Navrel"));
    EXPECT_EQ(info->eventInterface, QStringLiteral("__Navrel"));
    QStringList members, events;
    // Events are written with decimal numbers and the other members with eight hexadecimal digits,
    // as the expected lists spell them. Those lists are compared as a whole, so a member that is
    // moved, renamed or renumbered fails the test just as a missing one does.
    for (const platform::MemberInfo& m : info->members) {
        if (m.kind == platform::MemberInfo::Event) events << QStringLiteral("%1=%2").arg(m.name).arg(m.dispid);
        else members << QStringLiteral("%1=%2").arg(m.name).arg(quint32(m.dispid), 8, 16, QLatin1Char('0'));
    }
    EXPECT_EQ(members, (QStringList{"ControlliDisattivati=40030002", "TrovaDBControlli=60030001", "NomeDB=68030000",
                                    "LeggiDB=60030012", "DisattivaDBControlli=60030013", "AttivaDBControlli=60030014"}));
    EXPECT_EQ(events, (QStringList{"BeforeMoveNext=1", "AfterMoveNext=2", "BeforeMovePrevious=3", "AfterMovePrevious=4",
                                   "BeforeMoveLast=5", "AfterMoveLast=6", "BeforeMoveFirst=7", "AfterMoveFirst=8",
                                   "AfterDelete=9", "BeforeDelete=10", "AfterButton=11", "BeforeUpdate=12", "AfterUpdate=13",
                                   "BeforeAdd=14", "AfterAdd=15", "BeforeEdit=16", "AfterEdit=17"}));
    // Each event is a signal of that name; only AfterButton has a parameter, a 16-bit integer
    // passed by reference.
    const QMetaObject* meta = &Navrel::staticMetaObject;
    for (const platform::MemberInfo& m : info->members) {
        if (m.kind != platform::MemberInfo::Event) continue;
        // indexOfSignal() needs the exact signature without spaces and returns -1 when nothing
        // matches. A signal that gained or lost a parameter is therefore caught as well, and the
        // assertion keeps method(i) from being called with -1.
        const QByteArray sig = m.name == QLatin1String("AfterButton") ? QByteArray("AfterButton(qint16&)") : m.name.toLatin1() + "()";
        const int i = meta->indexOfSignal(sig.constData());
        ASSERT_GE(i, 0) << sig.constData();
        if (m.name == QLatin1String("AfterButton")) {
            // The parameter's name is part of what is checked, so renaming it in the signal's
            // declaration breaks this test.
            EXPECT_EQ(meta->method(i).parameterNames(), QList<QByteArray>{"Index"});
        }
    }
}

TEST_P(NavigatorTest, ThePublishedMembersByName) {
    build();
    // Members are found by name in any letter case, here all lower case. The form has not been
    // shown, so the value read is the one build() stored, with nothing attached yet.
    EXPECT_EQ(platform::getProperty(nav, QStringLiteral("nomedb")).toString(), QStringLiteral("Data1"));
    EXPECT_FALSE(platform::getProperty(nav, QStringLiteral("ControlliDisattivati")).toBool());
    platform::setProperty(nav, QStringLiteral("ControlliDisattivati"), true);
    EXPECT_TRUE(nav->ControlliDisattivati());
    // Writing NomeDB stores it unchanged, tells the container, and attaches nothing.
    QSignalSpy changed(nav, &platform::UserControl::propertyChanged);
    platform::setProperty(nav, QStringLiteral("NomeDB"), QStringLiteral(" nessuno "));
    EXPECT_EQ(nav->NomeDB(), QStringLiteral(" nessuno "));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("NomeDB"));
    EXPECT_EQ(nav->DatiDB(), nullptr);
    // The locking methods only set the flag so far.
    platform::callMethod(nav, QStringLiteral("DisattivaDBControlli"));
    EXPECT_TRUE(nav->ControlliDisattivati());
    platform::callMethod(nav, QStringLiteral("AttivaDBControlli"));
    EXPECT_FALSE(nav->ControlliDisattivati());
}

// --- attaching on show --------------------------------------------------------------------------

TEST_P(NavigatorTest, ShowAttachesByNameRegardlessOfCase) {
    build(QStringLiteral("Contatti"), QStringLiteral("data1"));
    show();
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_EQ(status(), QStringLiteral("Voce n° 1"));
    // The report reads the same database: the file, or the same server.
    EXPECT_EQ(nav->DBCR()->DatabaseName(), data->DatabaseName());
    EXPECT_EQ(nav->DBCR()->Connect(), data->Connect());
    EXPECT_EQ(nav->DBCR()->RecordSource(), QString());

    // A name written later takes effect at the next show, and only then.
    auto* other = form->add<platform::Data>(QStringLiteral("Data2"));
    other->setDatabaseName(QStringLiteral("altro.sqlite"));
    nav->setNomeDB(QStringLiteral("DATA2"));
    EXPECT_EQ(nav->DatiDB(), data);
    // Hiding and showing the navigator repeats the attaching, since the name is resolved on show
    // and not in setNomeDB(). The other attaching tests use the same pair of calls.
    nav->hide();
    nav->show();
    EXPECT_EQ(nav->DatiDB(), other);
    // No record set there: the status line keeps its text and DBCR its database.
    EXPECT_EQ(status(), QStringLiteral("Voce n° 1"));
    EXPECT_EQ(nav->DBCR()->DatabaseName(), data->DatabaseName());
    EXPECT_EQ(nav->DBCR()->Connect(), data->Connect());
}

TEST_P(NavigatorTest, ShowFindsTheElementsOfAControlArray) {
    // The fixture's build() makes a single data control, so this test sets up its own array.
    // Elements 0 and 1 read Contatti and element 2 the empty Vuota, which makes the status text
    // tell them apart.
    QList<platform::Data*> arr;
    for (int i = 0; i < 3; ++i) {
        auto* d = form->add<platform::Data>(QStringLiteral("Data1"), i);
        store.point(d);
        d->setRecordSource(i == 2 ? QStringLiteral("Vuota") : QStringLiteral("Contatti"));
        arr << d;
    }
    nav = placeNavrel(QStringLiteral("Data1"));
    show();
    // The order of the cases matters, because a name that matches nothing clears DatiDB but leaves
    // the status text alone. "Data1(0)" thus still shows the "Voce n° 1" written for "Data1(1)".
    // Element 0 answers only to the bare name, and a blank before the bracket spoils the match.
    struct Case { const char* name; platform::Data* expected; const char* status; };
    const Case cases[] = {
        {"Data1", arr[0], "Voce n° 1"}, {"data1(2)", arr[2], "Archivio vuoto"},
        {"Data1(1)", arr[1], "Voce n° 1"}, {"Data1(0)", nullptr, "Voce n° 1"},
        {"Data1 (1)", nullptr, "Voce n° 1"},
    };
    for (const Case& c : cases) {
        nav->setNomeDB(QString::fromLatin1(c.name));
        nav->hide();
        nav->show();
        EXPECT_EQ(nav->DatiDB(), c.expected) << c.name;
        EXPECT_EQ(status(), QString::fromUtf8(c.status)) << c.name;
    }
    // NomeControllo spells an element the way NomeDB expects it, so its result can be stored there
    // and will be found on the next show. Null and objects that are not controls give an empty
    // name.
    EXPECT_EQ(Navrel::NomeControllo(arr[0]), QStringLiteral("Data1"));
    EXPECT_EQ(Navrel::NomeControllo(arr[2]), QStringLiteral("Data1(2)"));
    EXPECT_EQ(Navrel::NomeControllo(nullptr), QString());
    QObject plain;
    EXPECT_EQ(Navrel::NomeControllo(&plain), QString());
}

TEST_P(NavigatorTest, ShowWithAnEmptyNomeDBAttachesNothing) {
    build(QStringLiteral("Contatti"), QString());
    show();
    EXPECT_EQ(nav->DatiDB(), nullptr);
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(nav->DBCR()->DatabaseName(), QString());
    EXPECT_EQ(nav->Label1()->ToolTipText(), QString());
}

TEST_P(NavigatorTest, ShowNamingAnotherKindOfControlKeepsTheDataControl) {
    build(QStringLiteral("Contatti"), QStringLiteral("txtNome"));
    show();
    // Nothing was attached before, so there is nothing to keep. The second half starts from an
    // attached Data1 and shows that naming a text box leaves it attached, unlike a name that
    // matches no control, which clears DatiDB.
    EXPECT_EQ(nav->DatiDB(), nullptr);
    EXPECT_EQ(status(), QString());
    nav->setNomeDB(QStringLiteral("Data1"));
    nav->hide();
    nav->show();
    ASSERT_EQ(nav->DatiDB(), data);
    nav->setNomeDB(QStringLiteral("TXTCOGNOME"));
    // A marker text the navigator would not write itself: if it is still there after the next
    // show, the status line was not touched.
    nav->Label1()->setCaption(QStringLiteral("invariato"));
    nav->hide();
    nav->show();
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_EQ(status(), QStringLiteral("invariato"));
}

// Show attaches silently, but a NomeDB that names no data control is told once as the form
// opens, on a line of its own: the lead-in of the bound controls' mistakes is not about it.
TEST_P(NavigatorTest, ANomeDBThatNamesNoDataControlIsToldWhenTheFormOpens) {
    const QString leadIn = QStringLiteral("Some controls of this form are bound to what does not exist");
    // A null in told means that no message may appear. Names in another letter case and an empty
    // name are accepted silently; "Data1(0)" gets an extra hint because element 0 is written
    // without its index.
    struct Case { const char* nomeDB; const char* told; };
    const Case cases[] = {
        {"Data1", nullptr},
        {"DATA1", nullptr},
        {"", nullptr},
        {"Dati1", "Navrel1 names the data control 'Dati1' in its NomeDB, which is no data control of this form, so its "
                  "toolbar has no records to work on."},
        {"txtNome", "Navrel1 names the data control 'txtNome' in its NomeDB, which is no data control of this form, so "
                    "its toolbar has no records to work on."},
        {"Data1(0)", "Navrel1 names the data control 'Data1(0)' in its NomeDB, which is no data control of this form "
                     "(element 0 of a control array is named 'Data1'), so its toolbar has no records to work on."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nomeDB);
        // The message comes once per opening of a form, so each case needs a fresh one. The count
        // is taken after build() and just before show(), which leaves earlier messages out.
        newForm();
        build(QStringLiteral("Contatti"), QString::fromLatin1(c.nomeDB));
        const int before = int(box->shown.size());
        show();
        ASSERT_EQ(int(box->shown.size()) - before, c.told ? 1 : 0);
        if (!c.told) continue;
        EXPECT_EQ(box->shown.back().prompt, QString::fromUtf8(c.told));
        nav->hide();
        nav->show();
        EXPECT_EQ(int(box->shown.size()) - before, 1);   // once per opening of the form
    }
    // Beside a bound control's mistake: the navigator's line first, then the lead-in and its lines.
    newForm();
    build(QStringLiteral("Contatti"), QStringLiteral("Dati1"));
    email->setDataField(QStringLiteral("Mail"));
    box->shown.clear();
    show();
    ASSERT_EQ(box->shown.size(), 1);
    const QStringList lines = box->shown[0].prompt.split(u'\n');
    // At least four lines are needed for the checks by position: the navigator's line, a blank
    // one, the lead-in, and the first mistake of a bound control.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Navrel1 names the data control 'Dati1'"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(leadIn)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("txtEmail"))) << lines[3].toStdString();

    newForm();
    // Design mode is set before the form is built and shown, so that the opening already happens
    // under it.
    form->setUserMode(false);   // nothing is told in the designer
    build(QStringLiteral("Contatti"), QStringLiteral("Dati1"));
    const int before = int(box->shown.size());
    show();
    EXPECT_EQ(int(box->shown.size()), before);
}

TEST_P(NavigatorTest, ShowOverAnEmptySetOrNoneAndInTheDesigner) {
    build(QStringLiteral("Vuota"));
    show();
    EXPECT_EQ(status(), QStringLiteral("Archivio vuoto"));

    newForm();
    build(QStringLiteral("Manca"));   // the data control fails to open: it has no record set
    show();
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(nav->DBCR()->DatabaseName(), QString());
    EXPECT_EQ(box->shown.size(), 1);   // the data control's own complaint, not the navigator's

    // At design time the data control stays closed; the navigator attaches all the same.
    newForm();
    // With the data control closed there is no record set to describe, hence an attached DatiDB
    // together with an empty status line.
    form->setUserMode(false);
    build();
    show();
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_EQ(status(), QString());
}

// --- lookups for the property page ---------------------------------------------------------------

TEST_P(NavigatorTest, TrovaDBControlliListsTheDataControlsEachTimeAfterWhatTheListHeld) {
    build();
    for (int i = 0; i < 3; ++i) form->add<platform::Data>(QStringLiteral("Arr"), i);
    auto* list = form->add<platform::ListBox>(QStringLiteral("List1"));
    list->AddItem(QStringLiteral("prima"));
    // The first call goes by name through the dispatcher, the second directly. Both append, so the
    // list grows from 1 to 1 + 4 + 4 = 9 entries, with element 0 of Arr listed as plain "Arr".
    platform::callMethod(nav, QStringLiteral("TrovaDBControlli"), {QVariant::fromValue<QObject*>(list)});
    nav->TrovaDBControlli(list);
    QStringList items;
    for (int i = 0; i < list->ListCount(); ++i) items << list->List(i);
    EXPECT_EQ(items, (QStringList{"prima", "Data1", "Arr", "Arr(1)", "Arr(2)", "Data1", "Arr", "Arr(1)", "Arr(2)"}));
    // A list without AddItem, or none at all, fails to the caller.
    EXPECT_EQ(errorOf([&] { nav->TrovaDBControlli(nome); }), platform::ErrNotSupported);
    EXPECT_EQ(errorOf([&] { nav->TrovaDBControlli(nullptr); }), platform::ErrObjectNotSet);
}

TEST_P(NavigatorTest, LeggiDBReadsTheDatabaseAndRecordSourceOfTheNamedControl) {
    build();
    auto* txt = form->add<platform::TextBox>(QStringLiteral("Text2"));
    auto* txt1 = form->add<platform::TextBox>(QStringLiteral("Text3"));
    platform::callMethod(nav, QStringLiteral("LeggiDB"),
                         {QStringLiteral("DATA1"), QVariant::fromValue<QObject*>(txt), QVariant::fromValue<QObject*>(txt1)});
    // The file, or the server's Connect.
    EXPECT_EQ(txt->Text(), onServer() ? store.uri() : QStringLiteral("contatti.sqlite"));
    EXPECT_EQ(txt1->Text(), QStringLiteral("Contatti"));
    // Known texts are put in so that the two failing calls can be shown to leave both boxes as
    // they were: joined, they must still read "ab".
    txt->setText(QStringLiteral("a"));
    txt1->setText(QStringLiteral("b"));
    EXPECT_EQ(errorOf([&] { nav->LeggiDB(QStringLiteral("Data9"), txt, txt1); }), platform::ErrObjectNotSet);
    // A control of any kind qualifies; one without a database fails reading it.
    EXPECT_EQ(errorOf([&] { nav->LeggiDB(QStringLiteral("txtNome"), txt, txt1); }), platform::ErrNotSupported);
    EXPECT_EQ(txt->Text() + txt1->Text(), QStringLiteral("ab"));
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data1"));
    // LeggiDB only looks the named control up. It neither changes NomeDB nor attaches anything.
    EXPECT_EQ(nav->DatiDB(), nullptr);
}

// --- size and persistence -------------------------------------------------------------------------

TEST_P(NavigatorTest, EveryResizeReturnsToTheFixedSize) {
    build();
    auto fixed = [&] { return nav->Width() == 7620 && nav->Height() == 1605; };
    EXPECT_TRUE(fixed());
    // Each way of changing the size is tried in turn: the width setter, a move with a size, the
    // Height property by name, and after show() Qt's own resize() in pixels, which sends its
    // resize event at once to a visible widget.
    nav->setWidth(1000);
    EXPECT_TRUE(fixed());
    nav->move(0, 0, 9000, 9000);
    EXPECT_TRUE(fixed());
    platform::setProperty(nav, QStringLiteral("Height"), 300);
    EXPECT_TRUE(fixed());
    show();
    nav->resize(20, 20);
    EXPECT_TRUE(fixed());
    // Bringing the size back must not shift the toolbar from its place at the bottom of the
    // navigator.
    EXPECT_EQ(nav->SSPanel1()->Top(), 1110);
}

TEST_P(NavigatorTest, OnlyNomeDBIsSavedAndRestored) {
    build();
    platform::PropertyBag bag;
    // The flag is set away from its default, so that it would turn up in the bag if it were saved.
    // Only one entry is expected all the same.
    nav->setControlliDisattivati(true);
    nav->save(bag);
    ASSERT_EQ(bag.entries().size(), 1);
    EXPECT_EQ(bag.entries()[0].key, QStringLiteral("NomeDB"));
    EXPECT_EQ(bag.entries()[0].value.toString(), QStringLiteral("Data1"));

    auto* fresh = form->add<Navrel>(QStringLiteral("Navrel2"));
    fresh->restore(&bag);
    EXPECT_EQ(fresh->NomeDB(), QStringLiteral("Data1"));
    EXPECT_FALSE(fresh->ControlliDisattivati());
    platform::PropertyBag empty;
    // An empty NomeDB writes no entry at all, so a navigator without a data control leaves its bag
    // empty.
    fresh->setNomeDB(QString());
    fresh->save(empty);
    EXPECT_TRUE(empty.entries().isEmpty());

    // Through a form file: the key, any letter case, and the fixed size whatever the file says.
    const QString text = QStringLiteral(
        "[form]\nName = \"f\"\n\n[[control]]\nClass = \"Tavrion.Navrel\"\nName = \"Navrel1\"\n"
        "Left = 60\nTop = 90\nWidth = 100\nHeight = 100\nnomedb = \"Data7\"\n");
    // The text asks for 100 by 100 and spells the key "nomedb". After loading, the size is 7620 by
    // 1605 again, and saving writes the key as "NomeDB".
    auto loaded = platform::loadFormFromText(text, QStringLiteral("t.form"), dir.path());
    auto* n = qobject_cast<Navrel*>(loaded->controls().find(QStringLiteral("Navrel1")));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->NomeDB(), QStringLiteral("Data7"));
    EXPECT_EQ(n->Width(), 7620);
    EXPECT_EQ(n->Height(), 1605);
    const QString saved = platform::saveFormToText(*loaded, dir.path());
    EXPECT_TRUE(saved.contains(QStringLiteral("NomeDB = \"Data7\"\n"))) << qPrintable(saved);
    // Its size is its class's: nothing to say.
    EXPECT_FALSE(saved.contains(QStringLiteral("Width = 7620"))) << qPrintable(saved);
    EXPECT_FALSE(saved.contains(QStringLiteral("Height = 1605"))) << qPrintable(saved);
    EXPECT_FALSE(saved.contains(QStringLiteral("Controlli")));
}

// --- assistive technology -------------------------------------------------------------------------

TEST_P(NavigatorTest, ButtonsAreNamedByTheirTooltipsAndTheStatusLineIsAStatusBar) {
    build();
    show();
    // Element 5 is left out because it is hidden and has no tooltip to be named by. The other
    // buttons have an empty Caption, so the tooltip is the text a screen reader can announce.
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(nav->sdButton1(i));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), nav->sdButton1(i)->ToolTipText());
        EXPECT_EQ(a->state().disabled, i == 9 || i == 10);
    }
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(nav->Label1());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->role(), QAccessible::StatusBar);
    EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("Voce n° 1"));
    // The interface fetched before the click is asked again afterwards, which shows that it reads
    // the current status text and holds no copy of the old one.
    click(2);
    EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("Voce n° 2"));
}

// A TEST_P body runs only for the values supplied here, so each test of this suite runs once per
// engine, with the engine in its name. NavrelInterface is a plain TEST and needs none of this.
INSTANTIATE_TEST_SUITE_P(Engines, NavigatorTest, tavtest::bothEngines(), tavtest::engineParamName);
// This suite and the next are tied to one engine each: NavigatorFileTest to Sqlite and
// NavigatorServerTest to Postgres.
INSTANTIATE_TEST_SUITE_P(File, NavigatorFileTest, ::testing::Values(tavtest::Engine::Sqlite), tavtest::engineParamName);
INSTANTIATE_TEST_SUITE_P(Server, NavigatorServerTest, ::testing::Values(tavtest::Engine::Postgres), tavtest::engineParamName);
