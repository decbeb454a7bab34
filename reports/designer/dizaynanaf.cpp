#include "reports/designer/dizaynanaf.h"
#include "ui_dizaynanaf.h"

#include "reports/designer/dsnstage.h"
#include "reports/designer/fieldtables.h"
#include "reports/designer/geometry.h"
#include "reports/designer/inspector.h"
#include "reports/designer/k_etiketf.h"
#include "reports/designer/palette.h"
#include "reports/design/krdfile.h"
#include "reports/forms/runwindows.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/zreport.h"
#include "reports/service/kvrapor.h"

#include "platform/widgets/activation.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace zv::reports::designer {

namespace {

QString withExtension(const QString& name)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".krd");
}

} // namespace

TDizaynAnaF::TDizaynAnaF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TDizaynAnaF>())
    , m_chooserTables(std::make_unique<DataChooserTables>())
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    m_templates = new QObject(this); // the hidden template panel
    m_templates->setObjectName(QStringLiteral("DsnDpstPanel"));
    createTemplates(m_templates);
    auto* hiddenBarcode = new TKvQrBarcodeImage(m_templates);
    hiddenBarcode->setObjectName(QStringLiteral("KvQrBarcodeImage1"));

    m_stage = new TDsnStage(ui->Panel5);
    m_stage->setObjectName(QStringLiteral("DsnStage1"));
    m_stage->setNameScope(this);
    ui->Panel5->installEventFilter(this);
    ui->PaintBox1->setDesigner(this);
    ui->ScrollBar1->setPageStep(10);
    ui->ScrollBar2->setPageStep(10);
    buildPalette();
    wire();
    // The inspector column keeps its width when the form grows; the pages take the rest.
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({233, std::max(1, width() - 233)});
    ui->InspectorScroll->viewport()->installEventFilter(this);

    // The starting page.
    addPage(false);
    Modified = false;
}

TDizaynAnaF::~TDizaynAnaF() = default;

TInspector* TDizaynAnaF::inspector() const
{
    return ui->PaintBox1;
}

QString TDizaynAnaF::_(const QString& text) const
{
    if (ReportService && ReportService->OnMesajCevir)
        return ReportService->OnMesajCevir(text);
    return text;
}

void TDizaynAnaF::MesajBilgi(const QString& text)
{
    widgets::showMessageBox(
        {QMessageBox::Information, _(QStringLiteral("Bilgi")), text, QMessageBox::Ok, QMessageBox::NoButton, this});
}

void TDizaynAnaF::buildPalette()
{
    auto* layout = static_cast<QHBoxLayout*>(ui->DsnPanel1->layout());
    int at = 1;
    for (const PaletteEntry& e : paletteEntries()) {
        auto* b = new QToolButton(ui->DsnPanel1);
        b->setObjectName(QStringLiteral("DsnButton_") + e.templateName);
        b->setToolTip(e.hint);
        b->setIcon(paletteIcon(e.templateName));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setProperty("GeneName", e.templateName);
        layout->insertWidget(at++, b);
        connect(b, &QToolButton::clicked, this, [this, b, name = e.templateName] {
            ui->ArrowButton1->setChecked(false);
            for (auto* other : ui->DsnPanel1->findChildren<QToolButton*>())
                if (other != b)
                    other->setChecked(false);
            b->setChecked(true);
            m_stage->setTemplate(m_templates->findChild<ReportComponent*>(name));
        });
    }
}

QToolButton* TDizaynAnaF::paletteButton(const QString& templateName) const
{
    return ui->DsnPanel1->findChild<QToolButton*>(QStringLiteral("DsnButton_") + templateName);
}

void TDizaynAnaF::wire()
{
    const auto on = [this](auto* sender, auto signal, auto slot) { connect(sender, signal, this, slot); };
    on(ui->ToolButton1, &QToolButton::clicked, [this] { YeniRapor(); });
    on(ui->ToolButton2, &QToolButton::clicked, [this] { DosyaAc(); });
    on(ui->ToolButton3, &QToolButton::clicked, [this] { Kaydet(); });
    on(ui->ToolButton4, &QToolButton::clicked, [this] { m_stage->cutSelection(); });
    on(ui->ToolButton5, &QToolButton::clicked, [this] { m_stage->copySelection(); });
    on(ui->ToolButton6, &QToolButton::clicked, [this] { m_stage->paste(); });
    on(ui->ToolButton7, &QToolButton::clicked, [this] { Onizleme(); });
    on(ui->ToolButton18, &QToolButton::toggled, [this](bool down) {
        if (CurrentQuickRep && !IsZReport())
            m_stage->setRulerVisible(down);
    });
    on(ui->ToolButton19, &QToolButton::toggled, [this](bool down) { m_stage->setGridStep(down ? 8 : 1); });
    on(ui->Button2, &QPushButton::clicked, [this] { YeniSayfa(); });
    on(ui->Button1, &QPushButton::clicked, [this] { SayfaSil(); });
    on(ui->Button3, &QPushButton::clicked, [this] { EtiketAyarla(); });
    on(ui->Button4, &QPushButton::clicked, [this] { close(); });
    on(ui->YeniRapor1, &QAction::triggered, [this] { YeniRapor(); });
    on(ui->YeniTextRapor1, &QAction::triggered, [this] { YeniTextRapor(); });
    on(ui->YeniFaturaFis1, &QAction::triggered, [this] { YeniFaturaFis(); });
    on(ui->YeniTextFaturaFis1, &QAction::triggered, [this] { YeniTextFaturaFis(); });
    on(ui->DosyaAc1, &QAction::triggered, [this] { DosyaAc(); });
    on(ui->Kaydet1, &QAction::triggered, [this] { Kaydet(); });
    on(ui->FarkliKaydet1, &QAction::triggered, [this] { FarkliKaydet(); });
    on(ui->Kapat1, &QAction::triggered, [this] { close(); });
    on(ui->Kopyala1, &QAction::triggered, [this] { m_stage->copySelection(); });
    on(ui->Kes1, &QAction::triggered, [this] { m_stage->cutSelection(); });
    on(ui->Yapistir1, &QAction::triggered, [this] { m_stage->paste(); });
    on(ui->Sil1, &QAction::triggered, [this] { m_stage->deleteSelection(); });
    on(ui->Onizleme1, &QAction::triggered, [this] { Onizleme(); });
    addActions({ui->YeniRapor1, ui->DosyaAc1, ui->Kaydet1, ui->Onizleme1});
    for (QAction* a : {ui->YeniRapor1, ui->DosyaAc1, ui->Kaydet1, ui->Onizleme1})
        a->setShortcutContext(Qt::WindowShortcut);
    on(ui->ArrowButton1, &QToolButton::clicked, [this] {
        for (auto* b : ui->DsnPanel1->findChildren<QToolButton*>())
            b->setChecked(b == ui->ArrowButton1);
        m_stage->setTemplate(nullptr);
    });
    on(ui->TabControl1, &QTabBar::currentChanged, [this](int index) { showTab(index); });
    on(ui->ComboBox1, &QComboBox::activated, [this](int) { chooseInList(ui->ComboBox1->currentText()); });
    on(ui->ScrollBar1, &QScrollBar::valueChanged, [this](int v) { m_stage->move(-v, m_stage->y()); });
    on(ui->ScrollBar2, &QScrollBar::valueChanged, [this](int v) { m_stage->move(m_stage->x(), -v); });

    const QList<QPair<QToolButton*, Align>> aligns{{ui->ToolButton8, Align::Left},
                                                   {ui->ToolButton9, Align::HorizontalCentre},
                                                   {ui->ToolButton10, Align::CentreInParentH},
                                                   {ui->ToolButton11, Align::SpaceH},
                                                   {ui->ToolButton12, Align::Right},
                                                   {ui->ToolButton13, Align::Top},
                                                   {ui->ToolButton14, Align::VerticalCentre},
                                                   {ui->ToolButton15, Align::CentreInParentV},
                                                   {ui->ToolButton16, Align::SpaceV},
                                                   {ui->ToolButton17, Align::Bottom}};
    for (const auto& [button, how] : aligns)
        on(button, &QToolButton::clicked, [this, how = how] { Hizala(how); });

    // The stage's rules and events.
    m_stage->canMove = [](ReportComponent* c) { return !isPage(c); };
    m_stage->canDelete = [this](ReportComponent* c) {
        if (ProtectCurrentPage && c == currentPage())
            return false;
        if (!QuietDelete)
            QCoreApplication::postEvent(this, new QEvent(WM_DELETEMESSAGE));
        return true;
    };
    m_stage->onControlCreated = [this](ReportComponent* c) {
        if (!qobject_cast<TQRDBText*>(c))
            c->m_tag = 0;
        ui->ComboBox1->addItem(c->objectName());
        if (m_stage->selection().size() == 1)
            m_stage->selectOnly(c);
        Modified = true;
    };
    m_stage->keyHook = [this](QKeyEvent* e) { return StageKey(e); };
    connect(m_stage, &TDsnStage::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_stage, &TDsnStage::movedOrResized, this, [this] {
        inspector()->refresh();
        Modified = true;
    });
    connect(m_stage, &TDsnStage::templateUsed, this, [this] { ui->ArrowButton1->click(); });

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    popup->addAction(QStringLiteral("One Getir"), this, [this] { OneGetir(); });
    popup->addAction(QStringLiteral("Arkaya Gonder"), this, [this] { ArkayaGonder(); });
    popup->addSeparator();
    popup->addAction(QStringLiteral("Kopyala"), m_stage, &TDsnStage::copySelection);
    popup->addAction(QStringLiteral("Kes"), m_stage, &TDsnStage::cutSelection);
    popup->addAction(QStringLiteral("Yapistir"), m_stage, [this] { m_stage->paste(); });
    popup->addSeparator();
    popup->addAction(QStringLiteral("Sil"), m_stage, &TDsnStage::deleteSelection);
    popup->addSeparator();
    popup->addAction(QStringLiteral("Otomatik Karakter No"), this, [this] { OtomatikKarakterNo(); });
    m_stage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_stage, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(m_stage->mapToGlobal(p)); });
}

// ---- design state ---------------------------------------------------------

QList<ReportComponent*> TDizaynAnaF::pages() const
{
    QList<ReportComponent*> out;
    const bool text = IsZReport();
    for (ReportComponent* c : stageComponents(m_stage))
        if ((text ? qobject_cast<TZReport*>(c) != nullptr : qobject_cast<TQuickRep*>(c) != nullptr)
            && c->m_tag != TemplateTag)
            out.append(c);
    return out;
}

bool TDizaynAnaF::IsZReport() const
{
    for (ReportComponent* c : stageComponents(m_stage))
        if (auto* box = qobject_cast<TCheckBox*>(c); box && box->objectName() == QLatin1String("CheckZReport"))
            return box->m_checked;
    return false;
}

ReportComponent* TDizaynAnaF::currentPage() const
{
    if (IsZReport())
        return CurrentZReport;
    return CurrentQuickRep;
}

bool TDizaynAnaF::IsFatura() const
{
    const ReportComponent* page = currentPage();
    return page && page->hintHas(QStringLiteral("HAREKETSAYISI"));
}

int TDizaynAnaF::QuickRepCount() const
{
    int n = 0;
    for (auto* r : findChildren<TQuickRep*>())
        n += r->m_tag != TemplateTag;
    return n;
}

int TDizaynAnaF::ZRepCount() const
{
    int n = 0;
    for (auto* r : findChildren<TZReport*>())
        n += r->m_tag != TemplateTag;
    return n;
}

QSize TDizaynAnaF::GetZReportSize(const TZReport* report)
{
    return zReportSize(report);
}

void TDizaynAnaF::findCurrentPages()
{
    CurrentQuickRep = nullptr;
    CurrentZReport = nullptr;
    for (ReportComponent* c : stageComponents(m_stage))
        if (c->objectName() == QLatin1String("Report1")) {
            CurrentQuickRep = qobject_cast<TQuickRep*>(c);
            CurrentZReport = qobject_cast<TZReport*>(c);
        }
}

void TDizaynAnaF::TabControlDuzenle()
{
    const QSignalBlocker block(ui->TabControl1);
    while (ui->TabControl1->count())
        ui->TabControl1->removeTab(0);
    for (ReportComponent* page : pages())
        ui->TabControl1->addTab(page->objectName());
}

void TDizaynAnaF::AddComponentsCombo()
{
    ui->ComboBox1->clear();
    ReportComponent* page = CurrentQuickRep ? static_cast<ReportComponent*>(CurrentQuickRep)
                                            : static_cast<ReportComponent*>(CurrentZReport);
    if (!page)
        return;
    ui->ComboBox1->addItem(page->objectName());
    for (ReportComponent* c : page->allComponents())
        ui->ComboBox1->addItem(c->objectName());
}

void TDizaynAnaF::chooseInList(const QString& name)
{
    ui->ComboBox1->setCurrentIndex(ui->ComboBox1->findText(name));
    ReportComponent* page = currentPage();
    if (!page)
        return;
    if (page->objectName() == name) {
        m_stage->selectOnly(page);
        return;
    }
    for (ReportComponent* c : page->allComponents())
        if (c->objectName() == name) {
            m_stage->selectOnly(c);
            return;
        }
}

void TDizaynAnaF::ScrollBarDuzenle()
{
    const QSize area = ui->Panel5->size();
    const auto fit = [](QScrollBar* bar, int stage, int panel, const std::function<void()>& reset) {
        if (stage > panel) {
            bar->setMaximum(stage - panel);
            bar->show();
        } else {
            bar->setMaximum(100);
            reset();
            bar->hide();
        }
    };
    fit(ui->ScrollBar1, m_stage->width(), area.width(), [this] { m_stage->move(0, m_stage->y()); });
    fit(ui->ScrollBar2, m_stage->height(), area.height(), [this] { m_stage->move(m_stage->x(), 0); });
}

void TDizaynAnaF::ParentBackGroundDuzenle()
{
    m_stage->update();
}

void TDizaynAnaF::sizeStageToPage()
{
    ReportComponent* page = currentPage();
    const QSize size = page ? stageRect(page).size() : QSize();
    m_stage->resize(size.width() + 20, size.height() + 20);
    ScrollBarDuzenle();
}

void TDizaynAnaF::showTab(int index)
{
    m_stage->clearSelection();
    m_stage->setShownPage(nullptr);
    const QString name = ui->TabControl1->tabText(index);
    for (ReportComponent* page : pages()) {
        if (page->objectName() != name)
            continue;
        if (auto* q = qobject_cast<TQuickRep*>(page))
            CurrentQuickRep = q;
        else
            CurrentZReport = qobject_cast<TZReport*>(page);
        m_stage->setShownPage(page);
        if (qobject_cast<TQuickRep*>(page))
            m_stage->setRulerVisible(ui->ToolButton18->isChecked());
        AddComponentsCombo();
        chooseInList(page->objectName());
        sizeStageToPage();
    }
}

void TDizaynAnaF::ZReportDuzenle()
{
    const bool text = IsZReport();
    const bool fatura = IsFatura();
    ui->ToolBarAlignment->setVisible(!text);
    ui->Button3->setVisible(!text && !fatura);
    ui->ToolButton18->setEnabled(!text);
    ui->ToolButton19->setEnabled(!text);
    ui->Button1->setVisible(!fatura);
    ui->Button2->setVisible(!fatura);
    for (const PaletteEntry& e : paletteEntries())
        if (QToolButton* b = paletteButton(e.templateName))
            b->setEnabled(e.textKind == text);
}

void TDizaynAnaF::afterDesignChange()
{
    if (OnFormCevir)
        OnFormCevir(this);
    findCurrentPages();
    AddComponentsCombo();
    TabControlDuzenle();
    ParentBackGroundDuzenle();
    showTab(ui->TabControl1->currentIndex());
    ZReportDuzenle();
}

void TDizaynAnaF::selectionChanged()
{
    const auto& s = m_stage->selection();
    const bool many = s.size() > 1;
    ui->ComboBox1->setVisible(!many);
    ui->LabelSecili->setVisible(many);
    if (many)
        ui->LabelSecili->setText(QString::number(s.size()) + QStringLiteral(" adet nesne secili"));
    else if (s.size() == 1)
        ui->ComboBox1->setCurrentIndex(ui->ComboBox1->findText(s.first()->objectName()));
    inspector()->selectionChanged();
}

// ---- opening, files ---------------------------------------------------------

void TDizaynAnaF::FormShow()
{
    setWindowTitle(widgets::applicationTitle());
    if (ReportService && ReportService->OnFormCevir) {
        OnFormCevir = ReportService->OnFormCevir;
        OnMesajCevir = ReportService->OnMesajCevir;
        OnFormCevir(this);
        CloseQuestion = _(CloseQuestion);
    }
    ui->ArrowButton1->click();
    findCurrentPages();
    AddComponentsCombo();
    TabControlDuzenle();
    if (!DesignFile.isEmpty() && QFile::exists(DesignFile)) {
        readDesign(DesignFile);
        afterDesignChange();
        ui->StatusBar1->showMessage(DesignFile);
    } else {
        showTab(0);
        ui->StatusBar1->showMessage(DesignFile);
    }
    ZReportDuzenle();
    if (DesignFile == QLatin1String("bosdm.krd")) {
        NewReport(true);
        DesignFile.clear();
        ui->StatusBar1->clearMessage();
        ZReportDuzenle();
    }
}

void TDizaynAnaF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TDizaynAnaF::readDesign(const QString& path)
{
    // The file is read aside first: a design that cannot be read leaves the
    // one on the stage as it was.
    QObject aside;
    const QList<ReportComponent*> loaded = readDesignFile(path, &aside);
    m_stage->clearSelection();
    m_stage->setShownPage(nullptr);
    CurrentQuickRep = nullptr;
    CurrentZReport = nullptr;
    for (ReportComponent* old : stageComponents(m_stage))
        delete old; // owned by the stage until here
    for (ReportComponent* c : loaded)
        c->setParent(m_stage);
}

void TDizaynAnaF::writeDesign(const QString& path)
{
    writeDesignFile(path, stageComponents(m_stage));
}

QString TDizaynAnaF::askFile(bool save)
{
    if (FileDialog)
        return withExtension(FileDialog(save));
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("SD") : QStringLiteral("OD"));
    dialog.setNameFilter(QStringLiteral("KORVEDAN Rapor Dosyasi (*.krd)"));
    dialog.setDefaultSuffix(QStringLiteral("krd"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    const int answer = dialog.exec();
    widgets::restoreActivation(this);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withExtension(dialog.selectedFiles().first());
}

int TDizaynAnaF::execDialog(QDialog& dialog)
{
    if (RunDialog)
        return RunDialog(dialog);
    const int answer = dialog.exec();
    widgets::restoreActivation(this);
    return answer;
}

bool TDizaynAnaF::AskToSave()
{
    if (!Modified)
        return true;
    const auto answer = widgets::showMessageBox({QMessageBox::Question, windowTitle(), CloseQuestion,
                                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                 QMessageBox::NoButton, this});
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        QString path = DesignFile;
        if (path.isEmpty()) {
            path = askFile(true);
            if (path.isEmpty())
                return false;
        }
        writeDesign(path);
        Modified = false;
    }
    return true;
}

bool TDizaynAnaF::YeniRapor()
{
    return yeniTasarim(false);
}

bool TDizaynAnaF::YeniTextRapor()
{
    return yeniTasarim(true);
}

bool TDizaynAnaF::yeniTasarim(bool metinRaporu)
{
    m_stage->clearSelection();
    if (!AskToSave())
        return false;
    NewReport(metinRaporu);
    DesignFile.clear();
    ui->StatusBar1->clearMessage();
    ZReportDuzenle();
    return true;
}

bool TDizaynAnaF::DosyaAc()
{
    if (!AskToSave())
        return false;
    const QString path = askFile(false);
    if (!path.isEmpty()) {
        readDesign(path);
        DesignFile = path;
        ui->StatusBar1->showMessage(DesignFile);
    }
    afterDesignChange();
    return !path.isEmpty();
}

bool TDizaynAnaF::Kaydet()
{
    if (DesignFile.isEmpty()) {
        const QString path = askFile(true);
        if (path.isEmpty())
            return false;
        writeDesign(path);
        DesignFile = path;
        ui->StatusBar1->showMessage(DesignFile);
    } else {
        writeDesign(DesignFile);
    }
    Modified = false;
    if (ReportComponent* page = currentPage())
        chooseInList(page->objectName());
    return true;
}

bool TDizaynAnaF::FarkliKaydet()
{
    const QString path = askFile(true);
    if (path.isEmpty())
        return false;
    writeDesign(path);
    DesignFile = path;
    ui->StatusBar1->showMessage(DesignFile);
    Modified = false;
    return true;
}

void TDizaynAnaF::Onizleme()
{
    if (DesignFile.isEmpty() || Modified) {
        MesajBilgi(_(QStringLiteral("Oncelikle raporu kaydetmelisiniz.")));
        return;
    }
    outputReport(ReportService, DesignFile, ReportOutput::Preview, this);
    widgets::restoreActivation(this);
}

// ---- pages -------------------------------------------------------------------

void TDizaynAnaF::addPage(bool textKind)
{
    m_stage->clearSelection();
    ReportComponent* page = nullptr;
    int n = (textKind ? ZRepCount() : QuickRepCount()) + 1;
    const auto taken = [this](const QString& name) { return findChild<QObject*>(name) != nullptr; };
    // A name still held by a remaining page moves on to the next free number.
    while (taken(QStringLiteral("Report") + QString::number(n)))
        ++n;
    if (textKind) {
        auto* z = new TZReport(m_stage); // owned by the stage
        auto* detail = new TZRBand(z);
        detail->m_bandType = TZRBand::zbtDetail;
        detail->setObjectName(m_stage->uniqueName(QStringLiteral("TZRBand")));
        CurrentZReport = z;
        page = z;
    } else {
        auto* q = new TQuickRep(m_stage); // owned by the stage
        auto* detail = new TQRBand(q);
        detail->m_bandType = TQRBand::rbDetail;
        detail->m_height = 40;
        detail->setObjectName(m_stage->uniqueName(QStringLiteral("TQRBand")));
        CurrentQuickRep = q;
        page = q;
    }
    page->setObjectName(QStringLiteral("Report") + QString::number(n));
    AddComponentsCombo();
    TabControlDuzenle();
    ui->TabControl1->setCurrentIndex(ui->TabControl1->count() - 1);
    showTab(ui->TabControl1->count() - 1);
    ZReportDuzenle();
}

void TDizaynAnaF::YeniSayfa()
{
    addPage(IsZReport());
    Modified = true;
}

void TDizaynAnaF::SayfaSil()
{
    const int index = ui->TabControl1->currentIndex();
    if (index > 0) {
        const QString name = ui->TabControl1->tabText(index);
        ReportComponent* page = nullptr;
        for (ReportComponent* p : pages())
            if (p->objectName() == name)
                page = p;
        if (page
            && widgets::showMessageBox({QMessageBox::Question, _(QStringLiteral("Soru")),
                                        _(QStringLiteral("Bu sayfayi silmek istediginizden emin misiniz?")),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this})
                == QMessageBox::Yes) {
            m_stage->clearSelection();
            m_stage->setShownPage(nullptr);
            if (page == CurrentQuickRep)
                CurrentQuickRep = nullptr;
            if (page == CurrentZReport)
                CurrentZReport = nullptr;
            delete page; // owned by the stage until here
            Modified = true;
            TabControlDuzenle();
            ui->TabControl1->setCurrentIndex(0);
            showTab(0);
        }
    }
    ZReportDuzenle();
}

void TDizaynAnaF::NewReport(bool textKind)
{
    const QList<ReportComponent*> all = stageComponents(m_stage);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!isPage(*it) || (*it)->m_tag == TemplateTag)
            continue;
        m_stage->selectOnly(*it);
        ProtectCurrentPage = false;
        QuietDelete = true;
        m_stage->deleteSelection();
        ProtectCurrentPage = true;
        QuietDelete = false;
    }
    for (ReportComponent* c : stageComponents(m_stage))
        if (c->objectName() == QLatin1String("CheckZReport")) {
            m_stage->selectOnly(c);
            ProtectCurrentPage = false;
            m_stage->deleteSelection();
            ProtectCurrentPage = true;
        }
    CurrentQuickRep = nullptr;
    CurrentZReport = nullptr;
    if (textKind) {
        auto* box = new TCheckBox(m_stage); // owned by the stage
        box->setObjectName(QStringLiteral("CheckZReport"));
        box->m_width = 100;
        box->m_height = 17;
        box->m_checked = true;
    }
    addPage(textKind);
}

void TDizaynAnaF::applyInvoiceTemplate(bool textKind)
{
    if (textKind) {
        TZReport* z = CurrentZReport;
        z->m_marginTop = z->m_marginLeft = z->m_marginBottom = z->m_marginRight = 1;
        auto* header = new TZRBand(z);
        header->m_bandType = TZRBand::zbtColumnHeader;
        header->setObjectName(m_stage->uniqueName(QStringLiteral("TZRBand")));
        auto* footer = new TZRBand(z);
        footer->m_bandType = TZRBand::zbtPageFooter;
        footer->setObjectName(m_stage->uniqueName(QStringLiteral("TZRBand")));
        // Bands stand in the page's order: column header, detail, page footer.
        TZRBand* detail = z->bandOf(TZRBand::zbtDetail);
        detail->setParent(nullptr);
        detail->setParent(z);
        footer->setParent(nullptr);
        footer->setParent(z);
        header->m_height = 15;
        detail->m_height = 35;
        footer->m_height = 10;
        z->m_hint = QStringLiteral("HAREKETBASLANGIC=16\r\nHAREKETALANIYUKSEKLIK=35\r\nHAREKETSAYISI=35");
    } else {
        TQuickRep* q = CurrentQuickRep;
        q->setPaperSize(TQuickRep::Custom);
        q->m_topMargin = q->m_leftMargin = q->m_rightMargin = q->m_bottomMargin = 5.0;
        auto* header = new TQRBand(q);
        header->m_bandType = TQRBand::rbPageHeader;
        header->setObjectName(m_stage->uniqueName(QStringLiteral("TQRBand")));
        TQRBand* detail = q->bandOf(TQRBand::rbDetail);
        detail->setParent(nullptr);
        detail->setParent(q);
        header->m_height = int(std::lround(mmToPixels(70)));
        detail->m_height = int(std::lround(mmToPixels(200)));
        q->m_hint = QStringLiteral("HAREKETBASLANGIC=75\r\nHAREKETALANIYUKSEKLIK=200\r\nHAREKETSAYISI=40");
    }
    AddComponentsCombo();
    TabControlDuzenle();
    showTab(0);
    m_stage->selectOnly(currentPage());
    inspector()->SelectRow(1);
    ZReportDuzenle();
    inspector()->BtnEditBtnClick();
}

bool TDizaynAnaF::YeniFaturaFis()
{
    if (!YeniRapor())
        return false;
    applyInvoiceTemplate(false);
    return true;
}

bool TDizaynAnaF::YeniTextFaturaFis()
{
    if (!YeniTextRapor())
        return false;
    applyInvoiceTemplate(true);
    return true;
}

void TDizaynAnaF::EtiketAyarla()
{
    TK_EtiketF dialog(IsZReport() ? nullptr : CurrentQuickRep, this);
    if (OnFormCevir)
        OnFormCevir(&dialog);
    if (execDialog(dialog) == QDialog::Accepted) {
        // A detail band made by the sheet takes a free name of the design.
        for (ReportComponent* c : m_stage->findChildren<ReportComponent*>())
            if (c->objectName().isEmpty())
                c->setObjectName(m_stage->uniqueName(c->designClassName()));
        Modified = true;
        AddComponentsCombo();
    }
    sizeStageToPage();
}

// ---- editing tools -------------------------------------------------------------

QList<QObject*> TDizaynAnaF::selectionObjects() const
{
    QList<QObject*> out;
    for (ReportComponent* c : m_stage->selection())
        out.append(c);
    return out;
}

void TDizaynAnaF::Hizala(Align how)
{
    if (alignControls(selectionObjects(), how))
        Modified = true;
    m_stage->update();
}

void TDizaynAnaF::OneGetir()
{
    if (ReportComponent* c = m_stage->firstSelected(); c && bringToFront(c)) {
        Modified = true;
        m_stage->update();
    }
}

void TDizaynAnaF::ArkayaGonder()
{
    if (ReportComponent* c = m_stage->firstSelected(); c && sendToBack(c)) {
        Modified = true;
        m_stage->update();
    }
}

void TDizaynAnaF::OtomatikKarakterNo()
{
    if (numberCharacters(selectionObjects()))
        Modified = true;
}

void TDizaynAnaF::DeleteMessage()
{
    Modified = true;
    AddComponentsCombo();
    if (ui->ComboBox1->count() > 0)
        chooseInList(ui->ComboBox1->itemText(0));
}

bool TDizaynAnaF::StageKey(QKeyEvent* e)
{
    const auto& s = m_stage->selection();
    if (s.isEmpty())
        return false;
    if (e->key() == Qt::Key_Escape) {
        if (auto* parent = qobject_cast<ReportComponent*>(s.first()->parent()))
            m_stage->selectOnly(parent);
        return true;
    }
    const bool arrow =
        e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right;
    if (!arrow)
        return false;
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const bool vertical = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    const int sign = (e->key() == Qt::Key_Up || e->key() == Qt::Key_Left) ? -1 : 1;
    if (m & Qt::ControlModifier) {
        const int step = (m & Qt::ShiftModifier) ? 5 : 1;
        for (ReportComponent* c : s) {
            const char* prop = vertical ? "Top" : "Left";
            setIntProp(c, prop, intProp(c, prop) + sign * step);
        }
    } else if (m == Qt::ShiftModifier) {
        for (ReportComponent* c : s) {
            const char* prop = vertical ? "Height" : "Width";
            setIntProp(c, prop, intProp(c, prop) + sign);
        }
    } else {
        return false;
    }
    Modified = true;
    inspector()->refresh();
    m_stage->update();
    return true;
}

// ---- events ----------------------------------------------------------------------

bool TDizaynAnaF::event(QEvent* event)
{
    if (event->type() == WM_DELETEMESSAGE) {
        DeleteMessage();
        return true;
    }
    return QDialog::event(event);
}

void TDizaynAnaF::closeEvent(QCloseEvent* event)
{
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    m_stage->setTemplate(nullptr);
    m_stage->clearSelection();
    CurrentQuickRep = nullptr;
    CurrentZReport = nullptr;
    Modified = false;
    event->accept();
    QDialog::closeEvent(event);
}

void TDizaynAnaF::keyPressEvent(QKeyEvent* event)
{
    // Esc belongs to the stage (select the parent), never closes the designer.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDizaynAnaF::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ScrollBarDuzenle();
}

void TDizaynAnaF::wheelEvent(QWheelEvent* event)
{
    ui->ScrollBar2->setValue(ui->ScrollBar2->value() - event->angleDelta().y());
    event->accept();
}

bool TDizaynAnaF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Panel5 && event->type() == QEvent::Resize)
        ScrollBarDuzenle();
    // The wheel scrolls the pages wherever it turns, over the inspector too.
    if (watched == ui->InspectorScroll->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::reports::designer
