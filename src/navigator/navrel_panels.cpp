// The two panels above the toolbar, hidden until the toolbar opens them: the search and sort
// panel SSPanel2 and the print panel SSPanel3, built here with their layout and wired to their
// reactions (navrel_search.cpp, navrel_print.cpp), and the report control CR. Each is built the
// first time it is opened.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "navigator/navrel_pictures.h"
#include "navigator/navrel_texts.h"

#include "button/ax_button.h"
#include "button/hand_cursor.h"
#include "platform/data/data_control.h"
#include "platform/host/units.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"   // completes the control's QPointer to its window
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"

#include <QRadioButton>

namespace navigator {

namespace {

constexpr quint32 kLightGrey = 0x00C0C0C0u;
constexpr quint32 kLightYellow = 0x00C0FFFFu;
constexpr quint32 kBlue = 0x00FF0000u;

struct Place {
    int left, top, width, height;
};

template <class T>
T* place(Navrel* nav, QWidget* panel, const char* name, Place p, bool visible) {
    auto* c = nav->addOwn<T>(QString::fromLatin1(name), -1, panel);
    c->move(p.left, p.top, p.width, p.height);
    if (!visible) c->setVisible_(false);
    return c;
}

// A label sized to its text, on a transparent background.
platform::Label* label(Navrel* nav, QWidget* panel, const char* name, const char* caption, Place p, bool visible) {
    auto* l = place<platform::Label>(nav, panel, name, p, visible);
    l->setBackStyle(0);
    l->setCaption(nav->tx(caption));
    l->setAutoSize(true);
    return l;
}

// The pointing hand of the flat button.
void handPointer(platform::Control* c) {
    c->setCustomPointer(button::handCursor());
    c->setMousePointer(platform::Control::PointerCustom);
}

void yellowList(platform::Control* c) {
    c->setBackColor(kLightYellow);
    c->setForeColor(kBlue);
}

button::axButton* closeButton(Navrel* nav, QWidget* panel, const char* name, const char* tooltip, Place p,
                              const platform::PicturePtr& picture) {
    auto* b = place<button::axButton>(nav, panel, name, p, true);
    platform::PropertyBag bag = navigatorButtonBag(picture, false);
    b->restore(&bag);
    b->setToolTipText(nav->tx(tooltip));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

}  // namespace

void Navrel::Private::buildSearchPanel() {
    if (panel2_) return;
    panel2_ = q->addOwn<platform::Panel3D>(QStringLiteral("SSPanel2"));
    panel2_->move(0, 0, WidthTwips, 1095);
    // Hidden first, so that aligning it keeps its place on the layout surface.
    panel2_->setVisible_(false);
    panel2_->setAlign(platform::Panel3D::AlignTop);
    QWidget* p = panel2_;

    label(q, p, "Label2", TX_NOOP("Funzione"), {180, 240, 645, 195}, true);
    // Both lists take typing too: a field name typed into ComboBox2 chooses that field.
    comboBox1_ = place<platform::DropDownList>(q, p, "ComboBox1", {120, 540, 1095, 315}, true);
    comboBox1_->setStyle(platform::DropDownList::StyleDropDownCombo);
    label(q, p, "Label3", TX_NOOP("nella voce"), {1380, 240, 735, 195}, false);
    label(q, p, "Label6", TX_NOOP("secondo la voce"), {1380, 240, 1185, 195}, false);
    comboBox2_ = place<platform::DropDownList>(q, p, "ComboBox2", {1320, 540, 1575, 315}, true);
    comboBox2_->setStyle(platform::DropDownList::StyleDropDownCombo);
    label(q, p, "Label4", TX_NOOP("il testo...."), {3060, 240, 630, 195}, false);
    label(q, p, "Label7", TX_NOOP("in senso...."), {3060, 240, 765, 195}, false);
    text1_ = place<platform::TextBox>(q, p, "Text1", {3060, 540, 1635, 315}, false);
    yellowList(text1_);
    // The room each option has before what lies to its right: the other option, the close buttons.
    for (auto [name, caption, where, room, descending] :
         {std::tuple{"Option1", TX_NOOP("crescente"), Place{3060, 600, 1035, 195}, 4440 - 60 - 3060, false},
          std::tuple{"Option2", TX_NOOP("decrescente"), Place{4440, 600, 1335, 195}, 7140 - 60 - 4440, true}}) {
        auto* o = place<platform::OptionButton>(q, p, name, where, false);
        o->setCaption(tx(caption));
        o->setBackColor(kLightGrey);
        o->setForeColor(0x00000000u);
        handPointer(o);
        // Laid out for a narrower font than this platform's: wide enough for its caption.
        const int needed = platform::units::pixelsToTwips(o->radioButton()->sizeHint().width());
        if (needed > where.width) o->move(where.left, where.top, std::min(needed, room), where.height);
        QObject::connect(o, &platform::OptionButton::Click, q, [this, descending] { sort(descending); });
    }
    label(q, p, "Label5", TX_NOOP("Risultati ricerca..."), {4860, 60, 1215, 195}, false);
    list1_ = place<platform::ListBox>(q, p, "List1", {4800, 300, 2715, 615}, false);
    list1_->setColumns(5);
    yellowList(list1_);
    handPointer(list1_);

    QObject::connect(comboBox1_, &platform::DropDownList::Click, q, [this] { ComboBox1_Click(); });
    QObject::connect(text1_, &platform::TextBox::Change, q, [this] { Text1_Change(); });
    QObject::connect(list1_, &platform::ListBox::Click, q, [this] { List1_Click(); });

    auto* accept = closeButton(q, p, "sdButton3", TX_NOOP("Chiudi e accetta la selezione"), {7140, 60, 195, 195}, closeBarPicture());
    QObject::connect(accept, &button::axButton::Click, q, [this] { sdButton3_Click(); });
    auto* restore = closeButton(q, p, "sdButton2", TX_NOOP("Chiudi e ripristina il database"), {7380, 60, 195, 195}, closeCrossPicture());
    QObject::connect(restore, &button::axButton::Click, q, [this] { sdButton2_Click(); });
}

void Navrel::Private::buildPrintPanel() {
    if (panel3_) return;
    // Top-aligned panels stack in their order of creation: the search panel, then this one.
    buildSearchPanel();
    panel3_ = q->addOwn<platform::Panel3D>(QStringLiteral("SSPanel3"));
    panel3_->move(0, 1095, WidthTwips, 1095);
    // Hidden first, so that aligning it keeps its place on the layout surface.
    panel3_->setVisible_(false);
    panel3_->setAlign(platform::Panel3D::AlignTop);
    QWidget* p = panel3_;

    label(q, p, "Label8", TX_NOOP("Seleziona le voci da stampare..."), {180, 120, 2250, 195}, true);
    list2_ = place<platform::ListBox>(q, p, "List2", {120, 360, 5535, 615}, true);
    list2_->setColumns(3);
    list2_->setMultiSelect(platform::ListBox::MultiSelectSimple);
    yellowList(list2_);
    handPointer(list2_);
    list2_->setToolTipText(tx("Per tutte le voci non occorre selezionare..."));

    auto* print = place<platform::ClickLabel>(q, p, "OACLabel1", {5880, 600, 1530, 195}, true);
    print->setCaption(tx("Stampa voci"));
    print->setBackColor(12632256u);
    print->setForeColor(16711680u);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    print->setFont_(f);
    print->setToolTipText(tx("Anteprima di stampa"));
    QObject::connect(print, &platform::ClickLabel::Click, q, [this] { OACLabel1_Click(); });

    auto* close = closeButton(q, p, "sdButton4", TX_NOOP("Chiudi sezione di stampa"), {7380, 60, 195, 195}, closeCrossPicture());
    QObject::connect(close, &button::axButton::Click, q, [this] { sdButton4_Click(); });

    // The report control has no face at run time; it reports on the navigator's own DBCR.
    cr_ = q->addOwn<platform::Report>(QStringLiteral("CR"));
    cr_->setVisible_(false);
    cr_->setDataSource(dbcr_);
}

}  // namespace navigator
