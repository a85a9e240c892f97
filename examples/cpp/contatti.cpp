// A form built in code over the address book: a data control, two text boxes bound to it, a
// label that follows its Reposition event, and the record navigator driving the data control,
// with handlers on the navigator's events.
//   build/examples/cpp/contatti [path/to/rubrica.sqlite]
#include <tavrion/navigator/navrel.h>
#include <tavrion/platform/data/data_control.h>
#include <tavrion/platform/host/form.h>
#include <tavrion/platform/widgets/label.h>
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
    form->setHeight(3700);

    auto* nome = form->add<platform::TextBox>(QStringLiteral("txtNome"));
    nome->move(240, 240, 7380, 345);
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* cognome = form->add<platform::TextBox>(QStringLiteral("txtCognome"));
    cognome->move(240, 660, 7380, 345);
    cognome->setDataSource(QStringLiteral("Data1"));
    cognome->setDataField(QStringLiteral("Cognome"));

    // The data control stays hidden: the navigator's toolbar drives it.
    auto* data = form->add<platform::Data>(QStringLiteral("Data1"));
    data->setVisible_(false);
    data->setDatabaseName(database);
    data->setRecordSource(QStringLiteral("Contatti"));   // a table: its records can be changed

    auto* dove = form->add<platform::Label>(QStringLiteral("lblDove"));
    dove->move(240, 1140, 7380, 255);
    QObject::connect(data, &platform::Data::Reposition, dove, [data, dove] {
        if (auto rs = data->recordset())
            dove->setCaption(QStringLiteral("Voce n° %1 di %2").arg(rs->AbsolutePosition() + 1).arg(rs->RecordCount()));
    });

    auto* nav = form->add<navigator::Navrel>(QStringLiteral("Navrel1"));
    nav->restore(nullptr);          // a newly placed navigator
    nav->setNomeDB(QStringLiteral("Data1"));
    nav->move(120, 1740, 0, 0);     // its size is fixed: 7620 x 1605 twips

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
    return form;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);   // no class registration: the libraries publish their classes as they load
    auto form = makeContatti(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRION_RUBRICA_DB));
    form->show();   // the data control opens as the form loads; the navigator attaches as it shows
    return app.exec();
}
