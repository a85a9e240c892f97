// The navigator's core: its surface and toolbar, the attachment to the host's data control on
// every show, the lookups by name, the fixed size and the persistence of NomeDB.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "navigator/navrel_accessible.h"
#include "navigator/navrel_pictures.h"
#include "navigator/navrel_texts.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/control_collection.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/translations.h"
#include "platform/host/units.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/panel_3d.h"

#include <QApplication>

namespace navigator {

using platform::Error;

namespace {

constexpr quint32 kLightGrey = 0x00C0C0C0u;

struct ToolbarButton {
    int index;
    int left;
    int width;
    const char* tooltip;
};

// Left to right, as the toolbar shows them.
constexpr ToolbarButton kToolbar[] = {
    {0, 180, 375, TX_NOOP("Primo")},     {1, 660, 375, TX_NOOP("Indietro")}, {2, 1140, 375, TX_NOOP("Avanti")},
    {3, 1620, 375, TX_NOOP("Ultimo")},   {6, 2340, 375, TX_NOOP("Aggiungi")}, {7, 2820, 375, TX_NOOP("Elimina")},
    {8, 3480, 375, TX_NOOP("Modifica")}, {9, 3960, 375, TX_NOOP("Salva")},    {10, 4440, 375, TX_NOOP("Annulla")},
    {4, 5160, 375, TX_NOOP("Cerca,ordina,stampa...")},                        {5, 5640, 75, nullptr},
};

// The separators: element, x of the dark line (the light one is 60 twips to its right).
constexpr struct { int index; int x; } kSeparators[] = {{1, 2160}, {2, 3300}, {0, 4980}};

bool usesApplicationLanguage_ = false;

}  // namespace

void Navrel::setUsesApplicationLanguage(bool use) { usesApplicationLanguage_ = use; }

bool Navrel::usesApplicationLanguage() { return usesApplicationLanguage_; }

QString Navrel::tx(const char* italian) const {
    const platform::TextLanguage language = platform::TextLanguage::of(this);
    if (language.code() == u"it") return QString::fromUtf8(italian);
    return language.translateId("navrel", italian);
}

Navrel::Navrel(QWidget* parent) : platform::UserControl(parent), d(std::make_unique<Private>(this)) {
    // The language of everything the navigator shows, its message boxes and its preview
    // included: its own, whatever the desktop's, unless the application asked for its own.
    platform::TextLanguage::set(this, usesApplicationLanguage_ ? platform::installedLanguage() : QStringLiteral("it"));
    installNavigatorAccessibility();
    setBackColor(kLightGrey);
    // The widgets are placed on the full layout surface; Resize then cuts it to the control.
    resize(platform::units::twipsToPixels(WidthTwips), platform::units::twipsToPixels(LayoutHeightTwips));

    d->dbcr_ = addOwn<platform::Data>(QStringLiteral("DBCR"));
    d->dbcr_->move(780, 3480, 1275, 345);
    d->dbcr_->setConnect(QStringLiteral("Access"));
    d->dbcr_->setCaption(QStringLiteral("Data1"));
    d->dbcr_->setVisible_(false);

    // The search and print panels are built when first opened (navrel_panels.cpp).
    d->buildToolbar();

    qApp->installEventFilter(this);
    Resize();
}

Navrel::~Navrel() {
    qApp->removeEventFilter(this);
    disconnect(d->dataConnection_);
}

void Navrel::Private::buildToolbar() {
    panel1_ = q->addOwn<platform::Panel3D>(QStringLiteral("SSPanel1"));
    panel1_->move(0, 3885, WidthTwips, 495);
    panel1_->setAlign(platform::Panel3D::AlignBottom);

    for (const ToolbarButton& t : kToolbar) {
        auto* b = q->addOwn<button::axButton>(QStringLiteral("sdButton1"), t.index, panel1_);
        platform::PropertyBag bag = navigatorButtonBag(toolbarPicture(t.index), true);
        if (t.index == 9 || t.index == 10) bag.setRaw(QStringLiteral("Enabled"), false);
        b->move(t.left, 60, t.width, 375);
        b->restore(&bag);
        if (t.tooltip) b->setToolTipText(toolTipOf(t.index));
        if (t.index == 5) b->setVisible_(false);
        // Clicking a toolbar button leaves the keyboard focus where the user was typing;
        // Tab still reaches the buttons.
        b->setFocusPolicy(Qt::TabFocus);
        buttons_[t.index] = b;
        const int index = t.index;
        QObject::connect(b, &button::axButton::Click, q, [nav = q, index] {
            qint16 i = qint16(index);
            nav->sdButton1_Click(i);
        });
    }

    for (const auto& s : kSeparators) {
        auto* dark = q->addOwn<platform::Line>(QStringLiteral("Line1"), s.index, panel1_);
        dark->setBorderColor(0x00808080u);
        auto* light = q->addOwn<platform::Line>(QStringLiteral("Line2"), s.index, panel1_);
        light->setBorderColor(0x00FFFFFFu);
        for (auto [line, x] : {std::pair{dark, s.x}, std::pair{light, s.x + 60}}) {
            line->setX1(x);
            line->setX2(x);
            line->setY1(60);
            line->setY2(420);
        }
    }

    label1_ = q->addOwn<platform::Label>(QStringLiteral("Label1"), -1, panel1_);
    label1_->move(5820, 120, 1635, 255);
    label1_->setAlignment(2);
    label1_->setBackStyle(0);
    label1_->setStatusLine(true);
    markStatusLine(label1_);
}

QString Navrel::Private::commandName(int index) const {
    for (const ToolbarButton& t : kToolbar)
        if (t.index == index && t.tooltip) return tx(t.tooltip);
    return {};
}

// The tooltip names the button's key too.
QString Navrel::Private::toolTipOf(int index) const {
    const QString name = commandName(index);
    const QString key = shortcutText(index);
    return name.isEmpty() || key.isEmpty() ? name : name + QStringLiteral(" (") + key + u')';
}

button::axButton* Navrel::sdButton1(int index) const {
    return index >= 0 && index < ButtonCount ? d->buttons_[index] : nullptr;
}

platform::Label* Navrel::Label1() const { return d->label1_; }
platform::Panel3D* Navrel::SSPanel1() const { return d->panel1_; }

platform::Panel3D* Navrel::SSPanel2() {
    d->buildSearchPanel();
    return d->panel2_;
}

platform::Panel3D* Navrel::SSPanel3() {
    d->buildPrintPanel();
    return d->panel3_;
}

platform::Data* Navrel::DBCR() const { return d->dbcr_; }

platform::DropDownList* Navrel::ComboBox1() {
    d->buildSearchPanel();
    return d->comboBox1_;
}

platform::Report* Navrel::CR() {
    d->buildPrintPanel();
    return d->cr_;
}

platform::Data* Navrel::DatiDB() const { return d->datiDB_.data(); }

// --- names -------------------------------------------------------------------------------------

QString Navrel::NomeControllo(const QObject* control) {
    if (!control) return {};
    // Element 0 of a control array is named like a control outside any array.
    QString suffix;
    try {
        const int index = platform::getProperty(control, QStringLiteral("Index")).toInt();
        if (index > 0) suffix = QStringLiteral("(%1)").arg(index);
    } catch (const Error&) {
    }
    try {
        return platform::getProperty(control, QStringLiteral("Name")).toString() + suffix;
    } catch (const Error&) {
        return {};
    }
}

platform::Control* Navrel::TrovaControllo(const QString& name) const {
    platform::ControlCollection* host = hostControls();
    if (!host) throw Error(platform::ErrObjectNotSet, QCoreApplication::translate("navigator::Navrel", "The navigator is not placed on a form."));
    // Upper case on both sides, and otherwise exact: no trimming, no wildcards.
    const QString wanted = name.toUpper();
    for (platform::Control* c : host->all())
        if (NomeControllo(c).toUpper() == wanted) return c;
    return nullptr;
}

void Navrel::TrovaDBControlli(QObject* ListB) {
    platform::ControlCollection* host = hostControls();
    if (!host) throw Error(platform::ErrObjectNotSet, QCoreApplication::translate("navigator::Navrel", "The navigator is not placed on a form."));
    for (platform::Control* c : host->all())
        if (qobject_cast<platform::Data*>(c)) platform::callMethod(ListB, QStringLiteral("AddItem"), {NomeControllo(c)});
}

void Navrel::LeggiDB(const QString& Nome, QObject* Txt, QObject* Txt1) {
    platform::Control* c = TrovaControllo(Nome);
    if (!c) throw Error(platform::ErrObjectNotSet, QCoreApplication::translate("navigator::Navrel", "No control of the form is named %1.").arg(Nome));
    // A data control over a server shows its Connect, the password taken out, in place of the
    // file it does not use.
    QVariant database = platform::getProperty(c, QStringLiteral("DatabaseName"));
    if (const auto* data = qobject_cast<const platform::Data*>(c); data && platform::sql::namesServer(data->Connect()))
        database = platform::sql::shownConnect(data->Connect());
    platform::setProperty(Txt, QStringLiteral("Text"), database);
    platform::setProperty(Txt1, QStringLiteral("Text"), platform::getProperty(c, QStringLiteral("RecordSource")));
}

QString Navrel::NomeDB() const { return d->nomeDB_; }

void Navrel::setNomeDB(const QString& n) {
    // No check and no attaching: the name takes effect at the next show.
    const bool changed = n != d->nomeDB_;
    d->nomeDB_ = n;
    const QPointer<Navrel> self(this);
    PropertyChanged(QStringLiteral("NomeDB"));
    if (changed && self) emit nomeDBChanged(d->nomeDB_);
}

bool Navrel::ControlliDisattivati() const { return d->controlliDisattivati_; }

void Navrel::setControlliDisattivati(bool disattivati) {
    if (disattivati == d->controlliDisattivati_) return;
    d->controlliDisattivati_ = disattivati;
    emit controlliDisattivatiChanged(disattivati);
}

// --- the container's notifications -------------------------------------------------------------

void Navrel::ReadProperties(const platform::PropertyBag& bag) {
    d->nomeDB_ = bag.readString(QStringLiteral("NomeDB"), QString());
}

void Navrel::WriteProperties(platform::PropertyBag& bag) {
    bag.write(QStringLiteral("NomeDB"), d->nomeDB_, QString());
}

void Navrel::Show() {
    try {
        platform::Control* found = TrovaControllo(d->nomeDB_);
        auto* data = qobject_cast<platform::Data*>(found);
        // A control of another kind ends the show and leaves the previous data control attached.
        if (found && !data) return;
        d->watchData(data);
        d->setStatus(d->rs()->RecordCount() != 0 ? tx("Voce n°") + QStringLiteral(" 1") : tx("Archivio vuoto"));
        // The report reads the same database: a file, or the same server (its Connect).
        d->dbcr_->setDatabaseName(d->dati().DatabaseName());
        d->dbcr_->setConnect(d->dati().Connect());
    } catch (const Error&) {
        // Attaching ends silently at the first step that fails.
    } catch (const Private::Gone&) {
        // A handler of the status line destroyed the navigator.
    }
}

// Show attaches silently; a NomeDB that names no data control is told once as the form opens,
// so that a misspelt name shows before a user presses the toolbar.
QString Navrel::namingMistake() const {
    const QString& nomeDB = d->nomeDB_;
    if (nomeDB.isEmpty() || !hostControls()) return {};
    try {
        if (qobject_cast<platform::Data*>(TrovaControllo(nomeDB))) return {};
    } catch (const Error&) {
        return {};
    }
    // Element 0 of a control array is named without its index: "Data1(0)" names nothing.
    QString hint;
    if (nomeDB.endsWith(QLatin1String("(0)"))) {
        const QString base = nomeDB.chopped(3);
        try {
            if (auto* data = qobject_cast<platform::Data*>(TrovaControllo(base)))
                hint = QCoreApplication::translate("navigator::Navrel", " (element 0 of a control array is named '%1')").arg(NomeControllo(data));
        } catch (const Error&) {
        }
    }
    return QCoreApplication::translate("navigator::Navrel",
                                       "%1 names the data control '%2' in its NomeDB, which is no data control of this form%3, "
                                       "so its toolbar has no records to work on.")
        .arg(objectName(), nomeDB, hint);
}

void Navrel::Resize() {
    Control::setHeight(HeightTwips);
    Control::setWidth(WidthTwips);
}

void Navrel::setWidth(int twips) {
    UserControl::setWidth(twips);
    Resize();
}

void Navrel::setHeight(int twips) {
    UserControl::setHeight(twips);
    Resize();
}

// --- the data control --------------------------------------------------------------------------

platform::Data& Navrel::Private::dati() const {
    platform::Data* data = datiDB_.data();
    if (!data) throw Error(platform::ErrObjectNotSet, QCoreApplication::translate("navigator::Navrel", "No data control is attached to the navigator."));
    return *data;
}

std::shared_ptr<platform::Recordset> Navrel::Private::rs() const {
    platform::Data& data = dati();
    // Held for the one call it serves, so that a handler replacing the set cannot free it
    // under that call.
    std::shared_ptr<platform::Recordset> r = data.recordset();
    if (!r) throw Error(platform::ErrObjectNotSet, QCoreApplication::translate("navigator::Navrel", "The data control %1 has no open record set.").arg(data.Name()));
    return r;
}

void Navrel::Private::watchData(platform::Data* data) {
    if (data != datiDB_.data()) {
        QObject::disconnect(dataConnection_);
        datiDB_ = data;
        if (data) dataConnection_ = QObject::connect(data, &platform::Data::Reposition, q, [this] { followRecord(); });
    }
    updateCountTip();
}

// The grid, the data control's arrows or code moved the record: "Voce n°" with its position, as
// the toolbar's moves say it; the navigator's own commands and panels keep their texts.
void Navrel::Private::followRecord() {
    updateCountTip();
    if (acting_) return;
    platform::Data* data = datiDB_.data();
    const std::shared_ptr<platform::Recordset> r = data ? data->recordset() : nullptr;
    if (!r) return;
    QString text;
    if (r->RecordCount() == 0) text = tx("Archivio vuoto");
    else if (r->ownEditMode() == platform::Recordset::EditAdd) text = tx("Nuova voce");
    else text = tx("Voce n°") + QStringLiteral(" %1").arg(r->AbsolutePosition() + 1);
    try {
        setStatus(text);
    } catch (const Gone&) {
        // A handler of the status line destroyed the navigator.
    }
}

// The status line's tooltip tells how many records the set holds.
void Navrel::Private::updateCountTip() {
    QString tip;
    if (platform::Data* data = datiDB_.data(); data && data->recordsetObject()) {
        const int n = data->recordsetObject()->RecordCount();
        tip = n == 0 ? tx("Nessuna voce") : n == 1 ? tx("1 voce") : tx("%1 voci").arg(n);
    }
    if (label1_->ToolTipText() != tip) label1_->setToolTipText(tip);
}

}  // namespace navigator
