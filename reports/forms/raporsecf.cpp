#include "reports/forms/raporsecf.h"
#include "ui_raporsecf.h"

#include "reports/service/kvrapor.h"
#include "reports/service/slotfile.h"

#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace zv::reports {

TRaporSecF::TRaporSecF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TRaporSecF>())
{
    ui->setupUi(this);
    addAction(ui->Kapat);
    ui->ButtonKapat->setDefaultAction(ui->Kapat);
    ui->ListView1->header()->setStretchLastSection(true);
    ui->ComboBoxPrinters->addItems(TKvRapor::printerNames());
    ui->RxSpinEditKopya->setValue(1);
    ui->RxSpinEditKopya->findChild<QLineEdit*>()->setReadOnly(true);
    ui->ButtonRaporSec->hide();
    connect(ui->Kapat, &QAction::triggered, this, &QDialog::reject);
    connect(ui->ListView1, &QTreeWidget::itemChanged, this, &TRaporSecF::onItemChanged);
    connect(ui->ButtonEkle, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this);
        dialog.setNameFilter(QStringLiteral("KORVEDAN Rapor Dosyasi (*.krd)"));
        dialog.setDefaultSuffix(QStringLiteral("krd"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            ekle(dialog.selectedFiles().first());
    });
    connect(ui->ButtonKaldir, &QPushButton::clicked, this, &TRaporSecF::kaldir);
    connect(ui->ButtonAciklama, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = ui->ListView1->currentItem();
        if (!item || ui->ListView1->indexOfTopLevelItem(item) == 0)
            return;
        bool ok = false;
        const QString text = QInputDialog::getText(this, windowTitle(), QStringLiteral("Aciklama"), QLineEdit::Normal,
                                                   item->text(0), &ok);
        if (ok)
            aciklama(text);
    });
    connect(ui->ButtonTasarla, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = ui->ListView1->currentItem(); item && m_service)
            m_service->RaporTasarla(item->text(1));
    });
    connect(ui->ButtonYeniTasarim, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->RaporTasarla(QString());
    });
    connect(ui->ButtonKaydet, &QPushButton::clicked, this, &TRaporSecF::kaydet);
    connect(ui->ButtonRaporSec, &QPushButton::clicked, this, &TRaporSecF::raporSec);
}

TRaporSecF::~TRaporSecF() = default;

QString TRaporSecF::translate(const QString& text) const
{
    return m_service ? m_service->translate(text) : text;
}

void TRaporSecF::setup(const QString& slotFile, const QString& defaultReport, TKvRapor* service, Mode mode)
{
    m_slotFile = slotFile;
    m_defaultReport = defaultReport;
    m_service = service;
    if (mode == Mode::Picker) {
        ui->KVFormHeader1->setTitle(QStringLiteral("Rapor Seciniz"));
        ui->Panel2->hide();
        ui->ButtonRaporSec->show();
    }
    load();
}

void TRaporSecF::showEvent(QShowEvent* event)
{
    setWindowTitle(widgets::applicationTitle());
    if (m_service && m_service->OnFormCevir)
        m_service->OnFormCevir(this);
    QDialog::showEvent(event);
}

QTreeWidgetItem* TRaporSecF::addItem(const QString& description, const QString& path)
{
    auto* item = new QTreeWidgetItem(ui->ListView1, {description, path});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void TRaporSecF::load()
{
    m_loading = true;
    m_picked.clear();
    ui->ListView1->clear();
    bool foundDefault = false;
    if (QFileInfo::exists(m_slotFile)) {
        const QStringList lines = readSlotLines(m_slotFile);
        const SlotSettings settings = parseSlot(lines);
        ui->CheckBoxGoster->setChecked(settings.showPicker);
        ui->ComboBoxPrinters->setEditText(settings.printer);
        bool ok = false;
        const int copies = settings.copies.trimmed().toInt(&ok);
        ui->RxSpinEditKopya->setValue(ok ? copies : 1);
        for (const SlotEntry& e : settings.entries) {
            QTreeWidgetItem* item = addItem(e.description, e.path);
            if (e.isDefault) {
                foundDefault = true;
                item->setCheckState(0, Qt::Checked);
                ui->ListView1->setCurrentItem(item);
            }
        }
    } else {
        ui->ComboBoxPrinters->setEditText(QString());
    }
    auto* first = new QTreeWidgetItem(QStringList{translate(QStringLiteral("Varsayilan")), m_defaultReport});
    first->setFlags(first->flags() | Qt::ItemIsUserCheckable);
    first->setCheckState(0, Qt::Unchecked);
    ui->ListView1->insertTopLevelItem(0, first);
    if (ui->ListView1->topLevelItemCount() == 1 || !foundDefault) {
        first->setCheckState(0, Qt::Checked);
        ui->ListView1->setCurrentItem(first);
    }
    m_loading = false;
}

void TRaporSecF::checkOnly(QTreeWidgetItem* item)
{
    m_loading = true;
    for (int i = 0; i < ui->ListView1->topLevelItemCount(); ++i)
        ui->ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    item->setCheckState(0, Qt::Checked);
    m_loading = false;
}

void TRaporSecF::onItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_loading || column != 0)
        return;
    // Exactly one item is checked: the one the user touched.
    checkOnly(item);
}

void TRaporSecF::ekle(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    m_loading = true;
    addItem(QString(), path);
    m_loading = false;
}

void TRaporSecF::kaldir()
{
    QTreeWidgetItem* item = ui->ListView1->currentItem();
    if (item && ui->ListView1->indexOfTopLevelItem(item) > 0)
        delete item;
}

void TRaporSecF::aciklama(const QString& text)
{
    QTreeWidgetItem* item = ui->ListView1->currentItem();
    if (!item || ui->ListView1->indexOfTopLevelItem(item) == 0)
        return;
    m_loading = true;
    item->setText(0, text);
    m_loading = false;
}

void TRaporSecF::kaydet()
{
    SlotSettings settings;
    for (int i = 1; i < ui->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->ListView1->topLevelItem(i);
        settings.entries.append({item->text(1), item->text(0), item->checkState(0) == Qt::Checked});
    }
    settings.showPicker = ui->CheckBoxGoster->isChecked();
    settings.printer = ui->ComboBoxPrinters->currentText();
    settings.copies = QString::number(ui->RxSpinEditKopya->value());
    if (!writeSlotFile(m_slotFile, settings)) {
        widgets::MessageBoxRequest request;
        request.icon = QMessageBox::Warning;
        request.caption = windowTitle();
        request.text = translate(QStringLiteral("Rapor ayarları kaydedilemedi: ") + m_slotFile);
        request.parent = this;
        widgets::showMessageBox(request);
        return;
    }
    accept();
}

void TRaporSecF::raporSec()
{
    QTreeWidgetItem* item = ui->ListView1->currentItem();
    if (!item)
        return;
    m_picked = item->text(1);
    accept();
}

} // namespace zv::reports
