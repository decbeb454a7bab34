#pragma once

#include "platform/data/dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The report service: the catalogue of report fields and parameters the
// designer offers, the resolution of a report slot to a design file through
// the slot settings file, the slot dialog and picker, and the runs of designs
// (preview, print, e-mail). What depends on the program it asks through its
// events; every out-parameter starts from its defined value at every call, so a
// handler that gives no answer never passes on an earlier one. Its windows (the
// run windows, the slot dialog and picker, the designer) stand above it: the
// program that shows them hands them down through the hooks.
namespace zv::reports {

class TQRMemo;
enum class ReportOutput;

class TKvRapor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList FieldList READ fieldList WRITE setFieldList)
    Q_PROPERTY(QStringList ParametreList READ parametreList WRITE setParametreList)
    Q_PROPERTY(QString Hassasiyet MEMBER Hassasiyet)

public:
    explicit TKvRapor(QObject* parent = nullptr);
    ~TKvRapor() override;

    QStringList fieldList() const { return m_fieldList; }
    void setFieldList(const QStringList& lines) { m_fieldList = lines; }
    QStringList parametreList() const { return m_parametreList; }
    void setParametreList(const QStringList& lines) { m_parametreList = lines; }

    // Display mask given at run time to controls with an empty Mask (data texts excepted).
    QString Hassasiyet;
    // Output file of the PDF output; empty: the run asks for one.
    QString OutputFileName;
    // Folder of the page pictures of e-mailed reports ("Temp/" of the program's
    // home, made when missing); empty: "Temp/" beside the program file.
    QString TempDizini;

    // Events.
    std::function<void(TKvRapor& sender, const QString& dataStr, zv::data::DataSet*& dataSet)> OnGetDataSet;
    std::function<void(TKvRapor& sender, QObject*& component, const QString& paramStr, QString& value)> OnGetParam;
    std::function<void(TKvRapor& sender, int& printerIndex)> OnGetPrinterIndex;
    std::function<void(TKvRapor& sender, int& copies)> OnGetPrinterCopies;
    std::function<void(TKvRapor& sender, TQRMemo*& memo)> OnGetSQLContent;
    std::function<void(TKvRapor& sender, QString& address)> OnGetMailAdress;
    std::function<void(TKvRapor& sender, QObject* component)> OnBeforeReportPrint;
    std::function<void(TKvRapor& sender, QObject* component, QString& value)> OnLabelPrint;
    // Writes a line to the program's error log: what a run left out and why
    // (a barcode that cannot carry its code).
    std::function<void(TKvRapor& sender, const QString& message)> OnLogError;
    // Translation hooks: called with every dialog or run form shown, and with
    // every message text before it is shown.
    std::function<void(QWidget* form)> OnFormCevir;
    std::function<QString(const QString& text)> OnMesajCevir;
    // Opens the report designer on a file (empty for a new design); the
    // designer is installed here by the program that has one.
    std::function<void(TKvRapor& sender, const QString& fileName)> DesignerHook;
    // Runs a design to an output with its windows (progress, messages,
    // preview); answers whether the output was done.
    std::function<bool(TKvRapor& sender, const QString& fileName, ReportOutput output)> RunHook;
    // The slot dialog in settings mode, and in picker mode answering the
    // design the user confirmed (empty when none).
    std::function<void(TKvRapor& sender, const QString& slotFile, const QString& defaultReport)> SettingsHook;
    std::function<QString(TKvRapor& sender, const QString& slotFile, const QString& defaultReport)> PickerHook;

    // Raising the events with fresh out-parameters.
    zv::data::DataSet* getDataSet(const QString& name);
    QString getParam(QObject* component, const QString& name);
    int getPrinterIndex();
    int getPrinterCopies();
    QString getMailAdress();
    QString translate(const QString& text) const;
    void logError(const QString& message);

    // Operations.
    void RaporSecenekleri(const QString& slotFile, const QString& defaultReport);
    void RaporSectir(const QString& slotFile, const QString& defaultReport, QString& reportFile);
    // The design a slot names (its default line, else defaultReport; the
    // picker's choice when the slot asks for it). A folder in its place is
    // noted as a damaged file (noteDamagedFile).
    void RaporDosyasiBul(const QString& slotFile, const QString& defaultReport, QString& reportFile, bool noPicker);
    // The index of the printer the slot file names. The system's printers are
    // listed only for a slot that names one; otherwise, and for a printer that
    // is gone, the answer is fallback (the default printer's index when not
    // given).
    int YaziciNoOku(const QString& slotFile, std::optional<int> fallback = {}) const;
    int KopyaSayisiOku(const QString& slotFile) const;
    void RaporTasarla(const QString& fileName);
    // Each answers whether its output was done (previewed, printed, sent):
    // false after a refused run, a failed print or a cancelled address, and
    // where no run windows were handed down.
    bool RaporOnIzle(const QString& fileName);
    bool RaporYazdir(const QString& fileName);
    bool RaporEmail(const QString& fileName);

    // The system printers' names and the index of the current (default) one
    // among them, -1 when there is none.
    static QStringList printerNames();
    static int currentPrinterIndex();

private:
    bool run(const QString& fileName, ReportOutput output);

    QStringList m_fieldList;
    QStringList m_parametreList;
};

} // namespace zv::reports
