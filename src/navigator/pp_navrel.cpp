#include "navigator/pp_navrel.h"

#include "button/hand_cursor.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/text_box.h"

namespace navigator {

namespace {

// A caption sized to its text: at the layout's own sizes the container's font would clip it.
platform::Label* caption(ppNavrel* page, const char* name, const char* text, int left, int top, int width, int height) {
    auto* l = page->addOwn<platform::Label>(QString::fromLatin1(name));
    l->move(left, top, width, height);
    l->setCaption(QString::fromUtf8(text));
    l->setAutoSize(true);
    return l;
}

// A box the developer reads and copies from but does not type into: only the page writes it.
platform::TextBox* readOnlyBox(ppNavrel* page, const char* name, bool multiLine, int left, int top, int width, int height) {
    auto* t = page->addOwn<platform::TextBox>(QString::fromLatin1(name));
    t->move(left, top, width, height);
    t->setMultiLine(multiLine);
    t->setLocked(true);
    return t;
}

QVariant object(QObject* o) { return QVariant::fromValue(o); }

}  // namespace

ppNavrel::ppNavrel(QWidget* parent) : PropertyPage(parent) {
    setObjectName(QString::fromLatin1(ProgId));
    setCaption(QStringLiteral("Selezione DB"));
    setSurfaceSize(WidthTwips, HeightTwips);

    // In tab order: each caption names the box after it.
    lblNomeDB_ = caption(this, "lblNomeDB", "Fonte dati DB", 120, 240, 975, 195);
    text1_ = readOnlyBox(this, "Text1", false, 120, 480, 2715, 315);
    list1_ = addOwn<platform::ListBox>(QStringLiteral("List1"));
    list1_->move(120, 840, 2715, 1815);
    // The pointing hand of the navigator's own lists.
    list1_->setCustomPointer(button::handCursor());
    list1_->setMousePointer(platform::Control::PointerCustom);
    label1_ = caption(this, "Label1", "Database", 2940, 600, 690, 195);
    text2_ = readOnlyBox(this, "Text2", true, 2940, 840, 2655, 555);
    label2_ = caption(this, "Label2", "Recordset", 2940, 1500, 735, 195);
    text3_ = readOnlyBox(this, "Text3", true, 2940, 1740, 2655, 915);

    // Click may fail (the name no longer matches a control): the container shows it.
    connect(list1_, &platform::ListBox::Click, this, [this] { runHandler([this] { List1_Click(); }); });
}

QObject* ppNavrel::navigator() const { return SelectedControls().Item(0); }

void ppNavrel::SelectionChange() {
    // Cleared first, so that opening the page again lists every control once; nothing is
    // selected, even the entry NomeDB names.
    list1_->Clear();
    text1_->setText(platform::getProperty(navigator(), QStringLiteral("NomeDB")).toString());
    platform::callMethod(navigator(), QStringLiteral("TrovaDBControlli"), {object(list1_)});
}

void ppNavrel::List1_Click() {
    text1_->setText(list1_->Text());
    platform::callMethod(navigator(), QStringLiteral("LeggiDB"), {text1_->Text(), object(text2_), object(text3_)});
    // Only a choice that could be read is one to apply.
    setPageChanged(true);
}

void ppNavrel::ApplyRequest() {
    platform::setProperty(navigator(), QStringLiteral("NomeDB"), text1_->Text());
}

}  // namespace navigator
