#include "reports/service/kvrapor.h"

#include "reports/service/reportrun.h"
#include "reports/service/slotfile.h"

#include "platform/core/damagedfiles.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QScopeGuard>

namespace zv::reports {

TKvRapor::TKvRapor(QObject* parent)
    : QObject(parent)
{}
TKvRapor::~TKvRapor() = default;

data::DataSet* TKvRapor::getDataSet(const QString& name)
{
    data::DataSet* dataSet = nullptr;
    if (OnGetDataSet)
        OnGetDataSet(*this, name, dataSet);
    return dataSet;
}

QString TKvRapor::getParam(QObject* component, const QString& name)
{
    QString value;
    if (OnGetParam)
        OnGetParam(*this, component, name, value);
    return value;
}

int TKvRapor::getPrinterIndex()
{
    int index = currentPrinterIndex();
    if (OnGetPrinterIndex)
        OnGetPrinterIndex(*this, index);
    return index;
}

int TKvRapor::getPrinterCopies()
{
    int copies = 1;
    if (OnGetPrinterCopies)
        OnGetPrinterCopies(*this, copies);
    return copies;
}

QString TKvRapor::getMailAdress()
{
    QString address;
    if (OnGetMailAdress)
        OnGetMailAdress(*this, address);
    return address;
}

void TKvRapor::logError(const QString& message)
{
    if (OnLogError)
        OnLogError(*this, message);
}

QString TKvRapor::translate(const QString& text) const
{
    return OnMesajCevir ? OnMesajCevir(text) : text;
}

QStringList TKvRapor::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

int TKvRapor::currentPrinterIndex()
{
    return int(printerNames().indexOf(QPrinterInfo::defaultPrinterName()));
}

void TKvRapor::RaporSecenekleri(const QString& slotFile, const QString& defaultReport)
{
    if (SettingsHook)
        SettingsHook(*this, slotFile, defaultReport);
}

void TKvRapor::RaporSectir(const QString& slotFile, const QString& defaultReport, QString& reportFile)
{
    reportFile = PickerHook ? PickerHook(*this, slotFile, defaultReport) : QString();
}

void TKvRapor::RaporDosyasiBul(const QString& slotFile, const QString& defaultReport, QString& reportFile,
                               bool noPicker)
{
    // A folder in place of the design is passed over by the caller (there is
    // no design to run) and noted as a damaged file.
    const auto folderNoted = qScopeGuard([&reportFile] {
        if (!reportFile.isEmpty() && QFileInfo(reportFile).isDir())
            noteDamagedFile(reportFile, QStringLiteral("bir klasör; rapor dosyası değil"));
    });
    reportFile = defaultReport;
    if (!QFileInfo::exists(slotFile))
        return;
    const QStringList lines = readSlotLines(slotFile);
    if (!lines.isEmpty() && lines.join(QStringLiteral("\r\n")).contains(QLatin1String("[*]RAPORSECENEKLERINIGOSTER"))
        && !noPicker) {
        RaporSectir(slotFile, defaultReport, reportFile);
        return;
    }
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("[def]"))) {
            const QString rest = line.mid(5);
            const int bar = int(rest.indexOf(QLatin1Char('|')));
            reportFile = bar < 0 ? rest : rest.left(bar);
            return;
        }
}

int TKvRapor::YaziciNoOku(const QString& slotFile, std::optional<int> fallback) const
{
    const QString name =
        QFileInfo::exists(slotFile) ? slotValue(readSlotLines(slotFile), QStringLiteral("PRINTER")) : QString();
    if (!name.isEmpty()) {
        const QStringList names = printerNames();
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
    }
    return fallback ? *fallback : currentPrinterIndex();
}

int TKvRapor::KopyaSayisiOku(const QString& slotFile) const
{
    if (!QFileInfo::exists(slotFile))
        return 1;
    const QString value = slotValue(readSlotLines(slotFile), QStringLiteral("COPY")).trimmed();
    bool ok = false;
    const int copies = value.toInt(&ok);
    return ok ? copies : 1;
}

void TKvRapor::RaporTasarla(const QString& fileName)
{
    if (DesignerHook)
        DesignerHook(*this, fileName);
}

bool TKvRapor::run(const QString& fileName, ReportOutput output)
{
    return RunHook && RunHook(*this, fileName, output);
}

bool TKvRapor::RaporOnIzle(const QString& fileName)
{
    return run(fileName, ReportOutput::Preview);
}

bool TKvRapor::RaporYazdir(const QString& fileName)
{
    return run(fileName, ReportOutput::Print);
}

bool TKvRapor::RaporEmail(const QString& fileName)
{
    return run(fileName, ReportOutput::EMail);
}

} // namespace zv::reports
