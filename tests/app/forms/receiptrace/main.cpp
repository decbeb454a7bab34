// Helper process of the receipt-number race test: attaches to a DATA.FDB through
// the database name it is given, says "HAZIR", waits for a line on its standard
// input, then numbers receipts as the transaction form does and prints each
// number on a line of its own.
//
//   zv_makbuz_yarisi <database> <password> <count>

#include "app/data/d_genel.h"
#include "app/forms/receiptnumbers.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: zv_makbuz_yarisi <database> <password> <count>\n", stderr);
        return 2;
    }
    QTextStream out(stdout);
    QTextStream in(stdin);
    try {
        zv::app::TD_Genel dm;
        dm.Ana_DB.params.database = args.at(1);
        dm.Ana_DB.params.user = QStringLiteral("SYSDBA");
        dm.Ana_DB.params.password = args.at(2);
        dm.Ana_DB.params.lcCtype = QStringLiteral("WIN1254");
        dm.Ana_DB.open();
        dm.Ayar_Ds.open();
        out << "HAZIR\n";
        out.flush();
        in.readLine();
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            zv::data::Field& ayarNo = dm.Ayar_Ds.fieldByName(QStringLiteral("MAKBUZ_NO"));
            QString number;
            zv::forms::MakbuzNoOlustur(dm, QStringLiteral("MAKBUZ"), QString(), QString(), ayarNo.asFloat(), 5, number);
            out << number << '\n';
        }
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
