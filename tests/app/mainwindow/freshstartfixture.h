#pragma once

#include "app/data/d_genel.h"
#include "app/mainwindow/anaf.h"
#include "tests/app/data/datamodulefixture.h"

#include <QStringList>

namespace zv::app::test {

// Readies a main window for the start-up of a fresh installation: its databases
// open with the embedded engine, its login service listens on a free loopback
// port (answered), no start-up action follows; the program's end and the
// company form are recorded in steps, and the company form fills in the company
// names on DATA.FDB of the data module.
inline quint16 prepareFreshStart(mainwindow::TAnaF& window, TD_Genel& dataModule, QStringList& steps)
{
    window.firebirdPortu = closedPort();
    const quint16 loginPort = closedPort();
    window.FSAyar.setStoredValue(u"PORT", QString::number(loginPort));
    window.FSAyar.setStoredValue(u"BASLANGIC", QStringLiteral("0"));
    window.kancalar().programiSonlandir = [&steps] { steps << QStringLiteral("end"); };
    window.kancalar().sirketBilgileriGir = [&steps, &dataModule] {
        steps << QStringLiteral("company form");
        dataModule.Ana_DB.attachment().executeImmediate(
            QStringLiteral("UPDATE AYAR SET KISAADI='KISA', TICARIUNVANI='UNVAN'"));
    };
    return loginPort;
}

} // namespace zv::app::test
