// A form built in code over the address book: a data control, two text boxes bound to it, a
// label that follows its Reposition event, and a flat button that saves the record.
//   build/examples/cpp/contatti [path/to/rubrica.sqlite]
#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/services.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include <QApplication>
#include <memory>

// The form over the address book at `database`. Positions and sizes are in twips.
std::unique_ptr<platform::Form> makeContatti(const QString& database) {
    auto form = std::make_unique<platform::Form>();
    form->setName(QStringLiteral("frmContatti"));
    form->setCaption(QStringLiteral("Contatti"));
    form->setWidth(5880);
    form->setHeight(2220);

    auto* nome = form->add<platform::TextBox>(QStringLiteral("txtNome"));
    nome->move(240, 240, 5400, 345);
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* cognome = form->add<platform::TextBox>(QStringLiteral("txtCognome"));
    cognome->move(240, 660, 5400, 345);
    cognome->setDataSource(QStringLiteral("Data1"));
    cognome->setDataField(QStringLiteral("Cognome"));

    auto* data = form->add<platform::Data>(QStringLiteral("Data1"));
    data->move(240, 1080, 5400, 345);
    data->setCaption(QStringLiteral("Contatti"));
    data->setDatabaseName(database);
    data->setRecordSource(QStringLiteral("Contatti"));   // a table: its records can be changed

    auto* dove = form->add<platform::Label>(QStringLiteral("lblDove"));
    dove->move(240, 1605, 3600, 255);
    QObject::connect(data, &platform::Data::Reposition, dove, [data, dove] {
        if (auto rs = data->recordset())
            dove->setCaption(QStringLiteral("Voce n° %1 di %2").arg(rs->AbsolutePosition() + 1).arg(rs->RecordCount()));
    });

    auto* salva = form->add<button::axButton>(QStringLiteral("cmdSalva"));
    salva->move(4440, 1545, 1200, 375);
    salva->setStyle(button::StandardButton);
    salva->setCaption(QStringLiteral("&Salva"));
    QObject::connect(salva, &button::axButton::Click, data, [data] {
        try {
            data->SaveBoundRecord();
        } catch (const platform::Error& e) {   // the database refused it: say why, keep what was typed
            platform::MsgBox(e.description(), platform::vbExclamation, data->Name(), data);
        }
    });
    return form;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    button::registerButtonClasses();
    auto form = makeContatti(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRION_RUBRICA_DB));
    form->show();   // the data control opens its record set as the form loads
    return app.exec();
}
