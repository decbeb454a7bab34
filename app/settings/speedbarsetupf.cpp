#include "app/settings/speedbarsetupf.h"

#include "ui_speedbarsetupf.h"

#include "app/forms/formopen.h"
#include "app/settings/speedbar.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace zv::settings {
namespace {

bool butonTasiniyor(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(kSpeedItemMime));
}

} // namespace

SpeedItemListe::SpeedItemListe(QWidget* parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setViewMode(QListView::ListMode);
}

QStringList SpeedItemListe::mimeTypes() const
{
    return {QString::fromLatin1(kSpeedItemMime)};
}

QMimeData* SpeedItemListe::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kSpeedItemMime), items.first()->data(Qt::UserRole).toString().toUtf8());
    return data;
}

void SpeedItemListe::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a button coming back from the bar is taken; the list's own rows stay.
    if (butonTasiniyor(event->mimeData()) && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SpeedItemListe::dragMoveEvent(QDragMoveEvent* event)
{
    if (butonTasiniyor(event->mimeData()) && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SpeedItemListe::dropEvent(QDropEvent* event)
{
    // The bar hides the button itself once the drop is taken.
    if (butonTasiniyor(event->mimeData()) && event->source() != this)
        event->acceptProposedAction();
}

TSpeedbarSetupF::TSpeedbarSetupF(TSpeedBar& bar, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TSpeedbarSetupF>())
    , m_bar(&bar)
{
    ui->setupUi(this);
    setAcceptDrops(true);
    ui->SectionList->addItems(bar.sections());
    connect(ui->SectionList, &QListWidget::currentRowChanged, this, [this] { butonlariDoldur(); });
    connect(ui->BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BtnYardim, &QPushButton::clicked, this, [] {
        if (forms::anaPencere)
            forms::anaPencere->Yardim1Click();
    });
    if (ui->SectionList->count() > 0)
        ui->SectionList->setCurrentRow(0);
}

TSpeedbarSetupF::~TSpeedbarSetupF() = default;

void TSpeedbarSetupF::bolumSec(int row)
{
    ui->SectionList->setCurrentRow(row);
}

void TSpeedbarSetupF::butonlariDoldur()
{
    ui->ButtonsList->clear();
    const QListWidgetItem* bolum = ui->SectionList->currentItem();
    if (!bolum || !m_bar)
        return;
    for (const SpeedItem* item : m_bar->sectionItems(bolum->text())) {
        auto* satir = new QListWidgetItem(item->button->icon(), item->caption, ui->ButtonsList);
        satir->setData(Qt::UserRole, item->name);
    }
}

QStringList TSpeedbarSetupF::butonlar() const
{
    QStringList names;
    for (int i = 0; i < ui->ButtonsList->count(); ++i)
        names << ui->ButtonsList->item(i)->data(Qt::UserRole).toString();
    return names;
}

void TSpeedbarSetupF::dragEnterEvent(QDragEnterEvent* event)
{
    if (butonTasiniyor(event->mimeData()) && event->source() != ui->ButtonsList)
        event->acceptProposedAction();
}

void TSpeedbarSetupF::dropEvent(QDropEvent* event)
{
    if (butonTasiniyor(event->mimeData()) && event->source() != ui->ButtonsList)
        event->acceptProposedAction();
}

} // namespace zv::settings
