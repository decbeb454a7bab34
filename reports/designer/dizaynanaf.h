#pragma once

#include "reports/designer/aligntools.h"

#include <QDialog>
#include <QEvent>
#include <QString>

#include <functional>
#include <memory>

class QToolButton;

namespace Ui {
class TDizaynAnaF;
}

// The report designer: one design file (".krd") edited on the stage, with
// the palette of template controls, page tabs, the property inspector, the
// file commands and the editing tools.
namespace zv::reports {
class ReportComponent;
class TKvRapor;
class TQuickRep;
class TZReport;
} // namespace zv::reports

namespace zv::reports::designer {

class DataChooserTables;
class TDsnStage;
class TInspector;

// Posted to itself after a control is deleted or a band switched on or off.
inline constexpr QEvent::Type WM_DELETEMESSAGE = static_cast<QEvent::Type>(QEvent::User + 0x1001);

class TDizaynAnaF : public QDialog
{
    Q_OBJECT

public:
    explicit TDizaynAnaF(QWidget* parent = nullptr);
    ~TDizaynAnaF() override;

    QString DesignFile;
    TKvRapor* ReportService = nullptr;
    TQuickRep* CurrentQuickRep = nullptr;
    TZReport* CurrentZReport = nullptr;
    bool Modified = false;
    QString CloseQuestion = QStringLiteral("Degisiklikler kaydedilsin mi?");
    bool ProtectCurrentPage = true;
    bool QuietDelete = false;
    std::function<void(QWidget*)> OnFormCevir;
    std::function<QString(const QString&)> OnMesajCevir;
    // The file dialogs (SD: save true, OD: save false); answers the chosen
    // name ("" when cancelled). Replaceable so that a caller can answer it.
    std::function<QString(bool save)> FileDialog;
    // Shows a modal dialog of the designer; replaceable like FileDialog.
    std::function<int(QDialog& dialog)> RunDialog;
    // The keyboard comes back to the designer afterwards, also without a window manager.
    int execDialog(QDialog& dialog);

    // The designer's translation function.
    QString _(const QString& text) const;
    void MesajBilgi(const QString& text);

    // Opens the design: the starting page, then DesignFile when it exists.
    void FormShow();

    bool IsZReport() const;
    bool IsFatura() const;
    int QuickRepCount() const;
    int ZRepCount() const;
    static QSize GetZReportSize(const TZReport* report);
    ReportComponent* currentPage() const;
    QList<ReportComponent*> pages() const;

    void TabControlDuzenle();
    void ScrollBarDuzenle();
    void ParentBackGroundDuzenle();
    void AddComponentsCombo();
    void ZReportDuzenle();
    void NewReport(bool textKind);
    void showTab(int index);
    // Chooses a name in the component list (selecting it on the stage).
    void chooseInList(const QString& name);

    // Commands; each answers false when it stopped at a question or dialog.
    bool YeniRapor();
    bool YeniTextRapor();
    bool YeniFaturaFis();
    bool YeniTextFaturaFis();
    bool DosyaAc();
    bool Kaydet();
    bool FarkliKaydet();
    void Onizleme();
    void YeniSayfa();
    void SayfaSil();
    // Asks to save when modified; false: cancelled.
    bool AskToSave();
    // The label sheet of the current graphical page.
    void EtiketAyarla();

    // Editing tools.
    void Hizala(Align how);
    void OneGetir();
    void ArkayaGonder();
    void OtomatikKarakterNo();
    void DeleteMessage();
    // Keys of the stage (Esc, Ctrl/Shift + arrows); true when used.
    bool StageKey(class QKeyEvent* event);

    TDsnStage* stage() const { return m_stage; }
    TInspector* inspector() const;
    QObject* templatePanel() const { return m_templates; }
    QToolButton* paletteButton(const QString& templateName) const;
    Ui::TDizaynAnaF* form() const { return ui.get(); }
    // The field chooser's tables, filled once per designer run.
    DataChooserTables& chooserTables() const { return *m_chooserTables; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new empty design, graphical or text, after the save question.
    bool yeniTasarim(bool metinRaporu);
    void buildPalette();
    void wire();
    void addPage(bool textKind);
    void findCurrentPages();
    void afterDesignChange();
    void readDesign(const QString& path);
    void writeDesign(const QString& path);
    void sizeStageToPage();
    void selectionChanged();
    void applyInvoiceTemplate(bool textKind);
    QString askFile(bool save);
    QList<QObject*> selectionObjects() const;

    std::unique_ptr<Ui::TDizaynAnaF> ui;
    std::unique_ptr<DataChooserTables> m_chooserTables;
    TDsnStage* m_stage = nullptr;
    QObject* m_templates = nullptr;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace zv::reports::designer
