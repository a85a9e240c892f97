#pragma once
// The navigator's panels through their real widgets: the usual offscreen form over the rows of
// either engine, with tables for searching (texts with apostrophes, brackets, digits, an empty
// field) and for printing, and what a person does on the panels.
#include "navigator_fixture.h"

#include "platform/data/recordset.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/panel_3d.h"

#include <QListView>
#include <QRadioButton>

namespace navtest {

// Persone: eight people in ID order. Clienti and Ordini: the print panel's tables.
inline constexpr const char* kPanelSchema = R"sql(
CREATE TABLE "Persone" ("ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT NOT NULL, "Email" TEXT, "Citta" TEXT);
INSERT INTO "Persone" VALUES
  (1, 'Mario', 'Rossi', 'mario@ex.it', 'Roma'),
  (2, 'Giovanna', 'D''Arco', 'giovanna@ex.it', 'Orléans'),
  (3, 'Luca', 'Darco', 'luca@ex.it', 'Napoli'),
  (4, 'Sara', 'Rossini', NULL, 'Torino'),
  (5, 'Paolo', 'Bianchi', 'paolo@ex.it', 'Roma'),
  (6, 'Elena', 'Neri [ex Bruni]', 'elena@ex.it', 'Bari'),
  (7, 'Gino', 'Verdi2', 'gino@ex.it', 'Milano'),
  (8, 'Zoe', 'Abate', 'zoe@ex.it', 'Como');
CREATE TABLE "Clienti" ("ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT, "Email" TEXT, "Citta" TEXT);
INSERT INTO "Clienti" VALUES (1, 'Anna', 'Bianchi', 'anna@ex.it', 'Roma'), (2, 'Bruno', 'Conti', NULL, 'Milano');
CREATE TABLE "Ordini" ("Numero" INTEGER PRIMARY KEY, "Cliente" INTEGER, "Chiuso" BOOLEAN);
INSERT INTO "Ordini" VALUES (10, 1, FALSE), (11, 2, TRUE), (12, 1, FALSE);
)sql";

class PanelFixture : public NavigatorFixture {
public:
    void SetUp() override {
        NavigatorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        store.exec(kPanelSchema);
    }

    // The form over `source`, shown, with the panel opened by the toolbar. A source without the
    // bound boxes' fields has the form say so on show, which is no concern of the panels.
    void openOn(const QString& source = QStringLiteral("Persone")) {
        build(source);
        show();
        box->shown.clear();
        click(4);
    }

    template <class T = platform::Control>
    T* w(const char* name) const {
        return qobject_cast<T*>(nav->ownControls().find(QString::fromLatin1(name)));
    }
    platform::DropDownList* comboBox2() const { return w<platform::DropDownList>("ComboBox2"); }
    platform::TextBox* text1() const { return w<platform::TextBox>("Text1"); }
    platform::ListBox* list1() const { return w<platform::ListBox>("List1"); }
    platform::ListBox* list2() const { return w<platform::ListBox>("List2"); }

    // Picks an entry of a drop-down list as from its popup.
    static void pick(platform::DropDownList* list, const QString& entry) {
        const int i = list->combo()->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        list->combo()->setCurrentIndex(i);
    }
    void function(const char* name) { pick(nav->ComboBox1(), QString::fromUtf8(name)); }
    void field(const char* name) { pick(comboBox2(), QString::fromUtf8(name)); }
    // Types into the field list's own text, as into an editable drop-down.
    void typeField(const QString& text) { tavtest::typeOver(comboBox2()->combo()->lineEdit(), text); }
    void search(const QString& text) { type(text1(), text); }
    void clickOption(const char* name) {
        auto* o = w<platform::OptionButton>(name);
        QTest::mouseClick(o->radioButton(), Qt::LeftButton, Qt::NoModifier, QPoint(6, o->radioButton()->height() / 2));
    }
    void clickButton(const char* name) {
        auto* b = w<button::axButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    // A click on entry `row` of a list, scrolled into view first.
    static void clickEntry(platform::ListBox* list, int row) {
        QListView* v = list->list();
        const QModelIndex i = v->model()->index(row, 0);
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
    }
    void clickPrint() {
        auto* l = w<platform::ClickLabel>("OACLabel1");
        QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, l->rect().center());
    }

    // What the user sees.
    static QStringList entries(const platform::ListBox* list) {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i) out << list->List(i);
        return out;
    }
    QStringList fieldList() const {
        QStringList out;
        for (int i = 0; i < comboBox2()->ListCount(); ++i) out << comboBox2()->List(i);
        return out;
    }
    // The IDs of the data control's current record set, in its order.
    QList<int> ids() const {
        QList<int> out;
        for (const QVariantList& row : data->recordset()->readRows(0, data->recordset()->RecordCount())) out << row.value(0).toInt();
        return out;
    }
    // The ID of the current record; 0 for none.
    int currentId() const {
        const auto r = data->recordset();
        return r->hasCurrent() ? r->value(0).toInt() : 0;
    }
    // "S" for the search layout, "O" for the sort layout, "-" for neither, "?" for a mix.
    QString layout() const {
        const bool search = w("Label3")->Visible() && w("Label4")->Visible() && w("Text1")->Visible() && w("Label5")->Visible() &&
                            w("List1")->Visible();
        const bool noSearch = !w("Label3")->Visible() && !w("Label4")->Visible() && !w("Text1")->Visible() &&
                              !w("Label5")->Visible() && !w("List1")->Visible();
        const bool sort = w("Label6")->Visible() && w("Label7")->Visible() && w("Option1")->Visible() && w("Option2")->Visible();
        const bool noSort = !w("Label6")->Visible() && !w("Label7")->Visible() && !w("Option1")->Visible() && !w("Option2")->Visible();
        if (search && noSort) return QStringLiteral("S");
        if (sort && noSearch) return QStringLiteral("O");
        if (noSearch && noSort) return QStringLiteral("-");
        return QStringLiteral("?");
    }
};

// The panels' tests over both engines; PanelFileTest, those that only a file can tell.
class PanelTest : public tavtest::OnEngines<PanelFixture> {};
class PanelFileTest : public PanelTest {};

inline QStringList results(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << QStringLiteral("n° %1").arg(i);
    return out;
}

}  // namespace navtest
