// A form built in code over the address book: a data control, bound boxes for the name, the
// postal code, the birthday and the favourite mark, a label that follows the data control's
// Reposition event, and the record navigator driving the data control, with handlers on the
// navigator's events. The form is read-only while browsing: only Modifica and Aggiungi unlock it.
//   build/examples/cpp/contatti [path/to/rubrica.sqlite]
#include <tavrion/navigator/navrel.h>
#include <tavrion/platform/data/data_control.h>
#include <tavrion/platform/host/form.h>
#include <tavrion/platform/widgets/check_3d.h>
#include <tavrion/platform/widgets/date_edit.h>
#include <tavrion/platform/widgets/label.h>
#include <tavrion/platform/widgets/mask_edit.h>
#include <tavrion/platform/widgets/text_box.h>

#include <QApplication>
#include <cstdio>
#include <memory>

// The form over the address book at `database`. Positions and sizes are in twips.
std::unique_ptr<platform::Form> makeContatti(const QString& database) {
    auto form = std::make_unique<platform::Form>();
    form->setName(QStringLiteral("frmContatti"));
    form->setCaption(QStringLiteral("Contatti"));
    form->setWidth(7860);
    form->setHeight(4160);

    auto* nome = form->add<platform::TextBox>(QStringLiteral("txtNome"));
    nome->move(240, 240, 7380, 345);
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* cognome = form->add<platform::TextBox>(QStringLiteral("txtCognome"));
    cognome->move(240, 660, 7380, 345);
    cognome->setDataSource(QStringLiteral("Data1"));
    cognome->setDataField(QStringLiteral("Cognome"));
    auto* cap = form->add<platform::MaskEdit>(QStringLiteral("mskCap"));
    cap->move(240, 1080, 1100, 345);
    cap->setMask(QStringLiteral("00000"));
    cap->setToolTipText(QStringLiteral("CAP"));
    cap->setDataSource(QStringLiteral("Data1"));
    cap->setDataField(QStringLiteral("CAP"));
    auto* compleanno = form->add<platform::DateEdit>(QStringLiteral("dtCompleanno"));
    compleanno->move(1500, 1080, 1600, 345);
    compleanno->setToolTipText(QStringLiteral("Compleanno"));
    compleanno->setDataSource(QStringLiteral("Data1"));
    compleanno->setDataField(QStringLiteral("Compleanno"));
    auto* preferito = form->add<platform::Check3D>(QStringLiteral("chkPreferito"));
    preferito->move(3300, 1080, 2000, 345);
    preferito->setCaption(QStringLiteral("Preferito"));
    preferito->setDataSource(QStringLiteral("Data1"));
    preferito->setDataField(QStringLiteral("Preferito"));

    // The data control stays hidden: the navigator's toolbar drives it.
    auto* data = form->add<platform::Data>(QStringLiteral("Data1"));
    data->setVisible_(false);
    data->setDatabaseName(database);
    data->setRecordSource(QStringLiteral("Contatti"));   // a table: its records can be changed

    auto* dove = form->add<platform::Label>(QStringLiteral("lblDove"));
    dove->move(240, 1600, 7380, 255);
    QObject::connect(data, &platform::Data::Reposition, dove, [data, dove] {
        if (auto rs = data->recordset())
            dove->setCaption(QStringLiteral("Voce n° %1 di %2").arg(rs->AbsolutePosition() + 1).arg(rs->RecordCount()));
    });

    auto* nav = form->add<navigator::Navrel>(QStringLiteral("Navrel1"));
    nav->restore(nullptr);          // a newly placed navigator
    nav->setNomeDB(QStringLiteral("Data1"));
    nav->move(120, 2200, 0, 0);     // its size is fixed: 7620 x 1605 twips

    // Before a record is stored (by Salva, and by Aggiungi, which stores the new record at once):
    // a new contact gets a surname for the user to type over.
    QObject::connect(nav, &navigator::Navrel::BeforeUpdate, cognome, [data, cognome] {
        const bool adding = data->recordset() && data->recordset()->EditMode() == platform::Recordset::EditAdd;
        if (adding && cognome->Text().isEmpty()) cognome->setText(QStringLiteral("Nuovo contatto"));
    });
    // Every command that succeeded ends with AfterButton and the button's index.
    QObject::connect(nav, &navigator::Navrel::AfterButton, nav, [](qint16& Index) {
        std::printf("AfterButton Index=%d\n", int(Index));
        std::fflush(stdout);
    });

    // Nothing is typed into the form without Modifica or Aggiungi: the two commands that begin
    // an edit unlock it first, and every other command that ends locks it again (a save that the
    // database refused raises no AfterButton, and what was typed stays open to correction).
    QObject::connect(nav, &navigator::Navrel::BeforeEdit, nav, &navigator::Navrel::AttivaDBControlli);
    QObject::connect(nav, &navigator::Navrel::BeforeAdd, nav, &navigator::Navrel::AttivaDBControlli);
    QObject::connect(nav, &navigator::Navrel::AfterButton, nav, [nav](qint16& Index) {
        if (Index != 6 && Index != 8) nav->DisattivaDBControlli();
    });
    nav->DisattivaDBControlli();
    return form;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);   // no class registration: the libraries publish their classes as they load
    auto form = makeContatti(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRION_RUBRICA_DB));
    form->show();   // the data control opens as the form loads; the navigator attaches as it shows
    return app.exec();
}
