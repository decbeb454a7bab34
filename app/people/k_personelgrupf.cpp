#include "app/people/k_personelgrupf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/entertab.h"
#include "app/people/k_personelf.h"
#include "app/records/recordcard.h"
#include "app/records/recordgrid.h"
#include "app/shell/childwindow.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"

#include "ui_k_personelgrupf.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace zv::people {

TK_PersonelGrupF::TK_PersonelGrupF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_PersonelGrupF>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* actions = new ActionList(this);
    actions->setObjectName(QStringLiteral("ActionKS"));
    actions->addAction(ui->Kapat);

    data::DataSource* kaynak = &app::D_Genel->PersonelGrup_S;
    ui->EditDEPARTMAN->setDataSource(kaynak);
    ui->EditACIKLAMA->setDataSource(kaynak);
    grid::GridColumn bolum = records::gridKolonu(QStringLiteral("DEPARTMAN"), QStringLiteral("Bölüm"), 300);
    ui->Grid1->setColumns({bolum});
    ui->Grid1->setDataSource(kaynak);
    TBiDiDBNavigator* nav = ui->BiDiDBNavigator1;
    nav->setDataSource(kaynak);
    for (NavigateBtn gizli : {NavigateBtn::First, NavigateBtn::Last, NavigateBtn::Edit, NavigateBtn::Refresh})
        nav->setButtonVisible(gizli, false);
    nav->setConfirmDelete(false);
    auto* actionDS = new ActionList(this);
    actionDS->setObjectName(QStringLiteral("ActionDS"));
    nav->setDataSourceAct(kaynak);
    nav->setActionList(actionDS);

    for (QWidget* w : {static_cast<QWidget*>(ui->EditDEPARTMAN), static_cast<QWidget*>(ui->EditACIKLAMA),
                       static_cast<QWidget*>(ui->Grid1)})
        w->installEventFilter(this);
    connect(ui->Kapat, &QAction::triggered, this, [this] { shell::ChildFormKapat(*this); });
    m_kayit.emplace(app::D_Genel->departmanFormu, static_cast<app::DepartmanFormuKancasi*>(this));
}

TK_PersonelGrupF::~TK_PersonelGrupF()
{
    m_kayit.reset();
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
}

QWidget* TK_PersonelGrupF::departmanEdit()
{
    return ui->EditDEPARTMAN;
}

bool TK_PersonelGrupF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tus = static_cast<QKeyEvent*>(event);
    if (tus->key() != Qt::Key_Return && tus->key() != Qt::Key_Enter)
        return false;
    if (watched == ui->Grid1) {
        ui->EditDEPARTMAN->setFocus(Qt::OtherFocusReason);
        return true;
    }
    QChar key = QLatin1Char('\r');
    forms::FormEnterTab(this, key);
    return key.isNull();
}

void TK_PersonelGrupF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    zv::guarded([] {
        app::TabloAc(app::D_Genel->PersonelGrup_Ds, QStringLiteral("PERSONEL_DEPARTMAN"), QString(),
                     QStringLiteral("DEPARTMAN"));
    });
}

void TK_PersonelGrupF::closeEvent(QCloseEvent* event)
{
    if (!records::KaydetSorupKapat(app::D_Genel->PersonelGrup_Ds, event))
        return;
    // The card offers the departments as they are now.
    if (K_PersonelF)
        zv::guarded([] { K_PersonelF->departmanlariDoldur(); });
    m_kayit.reset();
}

} // namespace zv::people
