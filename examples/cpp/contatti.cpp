// A form built in code: a data control over the address book and two bound text boxes, with a
// handler on the data control's Reposition event.
//   build/examples/cpp/contatti [path/to/rubrica.sqlite]
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::registerWidgetClasses();
    platform::registerDataClasses();

    platform::Form form;
    form.setName(QStringLiteral("frmContatti"));
    form.setCaption(QStringLiteral("Contatti"));
    form.setWidth(6000);
    form.setHeight(2000);

    auto* nome = form.add<platform::TextBox>(QStringLiteral("txtNome"));
    nome->move(240, 240, 5400, 345);
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* cognome = form.add<platform::TextBox>(QStringLiteral("txtCognome"));
    cognome->move(240, 660, 5400, 345);
    cognome->setDataSource(QStringLiteral("Data1"));
    cognome->setDataField(QStringLiteral("Cognome"));
    auto* where = form.add<platform::Label>(QStringLiteral("lblDove"));
    where->move(240, 1500, 5400, 255);

    auto* data = form.add<platform::Data>(QStringLiteral("Data1"));
    data->move(240, 1080, 5400, 345);
    data->setDatabaseName(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRION_RUBRICA_DB));
    data->setRecordSource(QStringLiteral("select * from [Contatti] order by [Cognome], [Nome]"));
    QObject::connect(data, &platform::Data::Reposition, [&] {
        if (auto rs = data->recordset())
            where->setCaption(QStringLiteral("Voce n° %1 di %2").arg(rs->AbsolutePosition() + 1).arg(rs->RecordCount()));
    });

    form.show();   // the data control opens its record set as the form loads
    return app.exec();
}
