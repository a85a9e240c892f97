// A form built in code: a data control over the address book, two bound text boxes, and the
// record navigator driving the data control, with handlers on the navigator's events.
//   build/examples/cpp/contatti [path/to/rubrica.sqlite]
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    navigator::registerNavigatorClasses();

    platform::Form form;
    form.setName(QStringLiteral("frmContatti"));
    form.setCaption(QStringLiteral("Contatti"));
    form.setWidth(7860);
    form.setHeight(3700);

    auto* nome = form.add<platform::TextBox>(QStringLiteral("txtNome"));
    nome->move(240, 240, 7380, 345);
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* cognome = form.add<platform::TextBox>(QStringLiteral("txtCognome"));
    cognome->move(240, 660, 7380, 345);
    cognome->setDataSource(QStringLiteral("Data1"));
    cognome->setDataField(QStringLiteral("Cognome"));
    auto* where = form.add<platform::Label>(QStringLiteral("lblDove"));
    where->move(240, 1140, 7380, 255);

    // The data control stays hidden: the navigator's toolbar drives it.
    auto* data = form.add<platform::Data>(QStringLiteral("Data1"));
    data->setVisible_(false);
    data->setDatabaseName(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRION_RUBRICA_DB));
    data->setRecordSource(QStringLiteral("Contatti"));   // a table: its records can be changed

    auto* nav = form.add<navigator::Navrel>(QStringLiteral("Navrel1"));
    nav->restore(nullptr);          // a newly placed navigator
    nav->setNomeDB(QStringLiteral("Data1"));
    nav->move(120, 1740, 0, 0);     // its size is fixed: 7620 x 1605 twips

    // Before a record is stored (by Salva, and by Aggiungi, which stores the new record at once):
    // a new contact gets a surname for the user to type over.
    QObject::connect(nav, &navigator::Navrel::BeforeUpdate, [&] {
        const bool adding = data->recordset() && data->recordset()->EditMode() == platform::Recordset::EditAdd;
        if (adding && cognome->Text().isEmpty()) cognome->setText(QStringLiteral("Nuovo contatto"));
    });
    // Every command that succeeded ends with AfterButton and the button's index.
    QObject::connect(nav, &navigator::Navrel::AfterButton, [&](qint16& Index) {
        std::printf("AfterButton Index=%d\n", int(Index));
        std::fflush(stdout);
        if (auto rs = data->recordset())
            where->setCaption(QStringLiteral("Voce n° %1 di %2").arg(rs->AbsolutePosition() + 1).arg(rs->RecordCount()));
    });

    form.show();   // the data control opens as the form loads; the navigator attaches as it shows
    return app.exec();
}
